// The bus's own sound handling: transmission whine, engine pitch, idle, brake hiss, and the
// speed-dependent steering rate that runs with the engine.

#include <gtest/gtest.h>
#include "game/play/drive_controls.h"

#include <cmath>

#include "bus_fixture.h"

using bus_test::BusWorld;

namespace {

// A forward body speed (m/s) that the speed step reads as exactly kmh km/h.
float exactSpeed(BusWorld& w, float kmh) {
  // Dividing by 3.6 and multiplying back can miss by a rounding step, so the search starts here
  // and moves to neighbouring floats until the product is exactly kmh.
  float v = kmh / 3.6f;
  for (int i = 0; i < 64; ++i) {
    w.parts.body->setVelocity({0, 0, v});
    // Has to round as the speed step does; otherwise a match here would not be a match in
    // CurrentSpeed.
    const float read = std::fabs(platform::math::magnitude(w.parts.body->velocity()) * 3.6f);
    if (read == kmh) return v;
    // Moves by the smallest possible float step, up if the reading is too low and down if too
    // high.
    v = std::nextafter(v, read < kmh ? 1e9f : -1e9f);
  }
  ADD_FAILURE() << "no body speed reads as exactly " << kmh << " km/h";
  return v;
}

// Close enough for speeds that lie away from a threshold; use exactSpeed where the comparison
// itself is being tested.
void setSpeed(BusWorld& w, float kmh) {
  w.parts.body->setVelocity({0, 0, kmh / 3.6f});
}

TEST(TransmissionWhine, AtExactlyTwentyItNeitherStartsNorStops) {
  BusWorld w;
  w.settle();
  ASSERT_FALSE(w.transmission->isPlaying());

  exactSpeed(w, 20);
  w.bus->CalculateSpeed();
  // The test stops here if the reading is not exactly 20, since the checks after it would then be
  // on one side of the threshold.
  ASSERT_EQ(w.bus->CurrentSpeed, 20.0f);
  EXPECT_FALSE(w.transmission->isPlaying()) << "stopped stays stopped";
  // The pitch follows speed even while the sound is stopped: 1 + 0.32 = 1.32.
  EXPECT_FLOAT_EQ(w.transmission->pitch(), 1 + 0.016f * 20);

  setSpeed(w, 20.5f);
  w.bus->CalculateSpeed();
  EXPECT_TRUE(w.transmission->isPlaying()) << "above 20 it starts";

  exactSpeed(w, 20);
  w.bus->CalculateSpeed();
  EXPECT_TRUE(w.transmission->isPlaying()) << "playing stays playing";

  setSpeed(w, 19.5f);
  w.bus->CalculateSpeed();
  EXPECT_FALSE(w.transmission->isPlaying()) << "below 20 it stops";
  EXPECT_NEAR(w.transmission->pitch(), 1 + 0.016f * 19.5f, 1e-4f);
}

TEST(EngineSound, PitchFollowsTheGearCurveWhileAccelerating) {
  BusWorld w;
  w.settle();
  // engineStart is shared by all buses and outlives a test, so tests that depend on it set it
  // themselves.
  GlobalValues::engineStart = true;
  w.gamePlay->drive().Accelerate = true;
  setSpeed(w, 10);
  // CalculateSpeed is called directly, with no new frame, so it works with the time of the last
  // frame that settle ran.
  const float dt = w.engine.time().deltaTime();
  w.bus->CalculateSpeed();
  ASSERT_EQ(w.bus->gearNumber, 0);
  // Gear 1: 1 + 0.06 x speed, blended from 0 by frame time x 0.1.
  const float target = 1 + 0.06f * w.bus->CurrentSpeed;
  // At 10 km/h the target is 1.6, and a frame of 1/60 s would move the pitch to only about 0.0027.
  EXPECT_NEAR(w.bus->enginePitch(), target * dt * 0.1f, 1e-5f);
  EXPECT_NEAR(w.engineSound->pitch(), w.bus->enginePitch(), 1e-5f);
}

TEST(EngineSound, NeutralRevsAndReleasingFallsBackTowardsIdle) {
  BusWorld w;
  w.settle();
  GlobalValues::engineStart = true;
  w.gamePlay->drive().Accelerate = true;
  w.gamePlay->drive().neutralCheck = true;
  setSpeed(w, 0);
  w.bus->CalculateSpeed();
  EXPECT_FLOAT_EQ(w.bus->enginePitch(), 1.0f) << "revving in neutral starts at 1";
  // Repeated steps with no speed change let the revs climb until the upper limit holds them.
  for (int i = 0; i < 200; ++i) w.bus->CalculateSpeed();
  EXPECT_FLOAT_EQ(w.bus->enginePitch(), 2.5f) << "and is held at 2.5";
  w.gamePlay->drive().Accelerate = false;
  w.bus->CalculateSpeed();
  // A single step after release must leave the limit without dropping straight to the idle pitch.
  EXPECT_LT(w.bus->enginePitch(), 2.5f);
  EXPECT_GT(w.bus->enginePitch(), 1.0f);
}

TEST(EngineSound, IdleBelowThreeKmhRunningAbove) {
  BusWorld w;
  w.settle();
  GlobalValues::engineStart = true;
  // Started by hand, so that finding it stopped at 2 km/h is a real change.
  w.engineSound->play();
  setSpeed(w, 2);
  w.bus->CalculateSpeed();
  EXPECT_TRUE(w.engineOff->isPlaying());
  EXPECT_FALSE(w.engineSound->isPlaying());
  setSpeed(w, 10);
  w.bus->CalculateSpeed();
  EXPECT_FALSE(w.engineOff->isPlaying());
  EXPECT_TRUE(w.engineSound->isPlaying());
}

TEST(EngineSound, EngineOffLeavesPitchIdleAndSteeringRateAlone) {
  BusWorld w;
  w.settle();
  GlobalValues::engineStart = false;
  const float turn = w.bus->TurnForce;
  EXPECT_FLOAT_EQ(turn, 3.0f) << "scene 3 + the city bus's bonus 0";
  w.gamePlay->drive().Accelerate = true;
  // Fast enough to change the pitch, the idle sound and the steering rate if the engine were
  // running.
  setSpeed(w, 40);
  w.bus->CalculateSpeed();
  EXPECT_EQ(w.bus->enginePitch(), 0.0f);
  EXPECT_EQ(w.bus->TurnForce, turn);
  EXPECT_FALSE(w.engineOff->isPlaying());
}

TEST(SteeringRate, FallsWithSpeedByTwoAtTheCapNeverBelowHalf) {
  // The expected rate is maxTurn - 2 x speed / 70. For 3 at 40 km/h that is about 1.86, and for 1
  // at 70 km/h it would be -1, so the floor of 0.5 applies.
  struct Case {
    float maxTurn, kmh, expected;
  } cases[] = {{3, 0, 3}, {3, 40, 3 - 2 * 40.0f / 70}, {3, 70, 1}, {1, 70, 0.5f}};
  for (const Case& c : cases) {
    // MaxTurnForce is private: it is the scene value the bus took when created.
    BusWorld fresh;
    // Set before settle, because the bus copies TurnForce into its private maximum when it wakes.
    fresh.bus->TurnForce = c.maxTurn;
    fresh.settle();
    GlobalValues::engineStart = true;
    ASSERT_EQ(fresh.bus->maxTurnForce(), c.maxTurn);
    ASSERT_EQ(fresh.bus->MaxSpeed, 70) << "the city bus's cap";
    setSpeed(fresh, c.kmh);
    fresh.bus->CalculateSpeed();
    EXPECT_NEAR(fresh.bus->TurnForce, c.expected, 1e-3f) << c.maxTurn << " at " << c.kmh;
  }
}

TEST(BrakeHiss, OnWhileBrakingAtSpeedOffWithAirReleaseWhenSlow) {
  BusWorld w;
  w.settle();
  w.gamePlay->drive().Accelerate = true;
  // Builds up speed first, as the hiss depends on braking while moving.
  w.run(4.0);
  w.gamePlay->drive().Accelerate = false;
  w.gamePlay->drive().Brake = true;
  w.run(0.1);
  EXPECT_TRUE(w.bus->brakeSoundOn());
  // Long enough with the brake held for the bus to slow down, which switches the sound off
  // although the pedal is still pressed.
  w.run(6.0);
  EXPECT_FALSE(w.bus->brakeSoundOn());
}

}  // namespace
