#pragma once
// Two animated props on the pavement of the depot's street, where every career route starts:
//
//   "Street Props"
//     "Rotating Sign"       a post with a sign cube on top that tumbles slowly (Rotation)
//     "Road Works"          three striped barriers with two amber lamps that alternate (Lights)
//     "Works Van"           a van behind the barriers, out along the pavement and back in
//                           reverse (a to-and-fro path vehicle, wheels by WheelRotation); it
//                           waits while the bus is beside it
//
// The post and the barriers are solid (layer Buildings); the sign and the lamps are render only.

#include "game/environment/road_network.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace scenes::world {

// Nullptr when the depot's street cannot be found.
platform::GameObject* buildStreetProps(platform::Scene& scene, const ::world::RoadNetwork& net,
                                       platform::GameObject& parent);

}  // namespace scenes::world
