// The overtaking car's driver on a flat floor: the answer to a vehicle ahead (pull out, never
// brake), the back-off, the layer-14 obstacles, the return to its lane, the node radius, flip
// recovery and the dead end.

#include <gtest/gtest.h>

#include <cmath>

#include "placed_fixture.h"

using platform::Vec3;
using namespace traffic_test;

namespace {

// A box whose near face is `d` ahead of the sedan's middle sensor (car at the origin facing +Z).
platform::GameObject* aheadOfSensor(TrafficWorld& w, float d, const std::string& tag,
                                    int layer = 0) {
  // The box is 1 m deep, so its centre goes half a metre beyond the wanted gap: for d = 10 the
  // centre is at z = 2.15 + 10 + 0.5 = 12.65 and the near face at 12.15, exactly 10 m from the
  // sensor.
  platform::GameObject* b = w.block({0, 1, kSedanSensorZ + d + 0.5f}, {2, 2, 1}, tag);
  b->setLayer(layer);
  return b;
}

// A kinematic car with nodes at z = 60, 70 and 80. Because it can't move, the gap to a box stays
// what the test chose and no node comes within reach, while steering and torques can still be read
// from the wheels.
struct Parked {
  TrafficWorld w;
  VehicleTrafficOverTake* car = nullptr;
  Parked() {
    auto nodes = w.chain({0, 0, 60}, 10, 3);
    car = overtaker(w, w.spawnPoint({0, 0, 0}, nodes[0]));
    pinPlaced(car);
    w.frames(2);
  }
};

// Wheels 0 and 1 steer, 2 and 3 drive. The car faces +Z, so a negative steer angle turns it left,
// towards -X. Both tags must give the same answer.
TEST(OvertakingCar, VehicleAheadPullsOutLeftAtFullTorqueWithoutBraking) {
  for (const char* tag : {"TrafficVehicle", "PlayerFollow"}) {
    Parked p;
    aheadOfSensor(p.w, 10, tag);
    p.w.frames(6);
    EXPECT_TRUE(p.car->isOverTaking) << tag;
    EXPECT_FLOAT_EQ(p.car->steerInput, -8) << tag;
    EXPECT_FLOAT_EQ(p.car->wheelColliders[0]->steerAngle(), -8);
    EXPECT_FLOAT_EQ(p.car->wheelColliders[1]->steerAngle(), -8);
    EXPECT_FLOAT_EQ(p.car->wheelColliders[2]->motorTorque(), 800);
    EXPECT_FLOAT_EQ(p.car->wheelColliders[3]->motorTorque(), 800);
    for (auto& wheel : p.car->wheelColliders) EXPECT_FLOAT_EQ(wheel->brakeTorque(), 0);
    EXPECT_FALSE(p.car->reversing);
    EXPECT_EQ(p.car->backOffsStarted(), 0);
  }
}

TEST(OvertakingCar, VehicleVeryCloseBacksOffOnceThenDrivesOnCappedAt30) {
  Parked p;
  platform::GameObject* car = aheadOfSensor(p.w, 2.5f, "TrafficVehicle");
  p.w.frames(3);
  ASSERT_TRUE(p.car->reversing);
  EXPECT_FLOAT_EQ(p.car->maxSpeed, 5);
  // Reversing at full torque for the whole second, however often the ray still sees the car.
  for (int i = 0; i < 50; ++i) {
    // With the 3 frames above, this loop ends 53 frames after the box appeared, still inside the
    // 60 frames that one second lasts.
    p.w.frames(1);
    ASSERT_FLOAT_EQ(p.car->wheelColliders[2]->motorTorque(), -800) << "frame " << i;
    ASSERT_EQ(p.car->backOffsStarted(), 1);
  }
  // The box has to go before the second is up: left 2.5 m from the sensor, it could start another
  // back-off and spoil the final count of 1.
  p.w.scene().destroy(car);
  p.w.frames(15);  // past 1 s since the back-off began
  EXPECT_FALSE(p.car->reversing);
  EXPECT_FLOAT_EQ(p.car->maxSpeed, 30);
  EXPECT_FLOAT_EQ(p.car->wheelColliders[2]->motorTorque(), 800);
  EXPECT_EQ(p.car->backOffsStarted(), 1);
}

struct ObstacleCase {
  float distance;
  bool backsOff;
};
class OvertakingObstacle : public ::testing::TestWithParam<ObstacleCase> {};

// The distances 5.9 and 6.05 bracket the 6 m limit closely, and 3.0 checks that the answer holds
// well inside it. In no case may a layer-14 obstacle start an overtake.
TEST_P(OvertakingObstacle, Layer14ObstacleBacksOffOnlyNearerThan6) {
  Parked p;
  aheadOfSensor(p.w, GetParam().distance, "Untagged", 14);
  p.w.frames(3);
  EXPECT_EQ(p.car->reversing, GetParam().backsOff);
  EXPECT_FALSE(p.car->isOverTaking);
}

INSTANTIATE_TEST_SUITE_P(Distances, OvertakingObstacle,
                         ::testing::Values(ObstacleCase{5.9f, true}, ObstacleCase{6.05f, false},
                                           ObstacleCase{3.0f, true}));

TEST(OvertakingCar, ObstacleOnAnotherLayerOnlyEndsTheOvertake) {
  Parked p;
  platform::GameObject* vehicle = aheadOfSensor(p.w, 10, "TrafficVehicle");
  p.w.frames(3);
  ASSERT_TRUE(p.car->isOverTaking);
  p.w.scene().destroy(vehicle);
  // At 4 m a layer-14 obstacle would cause a back-off, so the layer alone accounts for the
  // different answer here.
  aheadOfSensor(p.w, 4, "Untagged", 9);
  p.w.frames(3);
  EXPECT_FALSE(p.car->isOverTaking);
  EXPECT_FALSE(p.car->reversing);
}

TEST(OvertakingCar, KeepsOvertakingWhileTheRaySeesNothingForAWhileOnly) {
  Parked p;
  platform::GameObject* vehicle = aheadOfSensor(p.w, 10, "TrafficVehicle");
  p.w.frames(3);
  ASSERT_TRUE(p.car->isOverTaking);
  p.w.scene().destroy(vehicle);
  p.w.frames(60);  // 1 s of an empty ray
  EXPECT_TRUE(p.car->isOverTaking);
  EXPECT_FLOAT_EQ(p.car->steerInput, -8);
  // Reads the clear time from the car, so the test follows its tuning. The ray has already been
  // empty for 60 frames, which makes the total a second longer than passClear_s; the check above
  // needs passClear_s to be more than that one second.
  p.w.frames(static_cast<int>(p.car->passClear_s * 60));
  EXPECT_FALSE(p.car->isOverTaking);
  EXPECT_NEAR(p.car->steerInput, 0, 0.5f);  // back towards its node, straight ahead
}

TEST(OvertakingCar, PassesAStandingCarOneLaneOverAndComesBack) {
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 10}, 6, 60);
  auto* car = overtaker(w, w.spawnPoint({0, 0, 0}, nodes[0]));
  w.player->transform().setPosition({0, 0, 400});
  // The box spans z = 77.8 to 82.2 and x = -0.9 to 0.9, right across the car's own lane.
  platform::GameObject* standing = w.block({0, 1, 80}, {1.8f, 2, 4.4f}, "TrafficVehicle");
  float mostLeft = 0;
  bool passed = false;
  // Gives up after 30 s of frames, so a car that gets stuck fails the assertion below instead of
  // looping for good.
  for (int i = 0; i < 60 * 30 && !passed; ++i) {
    w.frames(1);
    const Vec3 at = car->transform().position();
    mostLeft = std::min(mostLeft, at.x);
    ASSERT_GT(at.x, -5.5f) << "beyond the passing lane at z " << at.z;
    ASSERT_LT(at.x, 1.5f);
    // Never nose into the standing car's box.
    if (std::abs(at.z - 80) < 4.5f) {
      // The window of 4.5 m is the box's half length of 2.2 plus 2.3 m for the car on either side
      // of its origin. With the box's left side at x = -0.9, a limit of -1.7 leaves 0.8 m for half
      // the car's width.
      ASSERT_LT(at.x, -1.7f) << "alongside at z " << at.z;
    }
    // Almost 58 m beyond the box's far face, which gives the car room to return before its x is
    // checked.
    passed = at.z > 140;
  }
  ASSERT_TRUE(passed) << "stuck at " << car->transform().position().z;
  EXPECT_LT(mostLeft, -2.5f);
  EXPECT_FALSE(car->isOverTaking);
  EXPECT_NEAR(car->transform().position().x, 0, 0.8f) << "not back in its lane";
  EXPECT_EQ(car->backOffsStarted(), 0);
  EXPECT_TRUE(standing->activeSelf());
}

TEST(OvertakingCar, NodeIsReachedWithinFiveMetres) {
  struct Case {
    float nodeAhead;
    bool switched;
  };
  // The two distances lie on either side of 5 m. The car is pinned, so it can't drive into reach,
  // and the second node at 40 m is too far away to be passed as well.
  for (const Case c : {Case{4.9f, true}, Case{5.3f, false}}) {
    TrafficWorld w;
    platform::GameObject* after = w.node({0, 0, 40});
    platform::GameObject* first = w.node({0, 0, c.nodeAhead}, {after});
    auto* car = overtaker(w, w.spawnPoint({0, 0, 0}, first));
    pinPlaced(car);
    w.frames(3);
    EXPECT_EQ(car->currentNode.get() == after, c.switched) << c.nodeAhead;
  }
}

TEST(OvertakingCar, TippedCarIsSetUprightThreeMetresUpAfterThreeSeconds) {
  Parked p;
  // Rolled by 90 degrees with a heading of 30, so the test can tell that righting removes the roll
  // and keeps the heading. The height goes from 0.5 to 3.5.
  p.car->transform().setPositionAndRotation({0, 0.5f, 0}, platform::math::euler(0, 30, 90));
  // 170 frames are 2.83 s, just short of the limit; the 20 frames that follow bring it to 3.17 s.
  p.w.frames(60 * 3 - 10);
  EXPECT_NEAR(p.car->transform().eulerAngles().z, 90, 1);
  p.w.frames(20);
  EXPECT_NEAR(p.car->transform().position().y, 3.5f, 0.05f);
  // Takes the angle to the nearest full turn, so that 359.9 counts as -0.1 and not as far from
  // zero.
  EXPECT_NEAR(std::remainder(p.car->transform().eulerAngles().z, 360.0f), 0, 0.5f);
  EXPECT_NEAR(p.car->transform().eulerAngles().y, 30, 0.5f);
  EXPECT_NEAR(p.car->accumulatedTiltTime(), 0, 0.05f);
}

TEST(OvertakingCar, DeadEndWaitsForAClearSpawnPointAwayFromTheBus) {
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 10}, 6, 4);  // ends 28 m ahead
  platform::GameObject* spawn = w.spawnPoint({0, 0, 0}, nodes[0]);
  auto* car = overtaker(w, spawn);
  w.player->transform().setPosition({0, 0, -30});  // near the spawn point
  for (int i = 0; i < 60 * 12 && !car->waitingAtDeadEnd(); ++i) w.frames(1);
  ASSERT_TRUE(car->waitingAtDeadEnd());
  // Two more seconds with the bus 30 m from the spawn point, during which the car must stay where
  // it is.
  w.frames(120);
  EXPECT_TRUE(car->waitingAtDeadEnd()) << "went home beside the bus";
  // The last node is at z = 28 and counts as reached from 5 m away, so a waiting car stands near
  // 23 or beyond; a car sent home would be near 0.
  EXPECT_GT(car->transform().position().z, 20);
  w.player->transform().setPosition({200, 0, -30});
  w.frames(5);
  EXPECT_FALSE(car->waitingAtDeadEnd());
  EXPECT_NEAR(car->transform().position().z, 0, 0.5f);
  EXPECT_EQ(car->currentNode.get(), nodes[0]);
}

}  // namespace
