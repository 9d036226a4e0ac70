// Timing the brake for a bay that grades the stop where the bus first falls below its pace.
#include <gtest/gtest.h>

#include <cmath>

#include "game/autopilot/bay_brake.h"

using autopilot::BayBrake;
using autopilot::BayPedal;
using autopilot::bayPedal;
using autopilot::distanceToFallBelow;

namespace {
constexpr float kGate = 10 / 3.6f;  // the bay's pace, m/s
}

TEST(BayBrake, DistanceToFallBelowTheGate) {
  BayBrake b;
  b.decel_mps2 = 4;
  b.lag_s = 0.05f;
  // (v^2 - gate^2) / 2a while braking, plus what the lag rolls on.
  const float v = 16 / 3.6f;
  EXPECT_NEAR(distanceToFallBelow(v, kGate, b), v * 0.05f + (v * v - kGate * kGate) / 8, 1e-4f);
  EXPECT_EQ(distanceToFallBelow(kGate, kGate, b), 0);
  EXPECT_EQ(distanceToFallBelow(1, kGate, b), 0);
  // Faster needs more, and a weaker brake more still.
  EXPECT_GT(distanceToFallBelow(20 / 3.6f, kGate, b), distanceToFallBelow(v, kGate, b));
  BayBrake weak = b;
  weak.decel_mps2 = 2;
  EXPECT_GT(distanceToFallBelow(v, kGate, weak), distanceToFallBelow(v, kGate, b));
  // A zero or negative deceleration must not divide by zero or go backwards.
  weak.decel_mps2 = 0;
  EXPECT_TRUE(std::isfinite(distanceToFallBelow(v, kGate, weak)));
  EXPECT_GT(distanceToFallBelow(v, kGate, weak), 0);
}

TEST(BayBrake, PedalOnTheWayIntoTheBay) {
  BayBrake b;
  b.decel_mps2 = 4;
  b.lag_s = 0.0f;
  b.aimShort_m = 0.1f;
  b.coast_m = 1.0f;
  // At 14.4 km/h (4 m/s) the brake needs (16 - 7.72) / 8 = 1.03 m to fall under 10 km/h.
  const float v = 4.0f;
  const struct Case {
    float toStop, v;
    BayPedal expected;
    const char* why;
  } cases[] = {
      {30.0f, v, BayPedal::Drive, "far out"},
      {2.5f, v, BayPedal::Drive, "more than the coast before the brake point"},
      {2.0f, v, BayPedal::Coast, "just before the brake point, motor off"},
      {1.2f, v, BayPedal::Coast, "the brake point not yet reached"},
      {1.1f, v, BayPedal::Brake, "brake point: 1.03 m plus the aim"},
      {0.5f, v, BayPedal::Brake, "late"},
      {0.05f, 3.0f, BayPedal::Brake, "inside the aim, even only just above the gate"},
      {-0.3f, 1.0f, BayPedal::Brake, "past the centre"},
      {0.5f, 2.0f, BayPedal::Brake, "already under the gate close to the centre: rest"},
      {8.0f, 2.0f, BayPedal::Drive, "under the gate far out: pick the pace up"},
      {0.6f, 3.0f, BayPedal::Coast, "just above the gate, a little short: roll on"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bayPedal(c.toStop, c.v, kGate, b), c.expected)
        << c.why << " (" << c.toStop << " m short at " << c.v << " m/s)";
  }
}

TEST(BayBrake, BrakingFromThePedalsPointFallsUnderTheGateOnTheAim) {
  // Play the pedal out against a brake that matches the assumption and against one 30% stronger:
  // either way the pace falls under the gate within a few centimetres short of the centre (the
  // stronger brake lets go and rolls on), never past it.
  for (float actual : {3.6f, 4.7f}) {
    for (float arrive_kmh : {12.0f, 15.0f, 19.0f}) {
      SCOPED_TRACE(testing::Message() << actual << " m/s2 from " << arrive_kmh << " km/h");
      BayBrake b;  // the defaults
      float x = -30, v = arrive_kmh / 3.6f;
      const float dt = 1.0f / 120;
      float pressed_s = 0;  // the brake bites b.lag_s after the pedal
      while (v > kGate && x < 5) {
        const BayPedal p = bayPedal(-x, v, kGate, b);
        pressed_s = p == BayPedal::Brake ? pressed_s + dt : 0;
        if (pressed_s > b.lag_s) v -= actual * dt;
        x += v * dt;
      }
      EXPECT_LT(x, 0.0f) << "fell under the gate past the centre";
      EXPECT_GT(x, -0.35f) << "fell under the gate too early";
    }
  }
}
