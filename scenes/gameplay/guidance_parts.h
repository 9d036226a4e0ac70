#pragma once
// Internal to the gameplay scene's builder: the route guidance a player follows to each stop.
//
//   "RouteGuide"       RouteGuide on the road network, writing the two read-outs below
//   GamePlayCanvas /
//     "Minimap"        top left under the status strip: Panel + platform::Shapes + Minimap
//     "StopDistance"   under the minimap: "StopDistanceText" ("STOP 240 m")
//     "TurnCue"        top centre under the arrows: "TurnCueText" ("turn right in 80 m")
//   PausePanelCard /
//     "MinimapToggle"  shows or hides the minimap (the "Minimap" preference)
//   "Stop <k> <bay>" /
//     "BayHighlight"   a glowing outline, a translucent fill and a marker post on the bay,
//                      lit by the stop's BayHighlight while it is the next one

#include <memory>

#include "game/environment/road_network.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace scenes::gameplay {

struct DrivingDisplay;

void buildRouteGuidance(platform::Scene& scene, std::shared_ptr<const ::world::RoadNetwork> net,
                        const DrivingDisplay& display);

// The highlight of one stop's bay, below the stop's object (which faces along the bay).
void addBayHighlight(platform::Scene& scene, platform::GameObject& stop, const ::world::Bay& bay);

}  // namespace scenes::gameplay
