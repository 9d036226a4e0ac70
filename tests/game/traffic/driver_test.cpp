// The traffic car driver on a flat floor: pull-away and top speed, the three sensors, nodes and
// dead ends, flip recovery, the distance hand-back.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/physics/wheel_collider.h"
#include "traffic_fixture.h"

using platform::Vec3;
using traffic_test::bodyOf;
using traffic_test::pin;
using traffic_test::TrafficWorld;

namespace {

constexpr float kBoost = 5 * 800;

float motorOf(const platform::Ref<platform::WheelCollider>& w) {
  return w->motorTorque();
}

// The torque asked for follows the speed; what reaches the back wheels is that, or what their
// tyres put down without spinning when that is less (the boost from standstill is more).
TEST(TrafficDriver, PullsAwayBoostedThenFullTorqueThenCutAtTopSpeed) {
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 300}, 10, 3);
  auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
  w.player->transform().setPosition({0, 0, 100});  // keeps the car well inside 120 m
  bool sawBoost = false, sawFull = false, sawCut = false;
  for (int i = 0; i < 60 * 12; ++i) {
    w.frames(1);
    // Torque follows the speed read at this frame's start, which Move stored in CurrentSpeed.
    const float speed = car->CurrentSpeed;
    const float expected = speed >= car->MaxSpeed ? 0.0f : speed > 7 ? 800.0f : kBoost;
    ASSERT_FLOAT_EQ(static_cast<float>(car->torqueBySpeed() * car->currentTorque()), expected)
        << "at " << speed << " km/h";
    ASSERT_LE(motorOf(car->WC_BL), expected) << "at " << speed << " km/h";
    ASSERT_LE(motorOf(car->WC_BR), expected);
    ASSERT_FLOAT_EQ(motorOf(car->WC_FL), 0);
    ASSERT_FLOAT_EQ(car->WC_FR->brakeTorque(), 0);
    sawBoost |= expected == kBoost;
    sawFull |= expected == 800.0f;
    sawCut |= expected == 0.0f;
  }
  EXPECT_TRUE(sawBoost);
  EXPECT_TRUE(sawFull);
  EXPECT_TRUE(sawCut) << "never reached " << car->MaxSpeed << " km/h";
  EXPECT_EQ(car->currentBrakeTorque(), 0);
  // The car really drove: ahead of where it started, still on its line.
  EXPECT_GT(car->transform().position().z, 60);
  EXPECT_GT(bodyOf(car)->velocity().z * 3.6f, 0.6f * car->MaxSpeed);
  EXPECT_NEAR(car->transform().position().x, 0, 0.5f);
}

// From a standstill the back wheels roll with the ground, not spin: a spinning back tyre has
// little grip left for turning.
TEST(TrafficDriver, PullsAwayWithoutSpinningItsWheels) {
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 300}, 10, 3);
  auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
  w.player->transform().setPosition({0, 0, 100});
  for (int i = 0; i < 60 * 2; ++i) {
    w.frames(1);
    const float ground = bodyOf(car)->velocity().z * 3.6f;
    ASSERT_LT(car->CurrentSpeed, ground * 1.25f + 2.0f) << "wheel speed against ground " << ground;
  }
}

struct SensorCase {
  const char* name;
  const char* tag;
  int torque, brake;  // after braking for a vehicle, then this hit nearer in the middle ray
  float drag;
};

class SensorTag : public ::testing::TestWithParam<SensorCase> {};

TEST_P(SensorTag, MiddleRayHitDecidesByTag) {
  const SensorCase& c = GetParam();
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 60}, 10, 2);
  auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
  pin(car);
  w.frames(2);
  w.block({0, 1, 7}, {2, 2, 1}, "TrafficVehicle");
  w.frames(1);
  ASSERT_EQ(car->currentBrakeTorque(), 5 * 2150);
  ASSERT_FLOAT_EQ(car->AppliedDrag, 0.5f);
  w.block({0, 1, 5}, {2, 2, 1}, c.tag);
  w.frames(1);
  ASSERT_NE(car->lastHit().gameObject(), nullptr);
  EXPECT_EQ(car->lastHit().gameObject()->tag(), c.tag);
  EXPECT_EQ(car->currentTorque(), c.torque);
  EXPECT_EQ(car->currentBrakeTorque(), c.brake);
  EXPECT_FLOAT_EQ(car->AppliedDrag, c.drag);
  w.frames(1);  // the wheels and body get the values the frame sets
  EXPECT_FLOAT_EQ(car->WC_BL->brakeTorque(), static_cast<float>(c.brake));
  EXPECT_FLOAT_EQ(bodyOf(car)->drag(), c.drag);
}

INSTANTIATE_TEST_SUITE_P(Tags, SensorTag,
                         ::testing::Values(SensorCase{"traffic", "TrafficVehicle", 0, 5 * 2150,
                                                      0.5f},
                                           SensorCase{"player", "PlayerFollow", 0, 5 * 2150, 0.5f},
                                           // A signal only clears the drag: the car stays braked.
                                           SensorCase{"signal", "SignalEnemy", 0, 5 * 2150, 0.0f},
                                           SensorCase{"wall", "Untagged", 800, 0, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The braking drag goes once the way is clear: left on until a ray next met something, it held
// a car that had braked once for a vehicle to under 36 km/h for the rest of its street.
TEST(TrafficDriver, DrivesOffWithTheDragClearedOnceTheWayClears) {
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 60}, 10, 2);
  auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
  pin(car);
  w.frames(1);
  auto* ahead = w.block({0, 1, 5}, {2, 2, 1}, "TrafficVehicle");
  w.frames(1);
  ASSERT_EQ(car->currentBrakeTorque(), 5 * 2150);
  w.scene().destroy(ahead);
  w.frames(2);
  EXPECT_EQ(car->currentBrakeTorque(), 0);
  EXPECT_EQ(car->currentTorque(), 800);
  EXPECT_FLOAT_EQ(car->AppliedDrag, 0.0f);
}

TEST(TrafficDriver, VehicleBeyondSensorLengthIsIgnored) {
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 60}, 10, 2);
  auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
  pin(car);
  const float front = 4.5f / 2 - 0.1f;  // the sedan's sensors
  w.block({0, 1, front + car->SensorLength + 0.6f}, {2, 2, 1}, "TrafficVehicle");
  w.frames(2);
  EXPECT_EQ(car->currentBrakeTorque(), 0);
  w.block({0, 1, front + car->SensorLength - 0.6f}, {2, 2, 1}, "TrafficVehicle");
  w.frames(2);
  EXPECT_EQ(car->currentBrakeTorque(), 5 * 2150);
}

TEST(TrafficDriver, SideRaysOnlyWhenTheMiddleMisses) {
  float side = 0;  // the sedan's side sensors
  {
    TrafficWorld w;
    auto* car = w.car(w.spawnPoint({0, 0, 0}, w.node({0, 0, 60})));
    side = car->F_RightSensor.get()->transform().localPosition().x;
    ASSERT_NEAR(car->F_LeftSensor.get()->transform().localPosition().x, -side, 1e-4f);
  }
  {
    // A vehicle only in the left ray: braked for.
    TrafficWorld w;
    auto nodes = w.chain({0, 0, 60}, 10, 2);
    auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
    pin(car);
    w.block({-side, 1, 6}, {0.3f, 2, 1}, "TrafficVehicle");
    w.frames(2);
    EXPECT_EQ(car->currentBrakeTorque(), 5 * 2150);
  }
  {
    // The same vehicle on the right, with a plain wall in the middle ray: the wall decides.
    TrafficWorld w;
    auto nodes = w.chain({0, 0, 60}, 10, 2);
    auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
    pin(car);
    w.block({side, 1, 4}, {0.3f, 2, 1}, "TrafficVehicle");
    w.block({0, 1, 7}, {0.3f, 2, 1}, "Untagged");
    w.frames(2);
    EXPECT_EQ(car->lastHit().gameObject()->tag(), "Untagged");
    EXPECT_EQ(car->currentBrakeTorque(), 0);
    EXPECT_EQ(car->currentTorque(), 800);
  }
}

TEST(TrafficDriver, BrakesBehindAStoppedCarOnTheLane) {
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 40}, 10, 8);
  auto* lead = w.car(w.spawnPoint({0, 0, 45}, nodes[1]));
  auto* follower = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
  w.player->transform().setPosition({0, 0, 40});
  w.frames(2);
  pin(lead);
  w.frames(60 * 10);
  // The follower stopped short of the pinned car instead of driving through it.
  const float gap = lead->transform().position().z - follower->transform().position().z;
  EXPECT_GT(gap, 4.5f);
  EXPECT_LT(follower->CurrentSpeed, 5);
  EXPECT_EQ(follower->currentBrakeTorque(), 5 * 2150);
}

TEST(TrafficDriver, NodeOneUnitAwayStaysTheTargetCloserSwitchesInTheSameFrame) {
  TrafficWorld w;
  auto* next = w.node({0, 0, 30});
  auto* other = w.node({5, 0, 30});
  auto* target = w.node({0, 0, 1.0f}, {next, other});
  auto* car = w.car(w.spawnPoint({0, 0, 0}, target));
  pin(car);
  w.frames(3);
  EXPECT_EQ(car->CurrentNode.get(), target);
  // Nudge the node just inside 1 m: the very next frame already steers at a successor.
  target->transform().setPosition({0, 0, 0.99f});
  w.frames(1);
  EXPECT_TRUE(car->CurrentNode.get() == next || car->CurrentNode.get() == other);
  EXPECT_TRUE(car->gameObject().activeSelf());
}

TEST(TrafficDriver, SuccessorIsChosenAtRandomAmongAll) {
  TrafficWorld w;
  std::vector<platform::GameObject*> nexts = {w.node({-3, 0, 30}), w.node({0, 0, 30}),
                                              w.node({3, 0, 30})};
  auto* target = w.node({0, 0, 0.5f}, nexts);
  auto* car = w.car(w.spawnPoint({0, 0, 0}, target));
  pin(car);
  std::set<platform::GameObject*> seen;
  for (int i = 0; i < 60; ++i) {
    car->CurrentNode = target->handle();
    w.frames(1);
    seen.insert(car->CurrentNode.get());
  }
  EXPECT_EQ(seen, std::set<platform::GameObject*>(nexts.begin(), nexts.end()));
}

TEST(TrafficDriver, SteersTowardsTheNodeBothWays) {
  TrafficWorld w;
  auto* right = w.node({10, 0, 10});
  auto* car = w.car(w.spawnPoint({0, 0, 0}, right));
  pin(car);
  w.frames(2);
  // 45 degrees to the right: half the full lock, positive.
  EXPECT_NEAR(car->SteerInput, car->MaxSteerAngle * std::sqrt(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(car->WC_FL->steerAngle(), car->SteerInput);
  EXPECT_FLOAT_EQ(car->WC_BL->steerAngle(), 0);
  car->CurrentNode = w.node({-10, 0, 0})->handle();
  w.frames(1);
  EXPECT_NEAR(car->SteerInput, -car->MaxSteerAngle, 0.5f);
}

TEST(TrafficDriver, FollowsAChainAroundACorner) {
  TrafficWorld w;
  // 30 m north, a quarter turn of radius 15 to the east, then 60 m east, then a dead end.
  std::vector<Vec3> points;
  for (int i = 0; i <= 5; ++i) points.push_back({0, 0, 6.0f * i});
  for (int i = 1; i <= 6; ++i) {
    const float a = platform::math::kPi / 2 * i / 6;
    points.push_back({15 - 15 * std::cos(a), 0, 30 + 15 * std::sin(a)});
  }
  for (int i = 1; i <= 10; ++i) points.push_back({15 + 6.0f * i, 0, 45});
  std::vector<platform::GameObject*> nodes(points.size());
  for (int i = static_cast<int>(points.size()) - 1; i >= 0; --i) {
    nodes[i] = w.node(points[i], i + 1 < static_cast<int>(points.size())
                                     ? std::vector<platform::GameObject*>{nodes[i + 1]}
                                     : std::vector<platform::GameObject*>{});
  }
  auto* car = w.car(w.spawnPoint({0, 0, -4}, nodes[0]));
  w.player->transform().setPosition({20, 0, 30});
  points.insert(points.begin(), Vec3(0, 0, -4));  // from the spawn point on
  float worst = 0;
  for (int i = 0; i < 60 * 25 && car->gameObject().activeSelf(); ++i) {
    w.frames(1);
    const Vec3 p = car->transform().position();
    float nearest = 1e9f;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
      const Vec3 a = points[k], b = points[k + 1];
      const float t = platform::math::clamp01(glm::dot(p - a, b - a) / glm::dot(b - a, b - a));
      const Vec3 q = a + (b - a) * t;
      nearest = std::min(nearest, glm::distance(Vec3(p.x, 0, p.z), Vec3(q.x, 0, q.z)));
    }
    worst = std::max(worst, nearest);
  }
  // Reached the dead end (and went back, hidden) without leaving its line.
  EXPECT_FALSE(car->gameObject().activeSelf());
  EXPECT_LT(worst, 1.5f);
}

}  // namespace
