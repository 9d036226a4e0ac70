#pragma once
// A planned route to the next stop and where the bus is along it: the plain data behind the
// route guidance (turn cues, the distance to the stop, the minimap's line), with no engine in
// it so it can be tested on a network alone.

#include <optional>
#include <string>
#include <vector>

#include "game/environment/road_network.h"

namespace guidance {

// A left or right turn of the route: the connector lane that takes it across a junction.
struct RouteTurn {
  world::Turn turn = world::Turn::None;
  int lane = -1;
  float startAlong_m = 0;  // where the connector begins, metres along the route's path
  float endAlong_m = 0;    // where it ends
};

class RouteTrack {
 public:
  RouteTrack() = default;
  // The route's turns are read from its connector lanes in `network`.
  RouteTrack(const world::RoadNetwork& network, world::Route route);

  bool empty() const { return route_.path.empty(); }
  const world::Route& route() const { return route_; }
  const world::Polyline& path() const { return route_.path; }
  const std::vector<RouteTurn>& turns() const { return turns_; }

  // Moves the bus's place along the route to the closest point of the path within a window
  // around the last place (so a route that passes near itself does not jump ahead), never
  // back by more than the window. Returns the bus's distance from the path there, metres.
  float follow(const glm::vec3& busPosition);
  float along() const { return along_; }
  float remaining_m() const { return empty() ? 0.0f : std::max(0.0f, path().length() - along_); }
  // The first turn not yet completed (the bus has not reached its end), or nullptr.
  const RouteTurn* nextTurn() const;

  // How far back and ahead of the last place follow() looks, metres.
  float windowBack_m = 15;
  float windowAhead_m = 60;

 private:
  world::Route route_;
  std::vector<RouteTurn> turns_;
  float along_ = 0;
};

// Distances as the driving display shows them: to the nearest step, in whole metres.
int roundedDistance(float metres, float step_m);
// "turn right in 80 m" (rounded to step_m), "turn right now" once that rounds to 0.
std::string turnCueText(world::Turn turn, float distance_m, float step_m);
// "bus stop in 60 m", "bus stop here" once that rounds to 0.
std::string stopCueText(float distance_m, float step_m);
// "STOP 240 m": to coarseStep_m from coarseFrom_m up, to the metre below it.
std::string stopDistanceText(float distance_m, float coarseFrom_m, float coarseStep_m);

}  // namespace guidance
