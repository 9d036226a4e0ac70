#pragma once
// GamePlay: the level controller of the gameplay scene. It runs one level from load to result:
// the input flags the bus reads every drive tick, the read-outs (speed, crash counter, level
// clock), the camera switch and the bus-stop view, pause and resume, the in-level settings, and
// every way a level ends (time-out, revive, failure, completion, rewards, next level, leaving).
//
// Sections and their source files:
//   game_play.cpp           creation, first frame, read-out pass, level state helpers
//   game_play_controls.cpp  pedals, direction, schemes, engine start, blinkers, settings
//   game_play_clock.cpp     the level clock (a timed sequence, one tick per game second)
//   game_play_camera.cpp    follow/orbit switch and the bus-stop view
//   game_play_pause.cpp     pause and resume, and play held behind the panels that ask
//   game_play_outcomes.cpp  time-out, revive, completion, rewards, next level, leaving
//
// One per scene, reached through GamePlay::instance (set when created, cleared when destroyed).
// Every scene reference is optional: a missing one skips its step without a message, so the
// operations are safe to call from buttons in any state.
//
// Time: the level clock, the 2.5 s engine start and the 0.4 s gate call run in game time and
// stop while the game is paused (time scale 0). Every panel that asks the player something —
// the pause menu, the first level's control chooser, the revive offer, the fail and the
// completion panels — pauses the same way, so behind them the clock stands still and the bus
// takes no input; the panels are cards over the stopped city, which stays drawn.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class RouteHandler;
class SimpleCarController;

namespace platform {
class Text;
class Button;
class Slider;
}  // namespace platform

class GamePlay : public platform::Component {
 public:
  // The control scheme; the same numbers are stored under "Sett".
  enum class GameControl : int { Paddle = 0, Steering = 1, Tilt = 2 };
  // What ends a level in failure: the clock, the crash allowance or a fail zone.
  enum class FailReason { OutOfTime, TooManyCrashes, FailZone };

  static GamePlay* instance;

  // --- Level play: scene references --------------------------------------------------------
  RouteHandler* routeHandler = nullptr;         // the shared route asset; defaults to the run's one
  platform::ObjectHandle env;                   // scenery root: shown again on resume
  platform::Ref<platform::Slider> slider;       // steering sensitivity, 0..1
  platform::Ref<platform::Text> sliderPercent;  // its percentage
  platform::ObjectHandle GamePlayCanvas;        // the driving display
  platform::Ref<platform::Text> TimeDisplay, Crash, Speed_txt;
  std::vector<platform::ObjectHandle> PauseOn;  // shown again on resume; [0] hidden at stops
  platform::Ref<platform::Slider> FuelBar;
  std::vector<platform::ObjectHandle> ControlUI;  // panels of Paddle, Steering, Tilt
  platform::ObjectHandle MainCam, OrbitCam;       // camera objects (Camera component on each)
  platform::ObjectHandle Pause_Panel, SelectControllerPanel, CountDownTime, NoTouchPanel;
  platform::Ref<platform::Button> Forward_button, Backward_button;
  platform::Ref<platform::Button> forwardDummy, reverseDummy;
  platform::Ref<platform::Button> engineStart;
  platform::ObjectHandle geardummy;
  platform::ObjectHandle Arrows;
  platform::ObjectHandle CrackImage;
  platform::Ref<platform::Text> speedval, gearval;  // written by the bus

  // --- Level play: state ---------------------------------------------------------------------
  float steerSense = 0;    // 0..1, from "Steer"
  int TrafficDensity = 0;  // from "Traffic"
  int LevelTime = 0;       // seconds (career)
  int CollisionAmountAllowed = 0;
  int CollisionAmountDone = 0;
  int trafficRulesBreakAmountDone = 0;
  int OverTakeAmountDone = 0;
  bool CanCollide = true;
  platform::Ref<SimpleCarController> _currentCar;  // set by LevelInitializer
  bool Accelerate = false, Brake = false, Left = false, Right = false;
  int Direction = 1;  // 1 forward, -1 reverse
  GameControl AssignedControl = GameControl::Paddle;
  int OnceSpawn = 0;              // revives taken
  bool doubleCoinsTaken = false;  // the double-coins reward of this level was paid
  int ReviveChancetoSpawn = 1;    // revives allowed
  int time = 0;                   // seconds left on the level clock
  int camIndex = 0;               // the view the next ChangeCamera selects (0 follow, 1 orbit)
  bool cabView = false;           // the main view is the cab, not the chase camera ("MainView")
  int level = 0;                  // career level index, "PD_CurrentLevel" - 1
  int mode = 1;                   // 2 career route, 1 anything else
  bool istouchDisable = false;
  bool nutralCheck = false;

  // --- Level outcomes: scene references ------------------------------------------------------
  platform::ObjectHandle Loading;
  platform::ObjectHandle CompletePanel, CompleteCongratesPanel;
  platform::ObjectHandle Fail_Panel, RevivePanel;
  platform::ObjectHandle WeatherLevelsPanel;
  platform::Ref<platform::Text> CurrentWeather, NextWeather, CompletePaneLTitle;
  platform::ObjectHandle _TextMore;  // carries a Text: the coin total
  // Reward rows; the Text of each row's second child shows the amount.
  platform::ObjectHandle _ParkingReward, _TripReward, _challengeReward;
  platform::Ref<platform::Button> ReviveBtn, doubleBtn;
  // Why the level is being lost, on the revive offer and on the fail panel (explainFailure).
  platform::Ref<platform::Text> ReviveTitle, ReviveText, FailTitle, FailText;
  platform::ObjectHandle skiplvlBtn;
  // Store pages: the game's own (rate us) and other games of the publisher (cross-promotion).
  std::string OwnStorePage;
  std::vector<std::string> OtherGamesPages;

  // --- Callbacks -----------------------------------------------------------------------------
  void awake() override;
  void start() override;
  void lateUpdate() override;  // rev read-out every 30th frame, "RouteData" mirror
  void onDestroy() override;

  // --- Controls (bound to on-screen controls) ------------------------------------------------
  void ToogleAccelerate(bool flag);
  void ToogleBrake(bool flag);  // also the bus's brake lights
  void Toogleft(bool flag);
  void ToogleRight(bool flag);
  void ChangeDirection();
  void ChangeDirectionDummy();   // the dash's D / R badge: the same switch as ChangeDirection
  void ChangeControls(int val);  // 0 Paddle, 1 Steering, anything else Tilt; stores "Sett"
  // The first level's control chooser answered: the scheme, the panel closed, play released.
  void ChooseControls(int val);
  void CarStart();  // engine-start pressed: must be held 2.5 s
  void keyUp();     // engine-start released
  void EngineStop();
  void nutralMode();
  void ToggleLeftIndicator();
  void ToggleRightIndicator();
  void ToggleDoubleIndicator();
  void ToggleHeadLights();
  // Chase <-> cab as the main view, kept for the next level; from the orbit view it goes back
  // to the main view.
  void ToggleMainView();
  // "chase", "cab", "orbit", "stop" (the bus-stop camera) or "cinematic" (the opening shot).
  std::string cameraView() const;
  void OpenDoors();
  // The doors button: opens the doors, or closes them again while the driving display is up
  // (at a stop the passengers close them; the display is hidden then).
  void ToggleDoors();
  void ToggleHorn(bool flag);
  void ButtonSoundClick();
  void touchscreen(bool count);
  void SliderValueChange(float value);  // GlobalValues::sliderValue = 150 - 100 x value
  void SaveAudioSettings();
  void ChangeCamera();
  void Pause();
  void Resume();

  // --- Called by other components ------------------------------------------------------------
  void CrashOccur();  // crash counter text "done/allowed"
  void EnablePickCam();
  void DisablePickCam();
  void OpenGate();  // 0.4 s after EnablePickCam: the passenger system's BusStationReached
  void ResumeEvent();
  void PauseEvent() {}
  void ShowRactangleBanner() {}
  void LevelTimeDisplay();  // (re)starts the level clock
  // Writes the reason on the revive offer and the fail panel; called by whoever opens either.
  void explainFailure(FailReason reason);
  // A panel that asks the player something is up: time scale 0 and the input flags cleared,
  // so the clock, the drive tick and traffic stand still and a held pedal does not carry over.
  void holdPlay();

  // --- Level outcomes ------------------------------------------------------------------------
  void LevelTimeOut();  // the clock reached 0
  void FinishLevel();   // last stop of a career route served
  void HideRevivefunction();
  void WatchRewardedVideo();
  void TakeReward_Revive();
  void WatchRewardedForDoubleCash();
  void TakeReward_DoubleCash();
  void Challange_TakeReward_DoubleCash();
  void TakeReward_SkipLevel();
  void RateUsFtn(int amount);
  void Next();
  void Restart();
  void MainMenu();
  void ChallangeMenu();
  void PausePanelMainMenu();
  void Next_Weather_Continue();
  void hideNextButton();
  // Cross-promotion buttons: open OtherGamesPages[index] (out of range: nothing).
  void OpenOtherGame(int index);

  // --- Read-outs for reports and tests -------------------------------------------------------
  // "running", "complete", "failed" or "revive offered", from the panels shown.
  std::string levelResult() const;
  bool clockRunning() const { return clockSequence_ != 0; }
  // The control chooser, the revive offer, or a fail or completion panel is shown.
  bool panelAsksPlayer() const;
  bool engineStartPending() const;
  bool leftIndicatorOn() const { return IsLeftIndicator; }
  bool rightIndicatorOn() const { return IsRightIndicator; }
  bool hazardOn() const { return IsDoubleIndicator; }
  bool headLightsOn() const { return isHeadLights; }
  bool neutralOn() const { return nutralCheck; }
  // The bus's lamps as lit this moment (they blink), and its doors.
  bool leftLampLit() const;
  bool rightLampLit() const;
  bool doorsOpen() const;
  // The accelerator (pedal or Up key) is pressed while the open doors hold the bus.
  bool driveBlockedByDoors() const;
  int controlIndex() const { return Control_Index; }

  // The level clock text for r seconds left: "0" + minutes, ":" or ":0", seconds.
  static std::string clockText(int secondsLeft);
  // The rev read-out for an engine speed: whole rpm to the nearest 10, "0" when stopped.
  static std::string revsText(float rpm);

  // Names of the delayed calls.
  static constexpr const char* kEngineStartCall = "CarStartDelayed";
  static constexpr const char* kOpenGateCall = "OpenGate";
  static constexpr const char* kMusicOnCall = "MusicOn";

 private:
  platform::Sequence levelClock();
  void spendDoubleCoins();
  void applyControlScheme();
  void startEngineNow();
  void setDirectionButtons(bool forward);
  void failLevel();
  bool shown(const platform::ObjectHandle& panel) const;
  bool resultShown() const;  // Fail_Panel or CompletePanel
  // Engine sound and ambience off (leaving and ending a level).
  void engineAndAmbienceOff();
  void stopClock();
  // Play goes on after a panel: time scale 1 and the input flags cleared.
  void releasePlay();

  bool IsLeftIndicator = false, IsRightIndicator = false, IsDoubleIndicator = false;
  bool isHeadLights = false;
  int direction_temp = 1;
  int updatetimer = 0;
  int Control_Index = 0;
  platform::SequenceId clockSequence_ = 0;
};
