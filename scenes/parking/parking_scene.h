#pragma once
// The parking scene: "Vovariz Udav Odiz" (the 30 parking levels) and "Parking New Fix" (the
// same yard, whose outlines and ground follow the level group). Courses come from
// assets/parking/courses.json (checked when the scene is built; a fault stops the build with
// "<file>: <entry>: <fault>").
//
// Top-level objects, in creation order:
//   "PkgManager"                         advert stand-in
//   "Sun"                                the light
//   "Yard" / "Ground", "Walls", "LevelOutline1".."3"   the walled yard (ground on layer 8)
//   "Courses" / "Course 1".."Course 30"  hidden; each: "Start", "Bay" (BayFloor, BayOutline,
//                                        BayZones/End1, End2), "Outline", "Obstacles",
//                                        "Pointers", "Zones" (T1..T5), "Checks"
//   "BusSettings"                        BusManualSetting: the parking gear table and forces
//   "ParkingBus"                         the bus: VehicleController, Triggering; children
//                                        "GuideArrow", "Confetti"
//   "ParkCam" / "Pivot" / "ParkCamera", "ParkedShotCamera"   AutoCam rig, NewCamRot and the
//                                          raised view's PinchZoom
//   "LevelsParking", "CarsController", "NextlevelManager"   the controllers (wired after the
//                                        interface; none of them reaches out when created)
//   "ParkingCanvas", "ParkingPanels"     the interface (parking_display.cpp)
//   "ParkingAutopilot"                   only when asked for

#include <filesystem>
#include <string>

#include "platform/core/scene_manager.h"

namespace scenes::parking {

struct ParkingSceneOptions {
  std::filesystem::path assets;  // empty: Settings::assetDirectory()
  bool autopilot = false;        // the parking autopilot drives the bus (demos and tests)
};

void buildParkingScene(platform::SceneBuild& build, const ParkingSceneOptions& options);

}  // namespace scenes::parking
