#pragma once
// A short tunnel over the first straight of the highway, just ahead of the highway start, so a
// free drive goes through it within seconds:
//
//   "Highway Tunnel"            under the highway root
//     "Wall Left", "Wall Right", "Roof"   BoxCollider, layer Buildings (the camera guards see them)
//     "Portal <end>"            the face above each mouth (render only)
//     "Tunnel Lamps"            a row of lit strips under the roof (render only)
//     "TunnelIn <end>"          trigger boxes at both mouths, tag "TunnelIn", on the camera
//                               zone layer: the chase camera lowers between them
//
// Units: metres along the highway's centre line from its city end.

#include "game/environment/road_network.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace scenes::world {

struct TunnelSpan {
  float from_m = 240, to_m = 330;  // along the highway
  float clearance_m = 7;           // road to the roof's underside
};

// Nullptr when the network has no highway or the span does not fit on it.
platform::GameObject* buildHighwayTunnel(platform::Scene& scene, const ::world::RoadNetwork& net,
                                         platform::GameObject& highwayRoot,
                                         const TunnelSpan& span = {});

}  // namespace scenes::world
