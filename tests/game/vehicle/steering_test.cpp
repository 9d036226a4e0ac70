// The three steering schemes and the body roll they ask for.

#include <gtest/gtest.h>
#include "game/play/drive_controls.h"

#include <ostream>
#include <vector>

#include "bus_fixture.h"

using bus_test::BusWorld;

namespace {

// The bus after it has woken, with the paddle rates set by the test (the bus's own bonuses
// are added at creation; the engine is off, so the speed step leaves TurnForce alone).
struct PaddleCase {
  const char* name;
  // One tick moves the input by turnForce / divisor, so 25 over 100 is 0.25 and 25 over 50 is 0.5.
  float turnForce;
  float divisor;
  std::vector<float> held;  // input after each tick with left held
};

// Prints the name in place of GoogleTest's default output for the struct.
void PrintTo(const PaddleCase& c, std::ostream* os) {
  *os << c.name;
}

class PaddleSteering : public ::testing::TestWithParam<PaddleCase> {};

TEST_P(PaddleSteering, HoldingLeftStepsTheInputAndStopsPastMinusOne) {
  const PaddleCase& c = GetParam();
  BusWorld w;
  w.settle();
  // sliderValue is shared by all buses, so the case sets it explicitly instead of relying on what
  // an earlier test left.
  GlobalValues::sliderValue = c.divisor;
  w.bus->TurnForce = c.turnForce;
  w.bus->m_horizontalInput = 0;
  w.gamePlay->drive().Left = true;
  // The steering method is called directly and no frames run in between, so one pass of the loop
  // is exactly one tick.
  for (std::size_t i = 0; i < c.held.size(); ++i) {
    w.bus->Steer_By_PaddleControl();
    EXPECT_NEAR(w.bus->m_horizontalInput, c.held[i], 1e-5f) << "tick " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, PaddleSteering,
    ::testing::Values(PaddleCase{"Divisor100", 25, 100, {-0.25f, -0.5f, -0.75f, -1, -1, -1}},
                      // The far end of the sensitivity slider steers twice as fast.
                      PaddleCase{"Divisor50", 25, 50, {-0.5f, -1, -1}},
                      PaddleCase{"Divisor150", 30, 150, {-0.2f, -0.4f, -0.6f, -0.8f, -1, -1}},
                      // The bound is tested before the step, so one step may pass -1.
                      PaddleCase{"Overshoot", 30, 100, {-0.3f, -0.6f, -0.9f, -1.2f, -1.2f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaddleSteeringRelease, ReturnsByBackToNormalTurnForceAndSnapsToZero) {
  BusWorld w;
  w.settle();
  w.bus->BackToNormalTurnForce = 30;
  w.bus->m_horizontalInput = -1;
  // A rate of 30 moves the input by 0.3 a tick. From -0.1 a full step would reach +0.2, so the
  // input is set to 0 and stays there instead of swinging about the centre.
  const float expected[] = {-0.7f, -0.4f, -0.1f, 0, 0};
  for (float e : expected) {
    w.bus->Steer_By_PaddleControl();
    EXPECT_NEAR(w.bus->m_horizontalInput, e, 1e-5f);
  }
  // The same from the other side: 0.5 goes to 0.2, and as 0.2 is less than one step it then goes
  // to exactly 0.
  w.bus->m_horizontalInput = 0.5f;
  w.bus->Steer_By_PaddleControl();
  EXPECT_NEAR(w.bus->m_horizontalInput, 0.2f, 1e-5f);
  w.bus->Steer_By_PaddleControl();
  EXPECT_EQ(w.bus->m_horizontalInput, 0.0f);
}

TEST(PaddleSteeringButtons, RightMirrorsLeftAndLeftWinsWhenBothAreHeld) {
  BusWorld w;
  w.settle();
  w.bus->TurnForce = 25;
  w.bus->m_horizontalInput = 0;
  w.gamePlay->drive().Right = true;
  w.bus->Steer_By_PaddleControl();
  EXPECT_NEAR(w.bus->m_horizontalInput, 0.25f, 1e-6f);
  // Right is still held. Left alone takes 0.25 off and gives 0; if right had won the input would
  // be 0.5, and if the two cancelled it would stay at 0.25.
  w.gamePlay->drive().Left = true;
  w.bus->Steer_By_PaddleControl();
  EXPECT_NEAR(w.bus->m_horizontalInput, 0.0f, 1e-6f);
}

TEST(PaddleSteeringButtons, ArrowKeysSteerAndTheFrontWheelsFollowTheInput) {
  BusWorld w;
  w.settle();
  w.bus->TurnForce = 25;
  // Goes through the input module and the drive tick, unlike the direct calls above, so it needs
  // frames to take effect.
  w.input->scriptKeyDown("Left");
  // Four steps of 0.25 reach full lock, which these frames must cover.
  w.run(0.1);
  EXPECT_NEAR(w.bus->m_horizontalInput, -1.0f, 1e-5f);
  // The wheel angle is the input times MaxSteerAngle, so full left gives the negative maximum on
  // both front wheels.
  EXPECT_NEAR(w.parts.frontLeft->steerAngle(), -w.bus->MaxSteerAngle, 1e-4f);
  EXPECT_NEAR(w.parts.frontRight->steerAngle(), -w.bus->MaxSteerAngle, 1e-4f);
  EXPECT_EQ(w.parts.backLeft->steerAngle(), 0.0f) << "the rear axle never steers";
}

TEST(BodyRoll, StartsOnlyAboveTenMetresPerSecondAndKeepsTheLastRollBelow) {
  BusWorld w;
  w.settle();
  w.gamePlay->drive().Left = true;
  w.bus->Steer_By_PaddleControl();
  EXPECT_EQ(w.bus->rollDirection(), 0) << "standing still: no roll";
  // Velocity is in metres a second here, so 12 is above the limit and 5, used next, is below it.
  w.parts.body->setVelocity({0, 0, 12});
  w.bus->Steer_By_PaddleControl();
  EXPECT_EQ(w.bus->rollDirection(), -1);
  w.parts.body->setVelocity({0, 0, 5});
  w.gamePlay->drive().Left = false;
  // Swapping buttons below the limit separates keeping the old roll from working out a new one,
  // which would give 1.
  w.gamePlay->drive().Right = true;
  w.bus->Steer_By_PaddleControl();
  EXPECT_EQ(w.bus->rollDirection(), -1) << "below 10 m/s the last roll stays";
  // Releasing both buttons resets the roll although the bus is still below the limit, so a lean
  // cannot outlast the steering that caused it.
  w.gamePlay->drive().Right = false;
  w.bus->Steer_By_PaddleControl();
  EXPECT_EQ(w.bus->rollDirection(), 0) << "releasing clears it";
}

TEST(BodyRoll, TheBodyLeansTowardsTheRollTarget) {
  BusWorld w;
  w.settle();
  w.bus->bodyTiltValue = 4;
  w.bus->tilttime = 0.25f;  // blend 1: the body reaches the target in one frame
  w.bus->TurnForce = 25;
  w.gamePlay->drive().Right = true;
  w.parts.body->setVelocity({0, 0, 12});
  w.bus->Steer_By_PaddleControl();
  ASSERT_EQ(w.bus->rollDirection(), 1);
  // Called directly, so no drive tick can change the roll between setting it and reading the lean.
  w.bus->lateUpdate();
  const platform::Vec3 e = w.body->transform().localEulerAngles();
  EXPECT_NEAR(e.z, 4.0f, 1e-3f);
  EXPECT_NEAR(e.x, 1.0f, 1e-3f) << "xValueTilt 3 x roll 1 / 3";
}

TEST(SteeringWheelScheme, WheelAngleOverFiveForty) {
  BusWorld w;
  w.settle();
  ASSERT_EQ(w.bus->steeringWheel.get(), w.steeringWheel) << "found on the first frame";
  struct Case {
    // The input is the angle divided by 540, so 270 gives 0.5, 54 gives 0.1 and a full -540 gives
    // -1.
    float angle, input;
  } cases[] = {{270, 0.5f}, {-540, -1}, {0, 0}, {54, 0.1f}};
  for (const Case& c : cases) {
    w.steeringWheel->setAngle(c.angle);
    w.bus->Steer_By_SteeringWheel();
    EXPECT_NEAR(w.bus->m_horizontalInput, c.input, 1e-6f) << c.angle;
    // The cab wheel turns by input x 180 degrees about its column.
    const platform::Quat expected = platform::math::euler(51.369f, 0, c.input * 180);
    // Compares orientations, not Euler angles, because one pose can have several sets of angles:
    // the -180 degrees of full left is the same pose as +180.
    EXPECT_LT(platform::math::angle(w.cabWheel->transform().localRotation(), expected), 0.01f)
        << c.angle;
  }
}

TEST(SteeringWheelScheme, ZeroAngleClearsTheRoll) {
  BusWorld w;
  w.settle();
  w.parts.body->setVelocity({0, 0, 12});
  w.steeringWheel->setAngle(100);
  w.bus->Steer_By_SteeringWheel();
  EXPECT_EQ(w.bus->rollDirection(), 1);
  // The speed is still 12 m/s, so it is the centred wheel that clears the roll, not the speed
  // limit.
  w.steeringWheel->setAngle(0);
  w.bus->Steer_By_SteeringWheel();
  EXPECT_EQ(w.bus->rollDirection(), 0);
}

TEST(TiltScheme, SidewaysAccelerationTimesThreeWithADeadZone) {
  BusWorld w;
  w.settle();
  struct Case {
    // 0.2 g times 3 gives 0.6. The product for 0.4 g is 1.2 and is held at 1, that for -0.5 g is
    // held at -1, and 0.004 g falls in the dead zone and gives exactly 0.
    float g, input;
  } cases[] = {{0.004f, 0}, {-0.004f, 0}, {0.2f, 0.6f}, {-0.2f, -0.6f},
               {0.4f, 1},   {0.9f, 1},    {-0.5f, -1}};
  for (const Case& c : cases) {
    w.input->setTilt(c.g);
    // The scripted tilt reaches the acceleration reading only when a frame runs.
    w.frames(1);
    // A leftover value shows that the scheme sets the input outright and does not step it as the
    // paddles do.
    w.bus->m_horizontalInput = 0.3f;  // overwritten, whatever it was
    w.bus->Steer_By_Tilt();
    EXPECT_NEAR(w.bus->m_horizontalInput, c.input, 1e-5f) << c.g;
  }
}

TEST(TiltScheme, TheDriveTickRunsTheSchemeOfAssignedControl) {
  BusWorld w;
  w.settle();
  w.gamePlay->drive().AssignedControl = SteerScheme::Tilt;
  w.input->setTilt(0.2f);
  // Nothing calls the tilt scheme by name here, so the 0.6 must come from the drive tick picking
  // it by AssignedControl.
  w.run(0.1);
  EXPECT_NEAR(w.bus->m_horizontalInput, 0.6f, 1e-5f);
  w.gamePlay->drive().AssignedControl = SteerScheme::Steering;
  w.steeringWheel->setAngle(270);
  // One direct tick is enough for the new scheme, and the same call passes the result on to the
  // front wheels: 270 / 540 = 0.5 of full lock.
  w.bus->AAUpdate();
  EXPECT_NEAR(w.bus->m_horizontalInput, 0.5f, 1e-5f);
  EXPECT_NEAR(w.parts.frontLeft->steerAngle(), 0.5f * w.bus->MaxSteerAngle, 1e-4f);
}

}  // namespace
