#pragma once
// When to brake for a bus bay that grades the stop where the bus first falls below a pace
// (the gate). The bus is to be above the gate until its centre reaches the bay's centre and
// below it right there. Braking as late as the brake allows does that whatever pace the bus
// arrives at: brake whenever the distance the brake needs to take it under the gate has come
// down to the distance left, coast otherwise. Assuming a little less deceleration than the
// brake gives errs on the early side, and the next frames let go until the two agree again.
// Once under the gate close to the centre (the bay has taken the stop, or nothing holds the
// bus there), it comes to rest.

namespace autopilot {

struct BayBrake {
  float decel_mps2 = 3.6f;  // assumed full-brake deceleration at bay pace
  float lag_s = 0.03f;      // from the pedal press to the brake biting (a frame and a step)
  float aimShort_m = 0.1f;  // fall under the gate this far before the centre
  float coast_m = 1.0f;     // coast this much before the brake point, so the motor is off
};

enum class BayPedal { Drive, Coast, Brake };

// Metres travelled from v_ms until below gate_ms under the full brake (0 once below it).
float distanceToFallBelow(float v_ms, float gate_ms, const BayBrake& b);

// The pedal for a bus toStop_m short of the bay centre (negative once past it) at v_ms.
BayPedal bayPedal(float toStop_m, float v_ms, float gate_ms, const BayBrake& b);

}  // namespace autopilot
