#include "game/autopilot/bay_brake.h"

#include <algorithm>

namespace autopilot {

float distanceToFallBelow(float v_ms, float gate_ms, const BayBrake& b) {
  if (v_ms <= gate_ms) return 0;
  const float decel = std::max(0.1f, b.decel_mps2);
  return v_ms * std::max(0.0f, b.lag_s) + (v_ms * v_ms - gate_ms * gate_ms) / (2 * decel);
}

BayPedal bayPedal(float toStop_m, float v_ms, float gate_ms, const BayBrake& b) {
  // Once past the aim point every metre counts: brake whatever the pace.
  const float left = toStop_m - b.aimShort_m;
  if (left <= 0) return BayPedal::Brake;
  if (v_ms > gate_ms) {
    const float need = distanceToFallBelow(v_ms, gate_ms, b);
    if (need >= left) return BayPedal::Brake;
    // Never with the motor on just before the brake point: braking does not lift it.
    return left <= need + b.coast_m ? BayPedal::Coast : BayPedal::Drive;
  }
  // Under the gate this close the bay has taken the stop where the bus is (or there is none to
  // take it): come to rest. Further out, pick the pace up again.
  return left <= b.coast_m ? BayPedal::Brake : BayPedal::Drive;
}

}  // namespace autopilot
