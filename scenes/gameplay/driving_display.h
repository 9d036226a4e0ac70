#pragma once
// The gameplay scene's interface, built on two canvases and wired to the level controller:
//
//   GamePlayCanvas (sort order 0)  the driving display, hidden while paused or at a stop:
//     pedals "Accelerate", "Brake" (held); paddle panel "PaddleControls" with "SteerLeft",
//     "SteerRight" (held); "SteeringControls" with "SteeringWheel"; "TiltControls"; "Forward" /
//     "Reverse" (one shown at a time), "Neutral"; "EngineStart" (hold 2.5 s) over "EngineStop";
//     "Camera", "Horn" (held), "IndicatorLeft", "IndicatorRight", "Hazard", "HeadLights",
//     "Doors", "Pause"; read-outs "SpeedValue", "GearValue", "Revs", "TimeDisplay" (in the
//     "Timer" panel), "CrashValue", "FuelBar", badges "ForwardDummy" / "ReverseDummy",
//     "NeutralIndicator"; the "CountDownTime" warning, "Arrows", the "DoorsNotice" (shown
//     while the accelerator is pressed with the doors open, and 2 s after) and the
//     "CrackImage" overlay. The blinker, "Hazard", "HeadLights", "Doors" and "Neutral"
//     buttons carry a StateLight: lit only while on.
//
//   GamePlayPanels (sort order 10)  what stays on screen when the driving display is hidden,
//     each a card over a lightly tinted, stopped city, titled "<panel>Title":
//     "PausePanel" ("Resume", "Restart", "MainMenu", "ControlButtons", "ControlWheel",
//     "ControlTilt", slider "Sensitivity" with "SensitivityValue"); "RevivePanel" ("Revive",
//     "NoThanks", countdown bar "ReviveCountdown" (unscaled time) whose clip ends in
//     HideRevive, the reason in "ReviveOffer"); "FailPanel" ("Restart", "MainMenu",
//     "SkipLevel", the reason in "FailText"); "CompletePanel" and
//     "CompleteCongratesPanel" ("Next", "MainMenu", "DoubleCoins", "RateUs", "MoreGames1".."4");
//     "WeatherLevelsPanel" ("Continue"); "SelectControllerPanel" ("ChooseButtons",
//     "ChooseWheel", "ChooseTilt"); the "Loading" and "NoTouchPanel" overlays; the
//     "SaveNotice" ("Progress could not be saved: <reason>" in "SaveNoticeText"), shown
//     while the last save failed.
//
// Names repeat across panels only where a player would see one panel at a time ("Restart",
// "MainMenu", "Next"); pressing by name picks the one shown.

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

class GamePlay;

namespace scenes::gameplay {

struct DrivingDisplay {
  platform::GameObject* canvas = nullptr;  // GamePlayCanvas
  platform::GameObject* panels = nullptr;  // GamePlayPanels
  platform::GameObject* timer = nullptr;   // the level clock panel (LevelInitializer::timer)
};

// Builds both canvases, fills every interface field of gamePlay and binds each control to the
// GamePlay operation it stands for.
DrivingDisplay buildDrivingDisplay(platform::Scene& scene, GamePlay& gamePlay);

// Internal parts of buildDrivingDisplay (driving_display.cpp, result_panels.cpp).
void buildDrivingControls(platform::GameObject& canvas, GamePlay& gamePlay, DrivingDisplay& out);
void buildResultPanels(platform::GameObject& canvas, GamePlay& gamePlay);

}  // namespace scenes::gameplay
