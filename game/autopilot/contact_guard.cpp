/*
 * Measures how close the bus comes to the cars by laying both flat on the ground as rectangles and
 * comparing them axis by axis. closestApproach moves the bus and each car along their present
 * velocities to three moments, builds a fresh pair of rectangles for each, and keeps the smallest
 * gap. Headings stay as they are; only the centres move.
 */
#include "game/autopilot/contact_guard.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace autopilot {

namespace {

struct Rect {
  glm::vec2 centre{0};
  glm::vec2 along{0, 1};   // unit
  glm::vec2 across{1, 0};  // unit
  float halfLength = 0;
  float halfWidth = 0;
};

glm::vec2 ground(const glm::vec3& v) {
  return {v.x, v.z};
}

glm::vec2 unitOr(glm::vec2 v, glm::vec2 fallback) {
  const float l = glm::length(v);
  return l > 1e-4f ? v / l : fallback;
}

Rect rect(const glm::vec3& position, const glm::vec3& forward, float halfWidth, float halfLength) {
  Rect r;
  r.centre = ground(position);
  r.along = unitOr(ground(forward), {0, 1});
  r.across = {r.along.y, -r.along.x};
  r.halfLength = halfLength;
  r.halfWidth = halfWidth;
  return r;
}

// Half the length of the rectangle's shadow on a unit axis. With halves of 6 and 1.3 and an axis
// at 45 degrees, that is 0.707 * 7.3, about 5.2 m.
float reachAlong(const Rect& r, const glm::vec2& axis) {
  return std::fabs(glm::dot(r.along, axis)) * r.halfLength +
         std::fabs(glm::dot(r.across, axis)) * r.halfWidth;
}

// The widest gap between the two rectangles' shadows on any of their four edge axes: a
// positive value separates them, and no two points of theirs are closer than it.
float gap(const Rect& a, const Rect& b) {
  const std::array<glm::vec2, 4> axes{a.along, a.across, b.along, b.across};
  const glm::vec2 between = b.centre - a.centre;
  // An axis on which the shadows overlap gives a negative value, so the search starts below them
  // all and the result is raised to 0 at the end.
  float widest = -std::numeric_limits<float>::infinity();
  for (const glm::vec2& axis : axes) {
    const float apart =
        std::fabs(glm::dot(between, axis)) - reachAlong(a, axis) - reachAlong(b, axis);
    widest = std::max(widest, apart);
  }
  return std::max(0.0f, widest);
}

}  // namespace

float closestApproach(const BusFootprint& bus, const std::vector<TrafficCar>& cars,
                      float within_s) {
  float closest = std::numeric_limits<float>::infinity();
  // A forward with no ground part would make the normalize below divide by zero, so it falls back
  // to +z, as unitOr does.
  const glm::vec3 busForward = glm::length(ground(bus.forward)) > 1e-4f
                                   ? glm::vec3(bus.forward.x, 0, bus.forward.z)
                                   : glm::vec3(0, 0, 1);
  const glm::vec3 busVelocity = glm::normalize(busForward) * bus.speed;
  const std::array<float, 3> moments{0.0f, within_s / 2, within_s};
  for (const TrafficCar& car : cars) {
    for (float t : moments) {
      const Rect b =
          rect(bus.position + busVelocity * t, busForward, bus.halfWidth, bus.halfLength);
      const glm::vec3 carVelocity(car.velocity.x, 0, car.velocity.z);
      const Rect c =
          rect(car.position + carVelocity * t, car.forward, car.halfWidth, car.halfLength);
      closest = std::min(closest, gap(b, c));
      if (closest <= 0) return 0;
    }
  }
  return closest;
}

}  // namespace autopilot
