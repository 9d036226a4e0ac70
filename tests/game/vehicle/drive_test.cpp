// The drive model on a flat floor: pulling away through the gears, braking, reverse, the speed
// cap, and the pedal branches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "bus_fixture.h"
#include "game/play/drive_controls.h"
#include "game/state/pref_keys.h"

using bus_test::BusWorld;
using bus_test::BusWorldOptions;

namespace {

// Puts a simulated bus on the floor, lets it settle on its springs, then sets pedal flags or
// scripted keys and steps the engine's own clock until there is something to measure. Inputs go in
// through the drive controls, and results are read from the bus controller, the wheel colliders
// and the rigid body. The two parameterized suites repeat the long runs over the shipped
// catalogue, while the BusDrive tests look at narrower behaviour on one bus. CurrentSpeed is in
// km/h and has no sign, whereas forwardSpeed() is signed and in m/s.
class EveryShippedBus : public ::testing::TestWithParam<int> {};

// The values are positions in the catalogue's list, which is what selectedVehicle takes: three
// buses give 0, 1 and 2.
std::vector<int> shippedBusNumbers() {
  std::vector<int> out;
  for (std::size_t i = 0; i < bus_test::shippedCatalogue().buses.size(); ++i) {
    out.push_back(static_cast<int>(i));
  }
  return out;
}

TEST_P(EveryShippedBus, HoldingAccelerateFifteenSecondsPassesFortyThroughUpshifts) {
  BusWorldOptions options;
  options.selectedVehicle = GetParam();
  BusWorld w(options);
  w.settle();
  ASSERT_EQ(w.bus->carIndex(), GetParam());
  ASSERT_LT(w.bus->CurrentSpeed, 1.0f) << "the bus should stand still on its springs";
  // The spring target at rest is the base for the dip and squat checks below, so it is read before
  // the pedal goes down.
  const float rest = w.bus->restTargetDistance();

  w.gamePlay->drive().Accelerate = true;
  int upshifts = 0;
  int lastGear = w.bus->gearNumber;
  double lastShiftAt = -1;
  bool sawDipHold = false, sawSquatAfterDip = false;
  const double start = w.engine.time().time();
  // The 1e-9 keeps rounding in the summed frame times from adding one more frame at the 15 s mark.
  while (w.engine.time().time() < start + 15.0 - 1e-9) {
    w.frames(1);
    const double now = w.engine.time().time();
    if (w.bus->gearNumber > lastGear) {
      ++upshifts;
      lastShiftAt = now;
    }
    // Updated on every frame, not just on an upshift, so a downshift lowers the reference and a
    // later climb counts as a new upshift.
    lastGear = w.bus->gearNumber;
    // The gear read-out follows the gear table row.
    ASSERT_EQ(w.gamePlay->drive().gearval->text,
              std::to_string(w.bus->CurrentBusControleSetting.Gears[w.bus->gearNumber].gearNo));
    if (lastShiftAt >= 0) {
      const float front = w.parts.frontLeft->suspensionSpring.targetPosition;
      // The dip reaches the springs with the next pedal step, so skip the frame of the shift.
      if (now > lastShiftAt && now - lastShiftAt < 0.45 && !w.bus->gearChangeCompleted()) {
        EXPECT_NEAR(front, rest - 0.1f, 1e-5f) << "the upshift dip holds for 0.5 s";
        sawDipHold = true;
      } else if (now - lastShiftAt > 0.55 && w.bus->gearChangeCompleted()) {
        EXPECT_NEAR(front, rest - 0.2f, 1e-5f) << "then the squat returns";
        sawSquatAfterDip = true;
      }
    }
  }
  EXPECT_GT(w.bus->CurrentSpeed, 40.0f);
  EXPECT_GE(upshifts, 2);
  // The spring checks above sit inside branches, so these two flags prove that both branches
  // really ran.
  EXPECT_TRUE(sawDipHold);
  EXPECT_TRUE(sawSquatAfterDip);
  EXPECT_GT(w.forwardSpeed(), 0.0f) << "forward means the bus's own +Z";
  // The read-out rounds up: 41.2 km/h shows as 42.
  EXPECT_EQ(w.gamePlay->drive().speedval->text,
            std::to_string(static_cast<int>(std::ceil(w.bus->CurrentSpeed))));
  // It drove straight and stayed upright.
  EXPECT_LT(std::fabs(w.busObject->transform().position().x), 1.0f);
  // The y part of the bus's up vector is the cosine of its tilt, so 0.98 allows a lean of about 11
  // degrees.
  EXPECT_GT(w.busObject->transform().up().y, 0.98f);
  EXPECT_GE(w.bus->MaxSpeed, 60);
  EXPECT_LE(w.bus->MaxSpeed, 90);
}

TEST_P(EveryShippedBus, BrakingFromSpeedStopsWithinEightSeconds) {
  BusWorldOptions options;
  options.selectedVehicle = GetParam();
  BusWorld w(options);
  w.settle();
  w.gamePlay->drive().Accelerate = true;
  w.run(10.0);
  ASSERT_GT(w.bus->CurrentSpeed, 30.0f);
  // Both flags change before the next frame runs, so the simulation never sees the two pedals held
  // together here.
  w.gamePlay->drive().Brake = true;
  w.gamePlay->drive().Accelerate = false;
  w.run(8.0);
  EXPECT_LT(w.bus->CurrentSpeed, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Buses, EveryShippedBus, ::testing::ValuesIn(shippedBusNumbers()));

// Every shipped bus, with the speed upgrade untouched and at its highest level (which moves
// every shift point up): held flat out on the flat, it climbs into its top gear and runs at its
// cap, and lifting off the pedal then rolls on rather than brakes.
struct PaceCase {
  int bus;
  int speedLevel;
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the same namespace
// as PaceCase. A failure then names its case, for example bus1_speed5, instead of dumping raw
// bytes.
void PrintTo(const PaceCase& c, std::ostream* os) {
  *os << "bus" << c.bus << "_speed" << c.speedLevel;
}

class EveryBusPace : public ::testing::TestWithParam<PaceCase> {};

std::vector<PaceCase> paceCases() {
  std::vector<PaceCase> out;
  for (int bus : shippedBusNumbers()) {
    // Each bus gets both levels in turn, so three buses make six cases: bus 0 at level 0, bus 0 at
    // level 5, bus 1 at level 0 and so on.
    for (int level : {0, 5}) out.push_back({bus, level});
  }
  return out;
}

TEST_P(EveryBusPace, ReachesTheTopGearAndRunsAtItsCap) {
  const PaceCase c = GetParam();
  BusWorldOptions options;
  options.selectedVehicle = c.bus;
  BusWorld w(options);
  // The upgrade level goes into the preferences before settle() runs the first frames of the test,
  // and MaxSpeed is read only after that.
  w.prefs_.setInt(busKey("Speed", c.bus), c.speedLevel);
  w.settle();
  const int cap = w.bus->MaxSpeed;
  EXPECT_GE(cap, 60);
  EXPECT_LE(cap, 90);
  // gearNumber is a row index, so with five rows the top gear is 4. The failure message adds 1 to
  // print it as a driver would count it.
  const int topGear = static_cast<int>(w.bus->CurrentBusControleSetting.Gears.size()) - 1;

  w.gamePlay->drive().Accelerate = true;
  float top = 0;
  // A negative time means the top gear has not been seen yet. It is set once, so later frames do
  // not overwrite the first arrival.
  double topGearAt = -1;
  const double start = w.engine.time().time();
  // Until the floor's far end is near (500 m out), at most 40 s: a city street's worth of run-up.
  while (w.engine.time().time() < start + 40.0 && w.busObject->transform().position().z < 440) {
    w.frames(1);
    // The peak is kept as well as the final speed, so an overshoot that settles back before the
    // loop ends still fails the upper limit.
    top = std::max(top, w.bus->CurrentSpeed);
    if (topGearAt < 0 && w.bus->gearNumber == topGear) topGearAt = w.engine.time().time() - start;
  }
  ASSERT_GE(topGearAt, 0) << "never reached gear " << topGear + 1 << "; top " << top;
  EXPECT_EQ(w.bus->gearNumber, topGear) << "and stays in it at the cap";
  EXPECT_GT(top, static_cast<float>(cap) - 3) << "runs up to its cap of " << cap;
  EXPECT_LT(top, static_cast<float>(cap) + 3) << "and no further";
  EXPECT_NEAR(w.bus->CurrentSpeed, static_cast<float>(cap), 3.0f);
}

TEST_P(EveryBusPace, LiftingOffAtFortyRollsOn) {
  const PaceCase c = GetParam();
  BusWorldOptions options;
  options.selectedVehicle = c.bus;
  BusWorld w(options);
  w.prefs_.setInt(busKey("Speed", c.bus), c.speedLevel);
  w.settle();
  w.gamePlay->drive().Accelerate = true;
  const double start = w.engine.time().time();
  while (w.bus->CurrentSpeed < 40 && w.engine.time().time() < start + 30) w.frames(1);
  // The loop above also ends after 30 s, and this stops the test if it ended that way, because the
  // loss measured below means nothing at a lower speed.
  ASSERT_GE(w.bus->CurrentSpeed, 40.0f);
  w.gamePlay->drive().Accelerate = false;
  // One frame passes with the pedal up before the starting speed is taken, so the last push of the
  // drive is not counted in the loss.
  w.frames(1);
  const float from_ms = w.forwardSpeed();
  w.run(2.0);
  const float lost_ms = from_ms - w.forwardSpeed();
  // A bus rolling on a level street loses a few tenths of a m/s^2; a lifted pedal that takes
  // 0.5 m/s^2 or more off feels like a brake.
  EXPECT_LT(lost_ms, 0.5f * 2.0f) << "from " << from_ms * 3.6f << " km/h";
  EXPECT_GT(lost_ms, 0.0f) << "it does slow a little";
  EXPECT_LT(std::fabs(w.busObject->transform().position().x), 1.0f) << "straight on";
}

INSTANTIATE_TEST_SUITE_P(Buses, EveryBusPace, ::testing::ValuesIn(paceCases()));

TEST(BusDrive, UpArrowKeyDrivesLikeTheAcceleratePedal) {
  BusWorld w;
  w.settle();
  w.input->scriptKeyDown("Up");
  w.run(3.0);
  EXPECT_GT(w.bus->CurrentSpeed, 8.0f);
  EXPECT_EQ(w.bus->verticalInput(), 1.0f);
  // Up is released before Down is pressed, so this tests the brake key alone and not both keys
  // together.
  w.input->scriptKeyUp("Up");
  w.input->scriptKeyDown("Down");
  w.run(0.1);
  EXPECT_EQ(w.parts.backLeft->brakeTorque(), w.bus->BrakeForce) << "Down brakes";
}

TEST(BusDrive, BrakingBringsTheBusToAStop) {
  BusWorld w;
  w.settle();
  w.gamePlay->drive().Accelerate = true;
  w.run(6.0);
  ASSERT_GT(w.bus->CurrentSpeed, 20.0f);
  w.gamePlay->drive().Accelerate = false;
  w.gamePlay->drive().Brake = true;
  // The pedal step has to run before the wheels show the new brake torque, so a short run comes
  // before the reads.
  w.run(0.1);
  EXPECT_EQ(w.parts.backLeft->brakeTorque(), 10000.0f) << "the city bus's DefaultBrakeForce";
  EXPECT_EQ(w.parts.backRight->brakeTorque(), 10000.0f);
  EXPECT_EQ(w.parts.frontLeft->brakeTorque(), 0.0f) << "front wheels never brake";
  // Braking and coasting use different drag values: Drag here, AppliedDrag when both pedals are
  // up.
  EXPECT_FLOAT_EQ(w.parts.body->drag(), w.bus->Drag);
  EXPECT_NEAR(w.parts.frontLeft->suspensionSpring.targetPosition,
              w.bus->restTargetDistance() + 0.2f, 1e-5f)
      << "nose dive while moving";
  w.run(8.0);
  EXPECT_LT(w.bus->CurrentSpeed, 0.5f);
  // The position is sampled only once the bus has stopped. The next 2 s must then move it less
  // than 5 cm, which would show up a slow creep that the speed limit above lets through.
  const platform::Vec3 stopped = w.busObject->transform().position();
  w.run(2.0);
  EXPECT_LT(platform::math::distance(stopped, w.busObject->transform().position()), 0.05f)
      << "the held brake keeps it standing";
  EXPECT_NEAR(w.parts.frontLeft->suspensionSpring.targetPosition, w.bus->restTargetDistance(),
              1e-5f)
      << "no nose dive at rest";
}

TEST(BusDrive, AccelerateAndBrakeTogetherBrakesAndKeepsTheLastDriveInput) {
  BusWorld w;
  w.settle();
  w.gamePlay->drive().Accelerate = true;
  w.run(4.0);
  const float speedBefore = w.bus->CurrentSpeed;
  ASSERT_GT(speedBefore, 10.0f);
  w.gamePlay->drive().Brake = true;  // accelerate still held
  w.run(0.5);
  EXPECT_EQ(w.bus->verticalInput(), 1.0f) << "the drive input keeps its last value";
  EXPECT_EQ(w.parts.backLeft->brakeTorque(), w.bus->BrakeForce);
  // Compared with the live MotorForce and not a fixed number, because the torque depends on the
  // gear reached during the run.
  EXPECT_EQ(w.parts.backLeft->motorTorque(), w.bus->MotorForce)
      << "the gear torque stays applied under the brake";
  // With drive and brake torque both on the rear wheels, the brake has to win.
  EXPECT_LT(w.bus->CurrentSpeed, speedBefore);
}

TEST(BusDrive, CoastingLiftsBrakeAndDriveAndUsesTheCoastingDrag) {
  BusWorld w;
  w.settle();
  w.gamePlay->drive().Accelerate = true;
  w.run(3.0);
  w.gamePlay->drive().Accelerate = false;
  w.run(0.1);
  // Unlike the case with both pedals held, releasing them resets the drive input to 0 instead of
  // keeping its last value.
  EXPECT_EQ(w.bus->verticalInput(), 0.0f);
  EXPECT_EQ(w.parts.backLeft->motorTorque(), 0.0f);
  EXPECT_EQ(w.parts.backLeft->brakeTorque(), 0.0f);
  EXPECT_FLOAT_EQ(w.parts.body->drag(), w.bus->AppliedDrag);
  EXPECT_FLOAT_EQ(w.bus->AppliedDrag, bus_test::shippedCatalogue().controller.AppliedDrag)
      << "the scene's coasting drag, not one of the bus's own";
}

TEST(BusDrive, ReversePushesWithTwiceTheBaseTorqueAndMovesBackwards) {
  BusWorld w;
  w.settle();
  w.gamePlay->drive().Direction = -1;
  w.gamePlay->drive().Accelerate = true;
  w.run(0.2);
  const float base = w.bus->maxMotorForce();
  EXPECT_EQ(base, 1500.0f);
  // The sign comes from Direction and the size from the base torque, not the gear table: 1500
  // gives -3000 on each rear wheel.
  EXPECT_EQ(w.parts.backLeft->motorTorque(), -2 * base);
  EXPECT_EQ(w.parts.backRight->motorTorque(), -2 * base);
  w.run(4.0);
  EXPECT_LT(w.forwardSpeed(), -1.0f) << "the bus rolls backwards";
  // 3.6 km/h is the same 1 m/s as in the line above, seen without its sign.
  EXPECT_GT(w.bus->CurrentSpeed, 3.6f) << "and the speed read-out is never negative";
  EXPECT_EQ(w.parts.backLeft->motorTorque(), -2 * base) << "in any gear";
}

TEST(BusDrive, SpeedCapIsSceneMaxSpeedPlusTenAndCutsTheDrive) {
  BusWorldOptions options;
  // The catalogue is edited before the world is built from it. A scene value of 20 plus 10 gives
  // the cap of 30 checked below.
  options.catalogue.buses[0].MaxSpeed = 20;
  BusWorld w(options);
  w.settle();
  EXPECT_EQ(w.bus->MaxSpeed, 30) << "with every upgrade at 0 the cap still gains 10 km/h";
  w.gamePlay->drive().Accelerate = true;
  float top = 0;
  bool sawCut = false;
  const double start = w.engine.time().time();
  while (w.engine.time().time() < start + 15.0) {
    w.frames(1);
    top = std::max(top, w.bus->CurrentSpeed);
    // The cut applies strictly above the cap, so a bus at exactly 30 km/h still has drive and
    // belongs in the other branch.
    if (w.bus->CurrentSpeed > 30.0f) {
      EXPECT_EQ(w.bus->MotorForce, 0.0f);
      sawCut = true;
    } else {
      EXPECT_GT(w.bus->MotorForce, 0.0f);
    }
  }
  // Without this flag a bus that never reached 30 km/h would pass, having met only the branch with
  // drive.
  EXPECT_TRUE(sawCut) << "the bus reached the cap";
  EXPECT_LT(top, 32.0f) << "and did not run away past it";
}

TEST(BusDrive, TopGearNeverShiftsUp) {
  BusWorldOptions options;
  // The second row starts at 5 km/h, so by 20 km/h the bus is far above the last floor with no
  // further row to go to. Index 1 is that second row.
  options.catalogue.buses[0].Gears = {{1, 0, 4000}, {2, 5, 3500}};
  BusWorld w(options);
  w.settle();
  w.gamePlay->drive().Accelerate = true;
  w.run(8.0);
  EXPECT_GT(w.bus->CurrentSpeed, 20.0f);
  EXPECT_EQ(w.bus->gearNumber, 1);
}

TEST(BusDrive, FailPanelFreezesTheSpeedStepButNotThePedals) {
  BusWorld w;
  w.settle();
  w.gamePlay->drive().Accelerate = true;
  w.run(3.0);
  // Showing the panel stops the step that refreshes CurrentSpeed and the read-out, so both keep
  // the values captured next.
  w.failPanel->setActive(true);
  const float frozen = w.bus->CurrentSpeed;
  const std::string text = w.gamePlay->drive().speedval->text;
  w.run(1.0);
  EXPECT_EQ(w.bus->CurrentSpeed, frozen);
  EXPECT_EQ(w.gamePlay->drive().speedval->text, text);
  // The frozen value is divided by 3.6 to compare it with the body's m/s: 18 km/h frozen means the
  // body must now be above 5 m/s. World z serves as forward because the bus has not steered.
  EXPECT_GT(w.parts.body->velocity().z, frozen / 3.6f) << "the pedal step still drives";
}

TEST(BusDrive, VisibleWheelsFollowThePhysicsWheels) {
  BusWorld w;
  w.settle();
  w.gamePlay->drive().Accelerate = true;
  w.run(1.0);
  platform::Vec3 p;
  platform::Quat q;
  w.parts.backLeft->getWorldPose(p, q);
  // Entry 3 of the visible wheels pairs with the back left collider. The pose call also fills a
  // rotation, but only the position is compared.
  EXPECT_LT(platform::math::distance(p, w.visible[3]->transform().position()), 0.2f);
}

}  // namespace
