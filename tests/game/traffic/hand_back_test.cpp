// When a car goes back to the pool: dead ends, a lost node, distance from the player, and the
// flip recovery that keeps a tipped car in play.

#include <gtest/gtest.h>

#include <algorithm>

#include "traffic_fixture.h"

using platform::Vec3;
using traffic_test::bodyOf;
using traffic_test::pin;
using traffic_test::TrafficWorld;

namespace {

// One pooled car at a spawn point 10 m ahead of the player, pinned in place.
struct PooledCar {
  // The order matters: CarsInPool[0] exists only after LatStart, and the car is pinned before its
  // first frame so that distances measured later stay exact. The default first node lies 30 m
  // ahead, out of reach of a pinned car, so it can't hand the car back by itself.
  explicit PooledCar(TrafficWorld& w, platform::GameObject* firstNode = nullptr) {
    if (!firstNode) firstNode = w.chain({0, 0, 40}, 10, 2)[0];
    w.player->transform().setPosition({0, 0, 0});
    spawn = w.spawnPoint({0, 0, 10}, firstNode);
    pool = w.pool({spawn}, 1);
    pool->LatStart(1);
    car = pool->CarsInPool[0].get()->getComponent<Vehicle_TrafficHandler>();
    pin(car);
    w.frames(1);
  }
  platform::GameObject* spawn;
  TrafficPool* pool;
  Vehicle_TrafficHandler* car;
};

TEST(TrafficHandBack, DeadEndHandsTheCarBack) {
  TrafficWorld w;
  auto* end = w.node({0, 0, 10.5f});  // no successors, half a metre ahead of the spawn point
  PooledCar p(w, end);
  w.frames(1);
  EXPECT_FALSE(p.car->gameObject().activeSelf());
  EXPECT_EQ(p.pool->AvailableCars, std::vector<int>{0});
  EXPECT_EQ(p.pool->checkInvariant(), "");
}

TEST(TrafficHandBack, LostNodeHandsBackOnceEvenWhenTheDistanceCheckAgrees) {
  TrafficWorld w;
  PooledCar p(w);
  // Both reasons in one frame: the node is gone and the player is far away.
  w.scene().destroy(p.car->CurrentNode.get());
  w.frames(1);
  ASSERT_FALSE(p.car->CurrentNode);
  // The lost node has already had a frame to act, so the car is put back to shown and unqueued by
  // hand. Now the missing node and a distance of 490 m both apply in the next frame, and index 0
  // must be queued once, not twice.
  p.car->gameObject().setActive(true);
  p.pool->AvailableCars.clear();
  w.player->transform().setPosition({0, 0, 500});
  w.frames(1);
  EXPECT_FALSE(p.car->gameObject().activeSelf());
  EXPECT_EQ(p.pool->AvailableCars, std::vector<int>{0});
}

TEST(TrafficHandBack, DeadEndAndDistanceInOneFrameQueueTheCarOnce) {
  TrafficWorld w;
  auto* end = w.node({0, 0, 10.5f});
  PooledCar p(w, end);
  w.player->transform().setPosition({0, 0, -300});
  w.frames(1);
  EXPECT_FALSE(p.car->gameObject().activeSelf());
  EXPECT_EQ(p.pool->AvailableCars, std::vector<int>{0});
  EXPECT_EQ(p.pool->checkInvariant(), "");
}

TEST(TrafficHandBack, HandingBackAHiddenCarAgainQueuesNothing) {
  TrafficWorld w;
  PooledCar p(w);
  p.car->DisableThisCar();
  // The second call finds the car already hidden and must leave the queue alone; a queue of 0, 0
  // could give one car out twice.
  p.car->DisableThisCar();
  EXPECT_EQ(p.pool->AvailableCars, std::vector<int>{0});
}

TEST(TrafficHandBack, DistanceFromThePlayer) {
  struct Case {
    float distance;
    bool handedBack;
  };
  // The limit itself counts as too far: 119.9 m stays and 120 m goes. Each case gets a new world,
  // so a car handed back in one can't affect the next.
  for (const Case c : {Case{119.9f, false}, Case{120.0f, true}, Case{150.0f, true}}) {
    TrafficWorld w;
    PooledCar p(w);
    const Vec3 at = p.car->transform().position();
    w.player->transform().setPosition(at - Vec3(0, 0, c.distance));
    w.frames(1);
    EXPECT_EQ(!p.car->gameObject().activeSelf(), c.handedBack) << c.distance;
    EXPECT_EQ(p.pool->AvailableCars.size(), c.handedBack ? 1u : 0u) << c.distance;
  }
}

TEST(TrafficHandBack, DistanceMarginFollowsThePool) {
  TrafficWorld w;
  PooledCar p(w);
  // This is set after the pool was built, so the limit must follow the current value: 30 m plus a
  // margin of 20 m keeps the car at 49 and hands it back at 50.
  p.pool->MaximumDistanceAtStart = 30;
  w.player->transform().setPosition(p.car->transform().position() - Vec3(0, 0, 49));
  w.frames(1);
  EXPECT_TRUE(p.car->gameObject().activeSelf());
  w.player->transform().setPosition(p.car->transform().position() - Vec3(0, 0, 50));
  w.frames(1);
  EXPECT_FALSE(p.car->gameObject().activeSelf());
}

TEST(TrafficHandBack, WithoutAPoolACarOnlyHides) {
  TrafficWorld w;
  auto* end = w.node({0, 0, 0.5f});
  auto* car = w.car(w.spawnPoint({0, 0, 0}, end));
  pin(car);
  w.frames(1);
  EXPECT_FALSE(car->gameObject().activeSelf());
  EXPECT_EQ(TrafficPool::Instance, nullptr);
}

TEST(TrafficHandBack, OneShotCarIsNeverQueuedUnderAPoolCarsIndex) {
  TrafficWorld w;
  PooledCar p(w);
  // A car of no pool: its IndexInPool (0) names the pool's car, which is shown.
  auto* stranger = w.car(w.spawnPoint({0, 0, 30}, w.node({0, 0, 30.5f})));
  pin(stranger);
  w.frames(1);
  EXPECT_FALSE(stranger->gameObject().activeSelf());
  EXPECT_TRUE(p.pool->AvailableCars.empty());
  EXPECT_EQ(p.pool->checkInvariant(), "");
}

// Flip recovery, at a frame time that adds up exactly (1/16 s).
constexpr double kExactFrame = 1.0 / 16.0;

// The first node is 200 m off and the player 20 m, so neither a dead end nor distance ends the
// test early. Pinning keeps physics from rolling the car, and the height of 1 m shows later
// whether recovery has moved it.
Vehicle_TrafficHandler* tippedCar(TrafficWorld& w, float rollDeg, float yawDeg = 30) {
  auto nodes = w.chain({0, 0, 200}, 10, 2);
  auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
  w.player->transform().setPosition({0, 0, -20});
  pin(car);
  car->transform().setPositionAndRotation({0, 1, 0}, platform::math::euler(0, yawDeg, rollDeg));
  return car;
}

TEST(TrafficFlip, OnItsSideIsStoodUpAfterALittleOverThreeSeconds) {
  TrafficWorld w;
  auto* car = tippedCar(w, 90);
  w.frames(48, kExactFrame);  // 3 s tilted: not yet
  EXPECT_NEAR(car->transform().eulerAngles().z, 90, 0.1f);
  EXPECT_FLOAT_EQ(car->accumulatedTiltTime(), 3.0f);
  // The 48 frames add up to exactly 3 s, which isn't yet over the limit; this 49th makes 3.0625 s
  // and triggers the recovery.
  w.frames(1, kExactFrame);
  const Vec3 e = car->transform().eulerAngles();
  // An angle just below zero reads as nearly 360, so the distance to the nearer of 0 and 360 is
  // checked.
  EXPECT_NEAR(std::min(e.z, 360 - e.z), 0, 0.01f);
  EXPECT_NEAR(std::min(e.x, 360 - e.x), 0, 0.01f);
  EXPECT_NEAR(e.y, 30, 0.01f);  // heading kept
  EXPECT_NEAR(car->transform().position().y, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(car->accumulatedTiltTime(), 0);
}

TEST(TrafficFlip, AlmostUprightIsNeverTouched) {
  // Rolls of 60 and 300 degrees are the edges of the upright range and still belong to it, so no
  // tilt time builds up.
  for (float roll : {350.0f, 60.0f, 300.0f, 10.0f}) {
    TrafficWorld w;
    auto* car = tippedCar(w, roll);
    w.frames(160, kExactFrame);  // 10 s
    EXPECT_NEAR(car->transform().eulerAngles().z, roll, 0.1f) << roll;
    EXPECT_NEAR(car->transform().position().y, 1, 1e-4f) << roll;
    EXPECT_FLOAT_EQ(car->accumulatedTiltTime(), 0) << roll;
  }
}

TEST(TrafficFlip, SeparateTiltsAddUp) {
  TrafficWorld w;
  auto* car = tippedCar(w, 120);
  w.frames(32, kExactFrame);  // 2 s on its roof-side
  car->transform().setRotation(platform::math::euler(0, 30, 0));
  w.frames(16, kExactFrame);  // 1 s upright: the count stays
  EXPECT_FLOAT_EQ(car->accumulatedTiltTime(), 2.0f);
  car->transform().setRotation(platform::math::euler(0, 30, 240));
  // The 2 s from before plus 1 s now make exactly 3 s, so the car still lies there until one more
  // frame.
  w.frames(16, kExactFrame);
  EXPECT_NEAR(car->transform().eulerAngles().z, 240, 0.1f);
  w.frames(1, kExactFrame);
  EXPECT_NEAR(car->transform().eulerAngles().z, 0, 0.01f);
}

TEST(TrafficFlip, ADynamicCarOnItsSideDrivesAgain) {
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 60}, 10, 3);
  auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
  w.player->transform().setPosition({0, 0, 20});
  w.frames(2);
  car->transform().setPositionAndRotation({0, 1.0f, 0}, platform::math::euler(0, 0, 90));
  // The car isn't pinned here. Of these 5 s a little over 3 pass on its side, which leaves under 2
  // s to settle on its wheels and drive off.
  w.frames(60 * 5);
  const Vec3 e = car->transform().eulerAngles();
  EXPECT_LT(std::min(e.z, 360 - e.z), 10);
  EXPECT_GT(car->transform().position().z, 3);  // driving off towards its node
  EXPECT_LT(std::abs(bodyOf(car)->velocity().y), 2);
}

}  // namespace
