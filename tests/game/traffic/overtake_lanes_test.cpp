// The overtaking car looking beside and behind: it pulls out only into a passing lane that is
// clear for the gap it needs, comes back in only once the car it passed is behind it, gives up
// a pass for traffic coming the other way, follows (braking) when it may not pass, and does not
// hold the bus. Small straight roads on a flat floor: the car's lane along +Z at x = 0, the
// passing lane at x = -3.5 (its left).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "placed_fixture.h"

using platform::Vec3;
using namespace traffic_test;

namespace {

// A car-sized body tagged "TrafficVehicle", moved by the test at `speed` (m/s along +Z) each
// frame: kinematic, so the physics pushes others aside but never it.
struct Mover {
  platform::GameObject* o = nullptr;
  float speed = 0;
};

Mover vehicleAt(TrafficWorld& w, const Vec3& at, float speed = 0) {
  platform::GameObject* b = w.block(at + Vec3(0, 1, 0), {1.8f, 2, 4.4f}, "TrafficVehicle");
  b->addComponent<platform::RigidBody>()->setIsKinematic(true);
  return {b, speed};
}

void step(TrafficWorld& w, std::vector<Mover>& movers, int frames = 1) {
  for (int i = 0; i < frames; ++i) {
    for (Mover& m : movers) {
      if (m.o && m.speed != 0) {
        m.o->transform().setPosition(m.o->transform().position() +
                                     Vec3(0, 0, m.speed * static_cast<float>(kFrame)));
      }
    }
    w.frames(1);
  }
}

// A straight lane from z = 10 to z = 610 (no junction on it), the car at the origin.
struct Road {
  TrafficWorld w;
  VehicleTrafficOverTake* car = nullptr;
  explicit Road(const OvertakingCarTuning& tuning = {}) {
    auto nodes = w.chain({0, 0, 10}, 10, 61);
    car = overtaker(w, w.spawnPoint({0, 0, 0}, nodes[0]), tuning);
    w.player->transform().setPosition({40, 0, -200});  // off the road, far behind
  }
};

// A vehicle standing 10 m ahead of the pinned car's sensor, and one more in the passing lane:
// whether the car may pull out hangs on where that one is and how fast it comes.
struct PassingLaneCase {
  const char* what;
  bool present;  // whether there is one at all
  float z;       // its middle, the car's middle at 0
  float speed;   // m/s along the lane
  bool pullsOut;
};

class OvertakingCarPassingLane : public ::testing::TestWithParam<PassingLaneCase> {};

TEST_P(OvertakingCarPassingLane, PullsOutOnlyWhenItIsClearForTheGapItNeeds) {
  const PassingLaneCase c = GetParam();
  Road r;
  pinPlaced(r.car);
  std::vector<Mover> movers{vehicleAt(r.w, {0, 0, kSedanSensorZ + 10 + 2.2f})};
  if (c.present) {
    movers.push_back(vehicleAt(r.w, {-3.5f, 0, c.z}, c.speed));
  }
  step(r.w, movers, 6);
  EXPECT_EQ(r.car->isOverTaking, c.pullsOut) << c.what;
  if (!c.pullsOut) {
    EXPECT_GT(r.car->steerInput, -1.0f) << c.what << ": steering out anyway";
    EXPECT_EQ(r.car->overtakesStarted(), 0) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OvertakingCarPassingLane,
    ::testing::Values(PassingLaneCase{"nobody there", false, 0, 0, true},
                      PassingLaneCase{"beside", true, 0, 0, false},
                      PassingLaneCase{"half beside, behind", true, -3, 0, false},
                      PassingLaneCase{"just behind", true, -10, 0, false},
                      PassingLaneCase{"well behind, standing", true, -30, 0, true},
                      PassingLaneCase{"well behind, coming up fast", true, -40, 15, false},
                      PassingLaneCase{"ahead, past the car to pass but near", true, 25, 0, false},
                      PassingLaneCase{"far ahead, standing", true, 70, 0, true},
                      PassingLaneCase{"far ahead, coming the other way", true, 80, -15, false}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(OvertakingCarLooksAbout, NoPullOutWithAJunctionAhead) {
  TrafficWorld w;
  // A junction's curve 30 m on: the lane's node there is on it.
  platform::GameObject* after = w.node({0, 0, 60});
  platform::GameObject* onCurve = w.node({0, 0, 30}, {after});
  onCurve->getComponent<Traffic_Node>()->junction = 0;
  platform::GameObject* first = w.node({0, 0, 10}, {onCurve});
  auto* car = overtaker(w, w.spawnPoint({0, 0, 0}, first));
  pinPlaced(car);
  std::vector<Mover> movers{vehicleAt(w, {0, 0, kSedanSensorZ + 10 + 2.2f})};
  step(w, movers, 6);
  EXPECT_FALSE(car->isOverTaking);
  EXPECT_EQ(car->overtakesStarted(), 0);
}

// Passing a slow car (4 m/s), with the ray's hold after it cut to almost nothing: the car must
// still stay out until that car is behind its tail, and only then come back in.
TEST(OvertakingCarLooksAbout, MergesBackOnlyOnceThePassedCarIsClearBehind) {
  OvertakingCarTuning tuning;
  tuning.maxSpeed_kmh = 45;
  Road r(tuning);
  r.car->passClear_s = 0.1f;
  std::vector<Mover> movers{vehicleAt(r.w, {0, 0, 40}, 4)};
  platform::GameObject* slow = movers[0].o;
  bool wasOut = false, back = false;
  float leastLeadWhenBack = 1e9f;
  for (int i = 0; i < 60 * 40 && !back; ++i) {
    step(r.w, movers);
    const Vec3 at = r.car->transform().position();
    const float lead = at.z - slow->transform().position().z;  // middle to middle
    ASSERT_GT(at.x, -5.5f) << "beyond the passing lane at z " << at.z;
    // Beside the slow car the overtaking car keeps to the passing lane.
    if (std::abs(lead) < 4.4f) {
      ASSERT_LT(at.x, -1.8f) << "alongside at lead " << lead;
    }
    if (at.x < -2.5f) wasOut = true;
    if (wasOut && at.x > -2.0f) leastLeadWhenBack = std::min(leastLeadWhenBack, lead);
    back = wasOut && std::abs(at.x) < 0.5f && lead > 15;
  }
  ASSERT_TRUE(wasOut) << "never pulled out";
  ASSERT_TRUE(back) << "never came back in, at x " << r.car->transform().position().x << ", z "
                    << r.car->transform().position().z;
  // Its tail (2.2 m behind its middle) clear of the slow car's nose by the merge gap.
  EXPECT_GE(leastLeadWhenBack, 2.2f + 2.2f + r.car->mergeGapBehind_m - 0.5f);
  EXPECT_EQ(r.car->backOffsStarted(), 0);
  EXPECT_EQ(r.car->overtakesAborted(), 0);
}

// Out passing a standing car, a vehicle comes the other way in the passing lane: the car gives
// the pass up, is back in its lane behind the standing car when the other goes by, meets
// neither, and passes once the way is clear.
TEST(OvertakingCarLooksAbout, AbortsThePassForOncomingTrafficAndDropsBackBehind) {
  Road r;
  std::vector<Mover> movers{vehicleAt(r.w, {0, 0, 70})};
  platform::GameObject* standing = movers[0].o;
  platform::GameObject* oncoming = nullptr;
  float nearestOncoming = 1e9f;
  Vec3 whenItWentBy{0};
  for (int i = 0; i < 60 * 25; ++i) {
    step(r.w, movers);
    const Vec3 at = r.car->transform().position();
    if (!oncoming && r.car->isOverTaking && r.car->offsetLeftOfLane() > 1.0f) {
      movers.push_back(vehicleAt(r.w, {-3.5f, 0, at.z + 45}, -10));
      oncoming = movers.back().o;
    }
    if (oncoming) {
      const Vec3 o = oncoming->transform().position();
      nearestOncoming = std::min(nearestOncoming, glm::distance(Vec3(o.x, 0, o.z), at));
      if (o.z < at.z) {
        whenItWentBy = at;
        break;
      }
    }
  }
  ASSERT_NE(oncoming, nullptr) << "never pulled out";
  ASSERT_LT(oncoming->transform().position().z, whenItWentBy.z + 1) << "never went by";
  EXPECT_EQ(r.car->overtakesAborted(), 1);
  EXPECT_GT(nearestOncoming, 2.5f) << "met the oncoming car";
  EXPECT_GT(whenItWentBy.x, -1.75f) << "not back in its own lane";
  EXPECT_LT(whenItWentBy.z, standing->transform().position().z - 4.4f)
      << "not behind the standing car";
  EXPECT_EQ(r.car->backOffsStarted(), 0) << "came so near it had to back off";
  // With the way clear again, it passes after all, and meets nothing more.
  bool passed = false;
  for (int i = 0; i < 60 * 20 && !passed; ++i) {
    step(r.w, movers);
    const Vec3 at = r.car->transform().position();
    const Vec3 o = oncoming->transform().position();
    nearestOncoming = std::min(nearestOncoming, glm::distance(Vec3(o.x, 0, o.z), at));
    passed = at.z > standing->transform().position().z + 20;
  }
  EXPECT_TRUE(passed) << "stuck behind the standing car at " << r.car->transform().position().z;
  EXPECT_GT(nearestOncoming, 2.5f) << "met the oncoming car";
  EXPECT_EQ(r.car->overtakesAborted(), 1);
}

// Half pulled out, a car comes up fast behind in the passing lane: the car gives the pass up
// and keeps out of its way.
TEST(OvertakingCarLooksAbout, AbortsThePullOutForACarComingUpFastBehind) {
  Road r;
  std::vector<Mover> movers{vehicleAt(r.w, {0, 0, 70})};
  platform::GameObject* fast = nullptr;
  float nearest = 1e9f;
  for (int i = 0; i < 60 * 12; ++i) {
    step(r.w, movers);
    const Vec3 at = r.car->transform().position();
    if (!fast && r.car->isOverTaking && r.car->offsetLeftOfLane() > 0.3f) {
      movers.push_back(vehicleAt(r.w, {-3.5f, 0, at.z - 22}, 25));
      fast = movers.back().o;
    }
    if (fast) {
      const Vec3 o = fast->transform().position();
      nearest = std::min(nearest, glm::distance(Vec3(o.x, 0, o.z), at));
    }
  }
  ASSERT_NE(fast, nullptr) << "never pulled out";
  EXPECT_GE(r.car->overtakesAborted(), 1);
  EXPECT_GT(nearest, 2.5f) << "in the fast car's way";
  EXPECT_EQ(r.car->backOffsStarted(), 0);
}

// A slow car ahead with the passing lane taken: the car follows it, braking, and never runs
// into it.
TEST(OvertakingCarLooksAbout, FollowsASlowCarWhenThePassingLaneIsTaken) {
  Road r;
  std::vector<Mover> movers{vehicleAt(r.w, {0, 0, 30}, 5), vehicleAt(r.w, {-3.5f, 0, 10}, 5)};
  float closest = 1e9f;
  bool braked = false;
  for (int i = 0; i < 60 * 20; ++i) {
    step(r.w, movers);
    const float gap = movers[0].o->transform().position().z - r.car->transform().position().z;
    closest = std::min(closest, gap - 4.4f);  // bumper to bumper
    braked |= r.car->currentBrakeTorque() > 0;
  }
  EXPECT_EQ(r.car->overtakesStarted(), 0);
  EXPECT_TRUE(braked);
  EXPECT_GT(closest, 1.5f) << "ran up against the car ahead";
  EXPECT_NEAR(r.car->transform().position().x, 0, 0.6f);
  EXPECT_EQ(r.car->backOffsStarted(), 0);
}

// Held behind the standing bus with no way past, the car does not keep the bus waiting: within
// 10 s it goes home (out of the way, a ghost until its spawn point is clear).
TEST(OvertakingCarLooksAbout, StandingBehindTheBusItGoesHomeWithinTenSeconds) {
  Road r;
  r.w.player->transform().setPosition({0, 0, 40});
  r.w.player->addComponent<platform::BoxCollider>()->setSize({2.5f, 3, 12});
  std::vector<Mover> movers{vehicleAt(r.w, {-3.5f, 0, 30})};  // the passing lane taken
  double wentAt = -1, stoodFrom = -1;
  for (int i = 0; i < 60 * 20 && wentAt < 0; ++i) {
    step(r.w, movers);
    const double now = i * kFrame;
    if (stoodFrom < 0 && now > 1 && std::abs(r.car->currentSpeed) < 1) stoodFrom = now;
    if (r.car->timesGoneHome() > 0 || r.car->waitingAtDeadEnd()) wentAt = now;
  }
  ASSERT_GE(stoodFrom, 0) << "never stopped behind the bus";
  ASSERT_GE(wentAt, 0) << "still holding the bus";
  EXPECT_LT(wentAt - stoodFrom, 10.0);
  EXPECT_LT(r.car->transform().position().z, 40 - 6 - 2.2f + 0.5f) << "ran into the bus";
  EXPECT_EQ(r.car->overtakesStarted(), 0);
}

}  // namespace
