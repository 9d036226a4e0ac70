#pragma once
// The traffic cars a driver keeps an eye on: every active car of `tag` within `range_m` (on
// the ground plane) of a point, as the footprints the traffic watch reads, in the scene's
// creation order. Fills `out` (cleared first), so a caller that keeps the vector allocates
// nothing in steady play.

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

#include "game/autopilot/traffic_watch.h"

namespace platform {
class Scene;
}

namespace autopilot {

void collectTrafficCars(const platform::Scene& scene, std::string_view tag, const glm::vec3& around,
                        float range_m, std::vector<TrafficCar>& out);

}  // namespace autopilot
