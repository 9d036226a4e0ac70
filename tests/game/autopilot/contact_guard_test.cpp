// How close the bus's body comes to a car's: the guard that keeps the bus below crash pace
// while it scrapes past a car its planned path says is clear.
#include "game/autopilot/contact_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using autopilot::BusFootprint;
using autopilot::closestApproach;
using autopilot::TrafficCar;

// The bus at the origin facing +Z (north), 2.6 m wide and 12 m long.
BusFootprint busAtRest() {
  BusFootprint bus;
  bus.halfWidth = 1.3f;
  bus.halfLength = 6.0f;
  return bus;
}

TrafficCar car(glm::vec3 position, glm::vec3 forward, glm::vec3 velocity = {0, 0, 0}) {
  TrafficCar c;
  c.position = position;
  c.forward = forward;
  c.velocity = velocity;
  c.halfWidth = 0.9f;
  c.halfLength = 2.2f;
  return c;
}

struct Case {
  const char* what;
  TrafficCar car;
  float speed;  // the bus's, m/s
  float least;  // expected gap, metres (within 0.05)
};

TEST(ContactGuard, GapBetweenTheBodiesNowAndAMomentAhead) {
  const glm::vec3 north{0, 0, 1}, east{1, 0, 0}, south{0, 0, -1};
  const std::vector<Case> cases = {
      {"side by side in the next lane", car({3.5f, 0, 0}, north), 0, 3.5f - 1.3f - 0.9f},
      {"standing at the flank, touching", car({2.2f, 0, 1}, north), 0, 0},
      {"overlapping the corner", car({1.5f, 0, 6.5f}, east), 0, 0},
      {"broadside ahead", car({0, 0, 10}, east), 0, 10 - 6 - 0.9f},
      // The bus doing 5 m/s closes 3 m on a standing car in 0.6 s.
      {"standing ahead, the bus closing on it", car({0, 0, 12}, north), 5, 12 - 6 - 2.2f - 3},
      // Oncoming in the next lane, its nose level with the bus's within the moment: the gap
      // across is what is left.
      {"oncoming in the next lane", car({3.5f, 0, 12}, south, {0, 0, -8}), 8, 3.5f - 1.3f - 0.9f},
      // Turned across the bus's nose by a shove: its length reaches across.
      {"skewed at the nose", car({1.0f, 0, 7.0f}, glm::normalize(glm::vec3(-1, 0, 1))), 0, 0.0f},
  };
  for (const Case& c : cases) {
    BusFootprint bus = busAtRest();
    bus.speed = c.speed;
    const float got = closestApproach(bus, {c.car}, 0.6f);
    EXPECT_NEAR(got, c.least, 0.05f) << c.what;
  }
}

TEST(ContactGuard, NeverMoreThanTheTrueDistanceCornerToCorner) {
  // Diagonally off the bus's front right corner: the corners are sqrt(2) * 1 m apart, the
  // gap read along the axes may be less but never more.
  const TrafficCar c = car({1.3f + 0.9f + 1, 0, 6 + 2.2f + 1}, {0, 0, 1});
  const float got = closestApproach(busAtRest(), {c}, 0);
  EXPECT_GT(got, 0.9f);
  EXPECT_LE(got, std::sqrt(2.0f) + 1e-3f);
}

TEST(ContactGuard, NoCarsIsNoLimit) {
  EXPECT_TRUE(std::isinf(closestApproach(busAtRest(), {}, 0.6f)));
}

TEST(ContactGuard, TheNearestOfSeveralCarsCounts) {
  const std::vector<TrafficCar> cars = {car({8, 0, 0}, {0, 0, 1}), car({0, 0, -9}, {0, 0, 1}),
                                        car({-3, 0, 2}, {0, 0, 1})};
  EXPECT_NEAR(closestApproach(busAtRest(), cars, 0), 3 - 1.3f - 0.9f, 0.05f);
}

}  // namespace
