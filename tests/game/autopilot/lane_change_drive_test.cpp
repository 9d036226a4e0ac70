// The autopilot passing slow traffic on a street with two lanes each way: a real bus in the kerb
// lane of Station Avenue heading north, stand-in cars ahead of it and in the lane beside.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/game/autopilot/autopilot_world.h"

namespace {

using autopilot_test::AutopilotWorld;
using autopilot_test::city;
using autopilot_test::StandInCar;

constexpr float kSlowKmh = 20;
constexpr float kBusHalfLength = 6.0f;
constexpr float kCarHalfLength = 2.2f;

// The forward kerb lane of `street` from its junction with `cross`.
const world::Lane& kerbLaneFrom(const std::string& street, const std::string& cross) {
  const world::RoadNetwork& net = *city();
  const world::Street* s = net.findStreet(street);
  const world::Street* c = net.findStreet(cross);
  if (s && c) {
    for (int id : s->segments) {
      const world::Segment& seg = net.segments()[static_cast<size_t>(id)];
      const glm::vec3 from = net.junctions()[static_cast<size_t>(seg.fromJunction)].centre;
      if (c->centre.project(from).distance > 1) continue;
      return net.lanes()[static_cast<size_t>(seg.forwardLanes.back())];
    }
  }
  ADD_FAILURE() << "no segment of " << street << " from " << cross;
  return net.lanes().front();
}

const world::Lane& stationAvenueNorth(const std::string& row) {
  return kerbLaneFrom("Station Avenue", row);
}

world::Pose poseOn(const world::Lane& lane, float along) {
  return {lane.path.pointAt(along), lane.path.headingAt(along), lane.id, along};
}

// The bus 5 m into the kerb lane, on its way to a stop `stopAt` metres ahead (a point on that
// lane, or one handed in), a car going kSlowKmh `carAhead` metres ahead of it (centre to centre).
struct Avenue : AutopilotWorld {
  StandInCar* slow = nullptr;
  glm::vec3 north{0, 0, 1};
  explicit Avenue(const world::Lane& lane, std::optional<autopilot::Target> stop = std::nullopt,
                  float stopAt = 420)
      : AutopilotWorld(poseOn(lane, 5)) {
    north = world::headingVector(lane.path.headingAt(5));
    const glm::vec3 at = lane.path.pointAt(5);
    const autopilot::Target end =
        stop ? *stop : autopilot::Target{at + north * stopAt, lane.path.headingAt(5), true, 1};
    pilot->target = [end]() -> std::optional<autopilot::Target> { return end; };
    drive(0.1);
  }
  void addSlowCar(float ahead) {
    slow = addCar(busAt() + north * ahead, north);
    slow->velocity = north * (kSlowKmh / 3.6f);
  }
  glm::vec3 busAt() const { return busObject->transform().position(); }
  // Off the planned (kerb) lane, right positive.
  float sideways() const { return pilot->plannedPath().project(busAt()).lateral; }
  // How far the bus's centre is ahead of the car's.
  float lead(const StandInCar* car) const {
    return glm::dot(busAt() - car->transform().position(), north);
  }
  // How far the path the bus drives runs from its planned lanes where the bus is: the lane
  // beside while passing.
  float pathAside() const {
    const glm::vec3 driven = pilot->path().pointAt(pilot->pathProgress());
    return pilot->plannedPath().project(driven).distance;
  }
  bool inJunction() const {
    const world::LanePoint p = city()->nearestLanePoint(busAt());
    return p.valid() &&
           city()->lanes()[static_cast<size_t>(p.lane)].kind == world::LaneKind::Connector;
  }
};

TEST(AutopilotPassing, PassesASlowerCarAndIsBackInItsLane) {
  Avenue w(stationAvenueNorth("South Road"));
  w.addSlowCar(22);
  float widest = 0;
  int shiftingInJunction = 0;
  float slowestAlongside = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 40 * 10; ++i) {
    w.drive(0.1);
    const float side = std::fabs(w.sideways());
    widest = std::max(widest, side);
    if (side > 0.4f && side < 3.0f && w.inJunction()) ++shiftingInJunction;
    if (std::fabs(w.lead(w.slow)) < kBusHalfLength) {
      slowestAlongside = std::min(slowestAlongside, w.bus->CurrentSpeed);
    }
  }
  EXPECT_EQ(w.pilot->passes(), 1);
  EXPECT_EQ(w.slow->touches, 0);
  // Over in the lane beside, on the centre-line side, and never shifting inside a junction.
  EXPECT_GT(widest, 3.0f);
  EXPECT_LT(widest, 4.2f);
  EXPECT_EQ(shiftingInJunction, 0) << "frames of moving sideways inside a junction";
  // Going by at a pace well above the car's, not crawling beside it.
  EXPECT_GT(slowestAlongside, kSlowKmh + 10);
  // Well past and back on the kerb lane.
  EXPECT_GT(w.lead(w.slow), kBusHalfLength + kCarHalfLength + 5);
  EXPECT_FALSE(w.pilot->pass().active);
  EXPECT_LT(std::fabs(w.sideways()), 0.4f);
}

// The slow car speeds up as the bus comes alongside and then keeps up with it: the bus gives the
// pass up, drops back and moves in behind the car, never across it.
TEST(AutopilotPassing, GivesUpAPassTheCarWillNotAllowAndFallsInBehind) {
  Avenue w(stationAvenueNorth("South Road"));
  w.addSlowCar(22);
  bool sped = false;
  w.eachFrame = [&] {
    const float busMs = w.bus->CurrentSpeed / 3.6f;
    if (!sped && std::fabs(w.sideways()) > 3.0f && w.lead(w.slow) > -8) sped = true;
    if (sped) w.slow->velocity = w.north * std::max(45 / 3.6f, busMs);
  };
  bool gaveUp = false;
  float closestCrossing = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 40 * 10; ++i) {
    w.drive(0.1);
    gaveUp = gaveUp || w.pilot->pass().givenUp;
    const float side = std::fabs(w.sideways());
    // Moving back across: how far the car's tail leads the bus's nose meanwhile.
    if (sped && side > 0.5f && side < 3.0f) {
      closestCrossing =
          std::min(closestCrossing, -w.lead(w.slow) - kBusHalfLength - kCarHalfLength);
    }
  }
  ASSERT_TRUE(sped) << "the bus never came alongside";
  EXPECT_TRUE(gaveUp);
  EXPECT_EQ(w.slow->touches, 0);
  EXPECT_GT(closestCrossing, 3.0f) << "m from the bus's nose to the car's tail, moving back";
  EXPECT_LT(w.lead(w.slow), 0.0f) << "the bus ended ahead of the car";
  EXPECT_FALSE(w.pilot->pass().active);
  EXPECT_LT(std::fabs(w.sideways()), 0.4f);
}

// A car in the lane beside, going the bus's way: the bus stays behind the slow car while that
// lane is not clear beside and behind it.
struct BesideCase {
  const char* name;
  float behind_m;  // the car's centre behind the bus's centre (negative: ahead)
  float kmh;
};

class AutopilotPassingLaneTaken : public ::testing::TestWithParam<BesideCase> {};

TEST_P(AutopilotPassingLaneTaken, KeepsTheBusInItsLane) {
  const BesideCase c = GetParam();
  Avenue w(stationAvenueNorth("South Road"));
  w.addSlowCar(22);
  const world::Lane& kerb = stationAvenueNorth("South Road");
  const int inner = city()->laneBeside(kerb.id, false);
  ASSERT_GE(inner, 0);
  const world::Polyline& innerPath = city()->lanes()[static_cast<size_t>(inner)].path;
  const glm::vec3 there = innerPath.project(w.busAt() - w.north * c.behind_m).point;
  StandInCar* other = w.addCar(there, w.north);
  other->velocity = w.north * (c.kmh / 3.6f);
  float widestWhileTaken = 0;
  for (int i = 0; i < 20 * 10; ++i) {
    w.drive(0.1);
    // Taken while the other car is anywhere from well behind the bus to a little ahead of its
    // nose.
    const float ahead = -w.lead(other);
    if (ahead > -40 && ahead < kBusHalfLength + kCarHalfLength + 3) {
      widestWhileTaken = std::max(widestWhileTaken, std::fabs(w.sideways()));
    }
  }
  EXPECT_LT(widestWhileTaken, 0.5f) << "m into the lane beside while it was taken";
  // Alongside at the slow car's pace, the lane beside never clears.
  if (c.kmh == kSlowKmh) {
    EXPECT_EQ(w.pilot->passes(), 0);
  }
  EXPECT_EQ(other->touches, 0);
  EXPECT_EQ(w.slow->touches, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutopilotPassingLaneTaken,
                         ::testing::Values(BesideCase{"BesideAtTheSlowPace", 0, kSlowKmh},
                                           BesideCase{"BehindAndFaster", 25, 45},
                                           BesideCase{"JustBehindAtTheSlowPace", 9, kSlowKmh}),
                         [](const ::testing::TestParamInfo<BesideCase>& i) {
                           return std::string(i.param.name);
                         });

// The next turn or the stop too close to pass and get back: the bus follows the car.
TEST(AutopilotPassing, NoLaneChangeWhenTheStopIsTooClose) {
  Avenue w(stationAvenueNorth("South Road"), std::nullopt, 110);
  w.addSlowCar(22);
  float widest = 0;
  bool followed = false;
  for (int i = 0; i < 12 * 10; ++i) {
    w.drive(0.1);
    widest = std::max(widest, w.pathAside());
    followed = followed || w.pilot->traffic().reaction == autopilot::TrafficReaction::Follow;
  }
  EXPECT_TRUE(followed);
  EXPECT_EQ(w.pilot->passes(), 0);
  EXPECT_LT(widest, 0.5f);
  EXPECT_EQ(w.slow->touches, 0);
}

TEST(AutopilotPassing, NoLaneChangeWhenTheTurnIsTooClose) {
  // From Elm Row north to Park Avenue, then right and on along it (two lanes as well) to a
  // stop beyond the next junction: room enough, but not without moving over through the turn.
  const world::Lane& lane = stationAvenueNorth("Elm Row");
  const world::Lane& east = kerbLaneFrom("Park Avenue", "Tanner Lane");
  ASSERT_NEAR(east.path.headingAt(0), 90, 1);
  Avenue w(lane, autopilot::Target{east.path.pointAt(50), east.path.headingAt(50), true, 1});
  w.addSlowCar(22);
  float widest = 0;
  for (int i = 0; i < 12 * 10; ++i) {
    w.drive(0.1);
    widest = std::max(widest, w.pathAside());
  }
  EXPECT_EQ(w.pilot->passes(), 0);
  EXPECT_LT(widest, 0.5f);
  EXPECT_EQ(w.slow->touches, 0);
}

}  // namespace
