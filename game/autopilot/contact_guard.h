#pragma once
// How close the bus's own footprint comes to a traffic car's, now and a moment ahead. The
// traffic watch reasons along the planned path; a bus that has been pushed off it, or that
// swings through a junction with a car standing at its flank, can be in contact with a car the
// path says is clear. Any touch at 10 km/h or more counts as a crash, and every new contact
// counts again, so the bus keeps below that pace whenever its body is about to touch a car.

#include <glm/glm.hpp>

#include <limits>
#include <vector>

#include "game/autopilot/traffic_watch.h"

namespace autopilot {

// The bus as a rectangle on the ground, moving straight on at its speed.
struct BusFootprint {
  glm::vec3 position{0};  // centre
  glm::vec3 forward{0, 0, 1};
  float speed = 0;  // m/s along forward
  float halfWidth = 1.3f;
  float halfLength = 6.0f;
};

// The least gap (metres, 0 when they overlap) between the bus and any car, over now and
// within `within_s` ahead, each moving straight on with its own velocity. Infinity with no
// cars. The gap is the widest separation along the rectangles' own axes: never more than the
// true distance, so a corner-to-corner near miss reads a little closer than it is.
float closestApproach(const BusFootprint& bus, const std::vector<TrafficCar>& cars,
                      float within_s = 0.6f);

}  // namespace autopilot
