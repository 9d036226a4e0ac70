#pragma once
// Internal to the gameplay scene's builder: what the career routes add to it.
//
//   "Levels" / "Level <n>" / "Stop <k> <bay>"   one hidden object per stop, in driving order, at
//       the bay centre facing its direction of travel: BusStop (from assets/routes.json),
//       "Spot <j>" waiting spots on the pavement facing the road, and "Zone", the stop's
//       "BusStation" trigger (layer Zones) covering the bay, and "BayHighlight" (guidance_parts.h)
//   "Passengers" / "Board <i>", "Alight <i>"    the figures, all hidden
//   "PassengerSystem"   MyPassengerSystem, one record per route
//   "TicketSystem"      PassengerTicketSystem with the stop-accuracy bonuses
//   "RouteArrow"        GamePlay::Arrows: a direction arrow laid in the current stop's bay
//   "IgnoreCollision"   the layer rule, once per scene
//
// A route naming a bay the city lacks throws world::ContentError naming the route and stop.

#include <vector>

#include "game/environment/road_network.h"
#include "game/passengers/career_routes.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"

class GamePlay;
class MyPassengerSystem;
class PassengerTicketSystem;

namespace scenes::gameplay {

inline constexpr int kPerfectStopReward = 30;
inline constexpr int kGoodStopReward = 20;
inline constexpr int kAverageStopReward = 10;

struct CareerRouteObjects {
  MyPassengerSystem* passengers = nullptr;
  PassengerTicketSystem* tickets = nullptr;
  platform::GameObject* arrow = nullptr;
};

// levels[i] receives route i's stops; routes beyond the level objects are left out.
CareerRouteObjects buildCareerRoutes(platform::Scene& scene, const ::world::RoadNetwork& net,
                                     const CareerRouteFile& routes,
                                     const std::vector<platform::ObjectHandle>& levels,
                                     GamePlay& gamePlay);

}  // namespace scenes::gameplay
