// What the traffic watch makes of a car on the bus's path: small scenes on a straight street
// and a bend, the bus doing 8 m/s and wanting 12.
#include "game/autopilot/traffic_watch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using autopilot::BusMotion;
using autopilot::TrafficAnswer;
using autopilot::TrafficCar;
using autopilot::TrafficReaction;

constexpr float kLane = 3.5f;  // lane centre to lane centre

// Due north along +Z from the origin; +X is the bus's right.
world::Polyline straightStreet() {
  return world::Polyline({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}});
}

// The bus's centre 20 m along, its nose at 26.
BusMotion cruising() {
  BusMotion bus;
  bus.along = 20;
  bus.speed = 8;
  bus.wanted = 12;
  return bus;
}

TrafficCar car(glm::vec3 position, glm::vec3 velocity, glm::vec3 forward = {0, 0, 0}) {
  TrafficCar c;
  c.position = position;
  c.velocity = velocity;
  c.forward = glm::length(forward) > 0 ? forward : glm::normalize(velocity);
  c.id = 7;
  return c;
}

const char* nameOf(TrafficReaction r) {
  switch (r) {
    case TrafficReaction::None:
      return "none";
    case TrafficReaction::Follow:
      return "follow";
    case TrafficReaction::GiveWay:
      return "give way";
    case TrafficReaction::Brush:
      return "brush";
    case TrafficReaction::Wary:
      return "wary";
  }
  return "?";
}

struct LeftAlone {
  const char* what;
  TrafficCar car;
};

TEST(TrafficWatch, LeavesAloneCarsThatStayOutOfTheBussWay) {
  const LeftAlone cases[] = {
      {"oncoming in the next lane", car({-kLane, 0, 60}, {0, 0, -9})},
      {"oncoming in the next lane, alongside", car({-kLane, 0, 22}, {0, 0, -9})},
      {"same way, slower, in the next lane", car({kLane, 0, 40}, {0, 0, 4})},
      {"same way, beside, pulling away", car({kLane, 0, 22}, {0, 0, 12})},
      {"behind in the bus's lane, faster", car({0, 0, 4}, {0, 0, 12})},
      {"waiting at a side street, facing along it", car({9, 0, 45}, {0, 0, 0}, {0, 0, 1})},
      {"standing, its back to the bus's lane", car({5.5f, 0, 45}, {0, 0, 0}, {1, 0, 0})},
      {"parked at the kerb of the next lane", car({kLane, 0, 45}, {0, 0, 0}, {0, 0, 1})},
      {"crossed already, moving away", car({-5, 0, 40}, {-8, 0, 0})},
      {"crossing, but far too far off to meet", car({70, 0, 60}, {-8, 0, 0})},
      {"crossing behind the bus", car({8, 0, 10}, {-8, 0, 0})},
  };
  for (const LeftAlone& c : cases) {
    const TrafficAnswer a = autopilot::watchTraffic(straightStreet(), cruising(), {c.car});
    EXPECT_EQ(a.reaction, TrafficReaction::None) << c.what << ": " << nameOf(a.reaction);
    EXPECT_TRUE(std::isinf(a.limit)) << c.what << ": limit " << a.limit;
  }
}

// A car waiting at the mouth of a side street, its nose short of the bus's lane, goes the
// moment its way clears: the bus reaches it at a pace it can stop from, and no slower.
TEST(TrafficWatch, PassesACarWaitingAtASideStreetWarily) {
  const autopilot::TrafficWatchTuning tuning;
  const TrafficCar waiting = car({5.5f, 0, 45}, {0, 0, 0}, {-1, 0, 0});
  float previous = std::numeric_limits<float>::infinity();
  for (float along : {15.0f, 20.0f, 25.0f, 30.0f, 36.0f}) {
    BusMotion bus = cruising();
    bus.along = along;
    const TrafficAnswer a = autopilot::watchTraffic(straightStreet(), bus, {waiting});
    ASSERT_EQ(a.reaction, TrafficReaction::Wary) << along << ": " << nameOf(a.reaction);
    EXPECT_GE(a.limit, tuning.waryPace - 1e-3f) << along;
    EXPECT_LE(a.limit, previous) << along << ": the nearer, the slower";
    previous = a.limit;
  }
  EXPECT_NEAR(previous, tuning.waryPace, 0.5f) << "level with the side street";
  // Once it moves it is a crossing car like any other: given way to.
  TrafficCar going = waiting;
  going.velocity = {-4, 0, 0};
  BusMotion bus = cruising();
  bus.along = 30;
  EXPECT_EQ(autopilot::watchTraffic(straightStreet(), bus, {going}).reaction,
            TrafficReaction::GiveWay);
}

// The bus's lane on a left-hand bend of radius 25 m, from heading north round to west; the
// oncoming lane runs inside it.
world::Polyline leftBend(float radius) {
  std::vector<glm::vec3> pts{{0, 0, -30}};
  for (int i = 0; i <= 30; ++i) {
    const float a = 1.5707963f * static_cast<float>(i) / 30;  // 0 .. 90 degrees
    pts.push_back({-radius + radius * std::cos(a), 0, radius * std::sin(a)});
  }
  pts.push_back({-radius - 40, 0, radius});
  return world::Polyline(pts);
}

TEST(TrafficWatch, AnOncomingCarRoundTheBendStaysInItsLane) {
  const float r = 25;
  const world::Polyline path = leftBend(r);
  BusMotion bus = cruising();
  bus.along = 24;  // just into the bend
  // The oncoming car on the inner lane, half way round, driving clockwise (turning right, seen
  // from its seat) at 9 m/s.
  const float inner = r - kLane;
  const float a = 0.8f;
  const glm::vec3 at{-r + inner * std::cos(a), 0, inner * std::sin(a)};
  const glm::vec3 dir{std::sin(a), 0, -std::cos(a)};
  TrafficCar c = car(at, dir * 9.0f, dir);
  c.yawRate = 9.0f / inner;
  TrafficAnswer turning = autopilot::watchTraffic(path, bus, {c});
  EXPECT_EQ(turning.reaction, TrafficReaction::None) << nameOf(turning.reaction);

  // The same car seen as going straight on would cut across the bus's lane: that is what the
  // turn rate is read for.
  c.yawRate = 0;
  TrafficAnswer straight = autopilot::watchTraffic(path, bus, {c});
  EXPECT_EQ(straight.reaction, TrafficReaction::GiveWay) << nameOf(straight.reaction);
}

struct Crossing {
  const char* what;
  TrafficCar car;
  float stopLine;  // where the car's near side crosses the bus's path
};

TEST(TrafficWatch, GivesWayToACarThatWouldMeetTheBus) {
  // The bus's nose reaches 50 m along in about 2.7 s at its wanted pace; each car gets there in
  // about the same time.
  const Crossing cases[] = {
      {"from the right", car({24, 0, 50}, {-8, 0, 0}), 50 - 0.9f},
      {"from the left", car({-24, 0, 50}, {8, 0, 0}), 50 - 0.9f},
      {"at an angle", car({17, 0, 67}, {-6, 0, -6}), 0},
      {"stalled across the lane", car({0.5f, 0, 45}, {0, 0, 0}, {1, 0, 0}), 45 - 0.9f},
      {"oncoming in the bus's lane", car({0, 0, 80}, {0, 0, -8}), 0},
  };
  const BusMotion bus = cruising();
  const float nose = bus.along + bus.halfLength;
  for (const Crossing& c : cases) {
    const TrafficAnswer a = autopilot::watchTraffic(straightStreet(), bus, {c.car});
    ASSERT_EQ(a.reaction, TrafficReaction::GiveWay) << c.what << ": " << nameOf(a.reaction);
    EXPECT_EQ(a.car, 7) << c.what;
    // Never more than the pace that still stops short of the car.
    EXPECT_LE(a.limit, std::sqrt(2 * 3.0f * std::max(0.0f, a.gap_m - 1.5f)) + 1e-3f) << c.what;
    EXPECT_GT(a.gap_m, 0) << c.what;
    if (c.stopLine > 0) {
      EXPECT_NEAR(a.gap_m, c.stopLine - nose, 0.5f) << c.what;
    }
  }
  // Close to the crossing at speed: brake now.
  BusMotion near = bus;
  near.along = 36;
  const TrafficAnswer late =
      autopilot::watchTraffic(straightStreet(), near, {car({10, 0, 50}, {-8, 0, 0})});
  ASSERT_EQ(late.reaction, TrafficReaction::GiveWay);
  EXPECT_LT(late.limit, near.speed);
}

TEST(TrafficWatch, ACrossingCarTheBusClearsFirstOrThatIsGoneByThenIsNoReason) {
  BusMotion bus = cruising();
  // The bus is 4 m short of the crossing point and quick: it is through before the car gets
  // there (3.5 s away).
  bus.along = 40;
  bus.speed = bus.wanted = 12;
  TrafficAnswer first =
      autopilot::watchTraffic(straightStreet(), bus, {car({30, 0, 50}, {-8, 0, 0})});
  EXPECT_EQ(first.reaction, TrafficReaction::None) << nameOf(first.reaction);

  // A standing bus well short of a crossing the car is in: gone before the bus would get there.
  BusMotion standing = cruising();
  standing.speed = 0;
  TrafficAnswer gone =
      autopilot::watchTraffic(straightStreet(), standing, {car({0, 0, 60}, {-9, 0, 0})});
  EXPECT_EQ(gone.reaction, TrafficReaction::None) << nameOf(gone.reaction);
}

TEST(TrafficWatch, FollowsASlowerCarAtItsPaceAndGap) {
  const BusMotion bus = cruising();
  const float nose = bus.along + bus.halfLength;
  const float lead = 5;
  // Standstill gap 3 m, time gap 0.9 s: at 5 m/s the car is followed 7.5 m back.
  auto behind = [&](float gap, float speed) {
    return car({0.3f, 0, nose + gap + 2.2f}, {0, 0, speed}, {0, 0, 1});
  };
  struct Case {
    float gap, speed, lo, hi;
  };
  const Case cases[] = {
      {7.5f, lead, lead - 0.05f, lead + 0.05f},  // at the gap it wants: the car's pace
      {20, lead, lead + 1, 12},                  // closing up, but no faster than it can stop
      {4, lead, 0.5f * lead, lead - 0.5f},       // a little close: just below the car's pace
      {12, 0, 0.5f, std::sqrt(2 * 3.0f * 9)},    // a stopped car: approach it
      {2.5f, 0, 0, 0},                           // inside the standstill gap: stand
  };
  for (const Case& c : cases) {
    const TrafficAnswer a =
        autopilot::watchTraffic(straightStreet(), bus, {behind(c.gap, c.speed)});
    ASSERT_EQ(a.reaction, TrafficReaction::Follow) << "gap " << c.gap;
    EXPECT_NEAR(a.gap_m, c.gap, 0.05f);
    EXPECT_GE(a.limit, c.lo) << "gap " << c.gap << " at " << c.speed;
    EXPECT_LE(a.limit, c.hi) << "gap " << c.gap << " at " << c.speed;
  }
  // The nearest of two cars in the lane sets the pace.
  const TrafficAnswer two =
      autopilot::watchTraffic(straightStreet(), bus, {behind(30, 9), behind(7.5f, lead)});
  EXPECT_NEAR(two.limit, lead, 0.05f);
}

TEST(TrafficWatch, FollowsACarCuttingIntoTheLane) {
  // From the next lane, nosing across at 2 m/s.
  const glm::vec3 dir = glm::normalize(glm::vec3(-2, 0, 6));
  const TrafficAnswer a =
      autopilot::watchTraffic(straightStreet(), cruising(), {car({2.8f, 0, 38}, dir * 6.3f, dir)});
  EXPECT_EQ(a.reaction, TrafficReaction::Follow) << nameOf(a.reaction);
  EXPECT_LT(a.limit, 12.0f);
}

TEST(TrafficWatch, PassesACarRightBesideItAtATouchsPace) {
  // Stalled half across the kerb line, 2.6 m from the bus's centre line.
  const TrafficAnswer a = autopilot::watchTraffic(straightStreet(), cruising(),
                                                  {car({2.4f, 0, 20}, {0, 0, 0}, {0.6f, 0, 0.8f})});
  EXPECT_EQ(a.reaction, TrafficReaction::Brush) << nameOf(a.reaction);
  EXPECT_LT(a.limit * 3.6f, 10.0f);
}

TEST(TrafficWatch, PredictsATurningCarAlongItsArc) {
  TrafficCar c = car({0, 0, 0}, {0, 0, 10});
  c.yawRate = 0.5f;  // right, radius 20 m
  const autopilot::PredictedPose quarter = autopilot::predictCar(c, 3.14159f, 180);
  EXPECT_NEAR(quarter.position.x, 20, 0.05f);
  EXPECT_NEAR(quarter.position.z, 20, 0.05f);
  EXPECT_NEAR(quarter.forward.x, 1, 1e-3f);
  // Turning stops at the limit, then straight on.
  const autopilot::PredictedPose capped = autopilot::predictCar(c, 3.14159f + 1, 90);
  EXPECT_NEAR(capped.position.x, 30, 0.05f);
  EXPECT_NEAR(capped.position.z, 20, 0.05f);
  // A standing car stays put, whatever it is turning.
  const autopilot::PredictedPose still =
      autopilot::predictCar(car({3, 0, 4}, {0, 0, 0}, {1, 0, 0}), 2, 90);
  EXPECT_NEAR(glm::distance(still.position, glm::vec3(3, 0, 4)), 0, 1e-4f);
}

}  // namespace

namespace {

TEST(TrafficWatch, ABusOffItsLineWatchesTheSideItReachesInto) {
  // An oncoming car a lane and a half to the left: clear of a bus on its line, not of one whose
  // nose is 1.5 m left of it.
  const TrafficCar oncoming = car({-3.9f, 0, 45}, {0, 0, -8});
  BusMotion onLine = cruising();
  EXPECT_EQ(autopilot::watchTraffic(straightStreet(), onLine, {oncoming}).reaction,
            TrafficReaction::None);
  BusMotion offLeft = cruising();
  offLeft.offLine_m = -1.5f;
  EXPECT_EQ(autopilot::watchTraffic(straightStreet(), offLeft, {oncoming}).reaction,
            TrafficReaction::GiveWay);
  // Off to the right, the left is no closer.
  BusMotion offRight = cruising();
  offRight.offLine_m = 1.5f;
  EXPECT_EQ(autopilot::watchTraffic(straightStreet(), offRight, {oncoming}).reaction,
            TrafficReaction::None);
}

}  // namespace
