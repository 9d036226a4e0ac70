// The autopilot meeting traffic with a real bus: a long straight street of the city, with one
// stand-in car crossing it, oncoming, or ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/game/autopilot/autopilot_world.h"

namespace {

using autopilot::TrafficReaction;
using autopilot_test::AutopilotWorld;
using autopilot_test::city;
using autopilot_test::StandInCar;

// A touch below this is no crash.
constexpr float kCrashKmh = 10;

constexpr float kRun_m = 150;

// The start of the first street lane next to the centre line that runs on dead straight (through
// the junctions) for kRun_m.
world::Pose straightRun() {
  const world::RoadNetwork& net = *city();
  for (const world::Lane& lane : net.lanes()) {
    if (lane.kind != world::LaneKind::Street || lane.index != 0) continue;
    const glm::vec3 a = lane.path.pointAt(0);
    const float h = lane.path.headingAt(0);
    bool straight = true;
    for (float s = 0; s <= kRun_m + 20 && straight; s += 5) {
      world::LaneQuery q;
      q.headingDeg = h;
      q.maxHeadingDiffDeg = 2;
      const world::LanePoint p = net.nearestLanePoint(a + world::headingVector(h) * s, q);
      straight = p.valid() && p.distance_m < 0.2f;
    }
    if (straight) return world::Pose{a, h, lane.id};
  }
  return {};
}

// The bus at the start of the straight, driving to a point at its end, its path planned.
struct Straight : AutopilotWorld {
  float start = 0;  // the bus's distance along the path at the start
  Straight() : AutopilotWorld(straightRun()) {
    const world::Pose run = straightRun();
    const autopilot::Target end{run.position + world::headingVector(run.headingDeg) * kRun_m,
                                run.headingDeg, true, 1};
    pilot->target = [end]() -> std::optional<autopilot::Target> { return end; };
    drive(0.1);
    start = along();
  }
  float along() const { return pilot->path().project(busObject->transform().position()).along; }
  glm::vec3 pointAt(float s) const { return pilot->path().pointAt(s); }
  glm::vec3 direction(float s) const { return pilot->path().directionAt(s); }
  glm::vec3 rightAt(float s) const {
    const glm::vec3 d = direction(s);
    return {d.z, 0, -d.x};
  }
  float busKmh() const { return bus->CurrentSpeed; }
};

// The scenes need the path to run straight for a good way out of the depot.
TEST(AutopilotTraffic, TheSceneStartsOnALongStraight) {
  ASSERT_GE(straightRun().lane, 0) << "no straight run of " << kRun_m << " m in the city";
  Straight w;
  ASSERT_FALSE(w.pilot->path().empty());
  const float h = w.pilot->path().headingAt(w.start);
  for (float s = w.start; s < w.start + 110; s += 5) {
    EXPECT_LT(std::fabs(world::headingDelta(h, w.pilot->path().headingAt(s))), 3.0f) << s;
  }
}

// A car from the right that reaches the bus's path when the bus does, unless the bus gives way.
struct CrossingScene : Straight {
  StandInCar* car = nullptr;
  float crossing = 0;  // along the path
  explicit CrossingScene(bool watchTraffic) {
    if (!watchTraffic) pilot->trafficTag = "NoSuchTag";
    crossing = start + 60;
    const float side = 22;
    const float carSpeed = 8;
    car = addCar(pointAt(crossing) + rightAt(crossing) * side, -rightAt(crossing));
    car->velocity = -rightAt(crossing) * carSpeed;
    // Off once the bus is as far (in time, at its pace) from the crossing as the car is.
    const float carTime = (side - 0.9f - 1.3f) / carSpeed;
    car->go = [this, carTime] {
      const float toGo = crossing - 0.9f - (along() + 6.0f);
      return toGo / std::max(1.0f, bus->CurrentSpeed / 3.6f) < carTime;
    };
  }
};

TEST(AutopilotTraffic, TheCrossingSceneIsACrashForABusThatIgnoresTraffic) {
  CrossingScene w(false);
  w.drive(25);
  ASSERT_TRUE(w.car->moving());
  EXPECT_GE(w.car->hardestTouchKmh, kCrashKmh) << w.car->touches << " touches";
}

TEST(AutopilotTraffic, GivesWayToACarCrossingAheadThenGoesOn) {
  CrossingScene w(true);
  bool gaveWay = false;
  float slowest = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 25 * 10; ++i) {
    w.drive(0.1);
    if (w.car->moving() && w.along() < w.crossing) {
      gaveWay = gaveWay || w.pilot->traffic().reaction == TrafficReaction::GiveWay;
      slowest = std::min(slowest, w.busKmh());
    }
  }
  ASSERT_TRUE(w.car->moving());
  EXPECT_TRUE(gaveWay);
  EXPECT_LT(w.car->hardestTouchKmh, kCrashKmh) << w.car->touches << " touches";
  EXPECT_LT(slowest, 20.0f) << "it never slowed for the car";
  // And then on its way: well past the crossing and up to pace.
  EXPECT_GT(w.along(), w.crossing + 15) << "still short of the crossing";
}

// A car coming the other way in the next lane of the straight.
struct OncomingScene : Straight {
  StandInCar* car = nullptr;
  explicit OncomingScene(bool withCar) {
    if (!withCar) return;
    const float s = start + 110;
    const float heading = world::headingOf(-direction(s));
    world::LaneQuery q;
    q.headingDeg = heading;
    q.maxHeadingDiffDeg = 20;
    q.includeConnectors = false;
    const world::LanePoint lane = city()->nearestLanePoint(pointAt(s), q);
    car = addCar(lane.position, -direction(s));
    car->velocity = -direction(s) * 9.0f;
  }
};

TEST(AutopilotTraffic, DoesNotSlowForACarInTheOncomingLane) {
  OncomingScene alone(false);
  OncomingScene met(true);
  ASSERT_NE(met.car, nullptr);
  // The oncoming lane is the next one over, not the bus's own.
  const glm::vec3 carAt = met.car->transform().position();
  const float apart = std::fabs(met.pilot->path().project(carAt).lateral);
  ASSERT_GT(apart, 2.5f);
  ASSERT_LT(apart, 5.0f);
  bool reacted = false;
  float worst = 0;
  for (int i = 0; i < 12 * 10; ++i) {
    alone.drive(0.1);
    met.drive(0.1);
    reacted = reacted || met.pilot->traffic().reaction != TrafficReaction::None;
    worst = std::max(worst, alone.busKmh() - met.busKmh());
  }
  EXPECT_FALSE(reacted);
  EXPECT_LT(worst, 1.0f) << "km/h lost to the oncoming car";
  EXPECT_EQ(met.car->touches, 0);
  // They did meet.
  EXPECT_LT(glm::dot(met.car->transform().position() - met.busObject->transform().position(),
                     met.busForward()),
            0.0f);
}

TEST(AutopilotTraffic, FollowsASlowerCarAheadAtItsPaceWithoutTouchingIt) {
  Straight w;
  const float s = w.start + 16;
  const float carKmh = 20;
  StandInCar* car = w.addCar(w.pointAt(s), w.direction(s));
  car->velocity = w.direction(s) * (carKmh / 3.6f);
  float closest = std::numeric_limits<float>::infinity();
  double paceSum = 0;
  int paceSamples = 0;
  float slowest = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 20 * 10; ++i) {
    w.drive(0.1);
    const float gap =
        w.pilot->path().project(car->transform().position()).along - 2.2f - (w.along() + 6.0f);
    closest = std::min(closest, gap);
    if (i >= 140) {  // caught up and settled
      paceSum += w.busKmh();
      ++paceSamples;
      slowest = std::min(slowest, w.busKmh());
    }
  }
  EXPECT_EQ(car->touches, 0);
  EXPECT_GT(closest, 2.0f) << "m, bumper to bumper";
  const double pace = paceSum / paceSamples;
  EXPECT_NEAR(pace, carKmh, 3.0) << "km/h on average behind the car";
  EXPECT_GT(slowest, 0.6f * carKmh) << "dropped far below the car's pace";
  EXPECT_EQ(w.pilot->traffic().reaction, TrafficReaction::Follow);
  EXPECT_LT(w.pilot->traffic().gap_m, 3.0f + 0.9f * carKmh / 3.6f + 6.0f);
}

}  // namespace
