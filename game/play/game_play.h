#pragma once
// GamePlay: the level controller of the gameplay scene. It runs one level from load to result:
// the read-outs (crash counter, level clock, revs), pause and resume, the in-level settings,
// and every way a level ends (time-out, revive, failure, completion, rewards, next level,
// leaving). Its other jobs are components of their own beside it on the same object: the
// driving display's controls and the value the bus reads (DriveControls, drive_controls.h),
// the views (PlayCamera, play_camera.h), pause (PlayPause, play_pause.h) and the result
// screens' offers (LevelRewards, level_rewards.h).
//
// Sections and their source files:
//   game_play.cpp           creation, first frame, read-out pass, level state helpers
//   game_play_controls.cpp  the in-level settings and the display's small callbacks
//   game_play_clock.cpp     the level clock (a timed sequence, one tick per game second)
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

#include "game/play/drive_controls.h"
#include "game/play/level_rewards.h"
#include "game/play/play_camera.h"
#include "game/play/play_pause.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class DriveControls;
class RouteHandler;
class SimpleCarController;

namespace platform {
class Text;
class Button;
class Slider;
}  // namespace platform

class GamePlay : public platform::Component {
 public:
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
  platform::ObjectHandle SelectControllerPanel, CountDownTime, NoTouchPanel;
  platform::ObjectHandle Arrows;
  platform::ObjectHandle CrackImage;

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
  int OnceSpawn = 0;                               // revives taken
  int ReviveChancetoSpawn = 1;                     // revives allowed
  int time = 0;                                    // seconds left on the level clock
  int level = 0;                                   // career level index, "PD_CurrentLevel" - 1
  int mode = 1;                                    // 2 career route, 1 anything else
  bool istouchDisable = false;

  // --- Level outcomes: scene references ------------------------------------------------------
  platform::ObjectHandle Loading;
  platform::ObjectHandle CompletePanel, CompleteCongratesPanel;
  platform::ObjectHandle Fail_Panel, RevivePanel;
  platform::ObjectHandle WeatherLevelsPanel;
  platform::Ref<platform::Text> CurrentWeather, NextWeather, CompletePaneLTitle;
  platform::ObjectHandle _TextMore;  // carries a Text: the coin total
  // Reward rows; the Text of each row's second child shows the amount.
  platform::ObjectHandle _ParkingReward, _TripReward, _challengeReward;
  platform::Ref<platform::Button> ReviveBtn;
  // Why the level is being lost, on the revive offer and on the fail panel (explainFailure).
  platform::Ref<platform::Text> ReviveTitle, ReviveText, FailTitle, FailText;

  // --- Callbacks -----------------------------------------------------------------------------
  void awake() override;
  void start() override;
  void lateUpdate() override;  // rev read-out every 30th frame, "RouteData" mirror
  void onDestroy() override;

  // The level's controls, on this object (added when the scene did not).
  DriveControls& drive();
  const DriveControls* drive() const;
  // The level's views, on this object (added when the scene did not).
  PlayCamera& camera();
  const PlayCamera* camera() const;
  // Pause, resume and play held behind the panels, on this object (added when absent).
  PlayPause& pause();
  const PlayPause* pause() const;
  // The result screens' offers, on this object (added when absent).
  LevelRewards& rewards();

  // --- Display callbacks ---------------------------------------------------------------------
  void ButtonSoundClick();
  void touchscreen(bool count);
  void SliderValueChange(float value);  // GlobalValues::sliderValue = 150 - 100 x value
  void SaveAudioSettings();

  // --- Called by other components ------------------------------------------------------------
  void CrashOccur();  // crash counter text "done/allowed"
  void ResumeEvent();
  void PauseEvent() {}
  void ShowRactangleBanner() {}
  void LevelTimeDisplay();  // (re)starts the level clock
  // Writes the reason on the revive offer and the fail panel; called by whoever opens either.
  void explainFailure(FailReason reason);

  // --- Level outcomes ------------------------------------------------------------------------
  void LevelTimeOut();  // the clock reached 0
  void FinishLevel();   // last stop of a career route served
  void HideRevivefunction();
  void WatchRewardedVideo();
  void TakeReward_Revive();
  void Next();
  void Restart();
  void MainMenu();
  void ChallangeMenu();
  void PausePanelMainMenu();
  void Next_Weather_Continue();
  void hideNextButton();

  // --- Read-outs for reports and tests -------------------------------------------------------
  // "running", "complete", "failed" or "revive offered", from the panels shown.
  std::string levelResult() const;
  bool clockRunning() const { return clockSequence_ != 0; }

  // The level clock text for r seconds left: "0" + minutes, ":" or ":0", seconds.
  static std::string clockText(int secondsLeft);
  // The rev read-out for an engine speed: whole rpm to the nearest 10, "0" when stopped.
  static std::string revsText(float rpm);

  // Names of the delayed calls.
  static constexpr const char* kMusicOnCall = "MusicOn";

 private:
  platform::Sequence levelClock();
  void failLevel();
  bool shown(const platform::ObjectHandle& panel) const;
  bool resultShown() const;  // Fail_Panel or CompletePanel
  // Engine sound and ambience off (leaving and ending a level).
  void engineAndAmbienceOff();
  void stopClock();

  int updatetimer = 0;
  DriveControls* drive_ = nullptr;
  PlayCamera* camera_ = nullptr;
  PlayPause* pause_ = nullptr;
  LevelRewards* rewards_ = nullptr;
  platform::SequenceId clockSequence_ = 0;
};
