#pragma once
// The gameplay scene: the city and highway, the level controller and its driving display, the
// level set-up with every bus template, level object and start position, the bus settings,
// the in-game audio and the cameras. It serves the build list's "GamePlay" (position 2),
// "off" (day career routes) and "GamePlay Bake Night" (night lighting).
//
// Top-level objects, in creation (and so wake-up) order:
//   "env", "Highway", "Sun", "Moon"        the world (scenes/world)
//   "PkgManager"                           advert stand-in (keeps the first one of the run)
//   "BusSettings"                          CurrentBusSetting from assets/buses.json
//   "AudioManager"                         AudioManager and one AudioSource per sound
//   "MainCam" / "Pivot" / "TunnelDrop" / "MainCamera"   chase rig (AutoCam, late update; the
//                                          pivot pulls back with speed, the drop lowers the
//                                          camera in the highway tunnel)
//   "OrbitCam" / "OrbitCamera"             the drifting orbit view (CamRot; camera disabled)
//   "GamePlay"                             GamePlay, DesktopKeys
//   "GamePlayCanvas", "GamePlayPanels"     the interface (driving_display.h)
//   "Cinematic" / "OpeningShotCamera", "OpeningShotCamera2"   a career route's opening shot
//                                          (two cameras), when asked for
//   "Levels" / "Level 1" .. "Level 16"      LevelInitializer::CurrentLevel (hidden)
//   "LevelStarts" / "LevelStart 1" .. 15    career starts (the depot of the road layout)
//   "HighwaySpawnPoint", "FreeRunSpawnPoint", "CarsParent"
//   "ChallengeModeController", "PickAndDropController"   mode controller slots (hidden)
//   "LevelInitializer"                     last, so GamePlay::instance exists when it runs
//   "Traffic..." , "TrafficCars", "TrafficPool"   lane graph, spawn zones, the pool
//   "Autopilot"                            only when asked for
//
// Content faults (assets/world/city.json, assets/buses.json) are thrown as world::ContentError
// with the file, entry and fault in the message.

#include <filesystem>

#include "platform/core/scene_manager.h"

namespace scenes::gameplay {

struct GameplaySceneOptions {
  bool night = false;  // night lighting ("GamePlay Bake Night")
  // The heavy parts of the city; tests that only drive may leave them out.
  bool buildings = true;
  bool furniture = true;
  // Where assets/ is; empty for Settings::assetDirectory().
  std::filesystem::path assets;
  int levelObjects = 16;   // LevelInitializer::CurrentLevel entries (at least 15 are made)
  bool autopilot = false;  // the autopilot drives the player's bus (demos and tests)
  bool traffic = true;     // the lane graph and the pool of traffic cars
  // A career route opens with its 6 s cut-scene (skipped by any key, click or touch). Off for
  // tests and scripted runs, whose first presses would only skip it.
  bool openingShot = false;
};

inline constexpr int kCareerStarts = 15;

void buildGameplayScene(platform::SceneBuild& build, const GameplaySceneOptions& options);

}  // namespace scenes::gameplay
