#pragma once
// The endless highway scene ("Endless" in the build list): a straight highway that never ends
// (highway_road.h, recycled by HighwaySections), traffic both ways on every section, the bus in
// free drive with its crash allowance and revive, the driving display, the endless interface
// (endless_interface.h) and its controller Endless, the distance read-out and best distance
// (EndlessDistance), and the kept-alive EnvironmentSpawner.
//
// Top-level objects, in creation (and so wake-up) order:
//   "Sun", "Moon"                           light, sky and fog (fog ends at 950 m)
//   "Highway" / "Section 0" .. "Section 13"  the ring (highway_road.h)
//   "PkgManager", "BusSettings", "AudioManager", "OrbitCam"   as in the gameplay scene
//   "MainCam" / "MainCamera"                the chase view: SmoothFollow, stretching with speed
//   "GamePlay"                              GamePlay, DesktopKeys
//   "GamePlayCanvas" (tag "Player"), "GamePlayPanels", "EndlessCanvas" (tag "UI")
//   "HighwaySpawnPoint", "FreeRunSpawnPoint", "CarsParent", mode controller slots (hidden)
//   "LevelInitializer"                      places the bus on "HighwaySpawnPoint"
//   "TrafficCars", "TrafficPool"            the pool over the sections' spawn points
//   "HighwaySections", "EndlessDistance", "EnvironmentSpawner", "Endless"
//   "HighwayPilot"                          only when asked for
// The level mode is free drive (0) whatever it was: the endless run has no clock.

#include <filesystem>

#include "platform/core/scene_manager.h"
#include "scenes/endless/highway_road.h"

namespace scenes::endless {

struct EndlessSceneOptions {
  std::filesystem::path assets;  // where assets/ is; empty for Settings::assetDirectory()
  bool autopilot = false;        // the highway pilot drives the bus
  bool traffic = true;
  HighwayLayout layout;
  int carsInPool = 30;
  int trafficReach_m = 160;  // traffic cars farther than this (+20 m) from the bus go back
};

void buildEndlessScene(platform::SceneBuild& build, const EndlessSceneOptions& options);

}  // namespace scenes::endless
