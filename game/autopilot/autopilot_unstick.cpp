// The autopilot held up: creeping on past what holds the bus, giving up on a creep that gets
// nowhere, and backing off to plan afresh, from a standing car, a kerb or the map's edge.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/autopilot/autopilot.h"
#include "game/play/drive_controls.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/time.h"

namespace autopilot {

namespace {
constexpr float kCreepHeadway_m = 4.0f;  // what a creep must gain to be getting anywhere
}  // namespace

bool Autopilot::backOffStep(const SimpleCarController& bus, DriveControls& drive) {
  if (backingOff_s_ <= 0) return false;
  // Backing away from what held it, the lock kept: the nose swings out of the corner it cut.
  backingOff_s_ -= time().deltaTime();
  drive.toggleBrake(false);
  drive.toggleAccelerate(bus.CurrentSpeed < backOffKmh);
  if (backingOff_s_ <= 0) path_ = {};  // plan afresh from where it ended up
  return true;
}

float Autopilot::creepPastHold(const SimpleCarController& bus, const DriveFrame& f, float& limit) {
  // Held up by something that does not move: never wait for good (a car waiting for the bus
  // would wait for ever), creep on at a pace where a touch is no crash.
  const bool standingThing = std::isfinite(f.ahead) ||
                             (traffic_.reaction != TrafficReaction::None && traffic_.carSpeed < 1);
  float hardCap = std::numeric_limits<float>::infinity();
  const bool held = bus.CurrentSpeed < 1.0f && limit < creepKmh;
  blocked_s_ = held && standingThing ? blocked_s_ + time().deltaTime() : 0.0f;
  // A creep shoves what holds the bus, and the bus with it when what holds it does not give:
  // over a kerb, and at the map's edge off the world. With no ground just ahead of the nose, back
  // off and plan afresh instead.
  bool groundAhead = true;
  if (blocked_s_ > unblockAfter_s || creep_s_ > 0) groundAhead = groundBeyondNose(f);
  // Creeping that gets nowhere only grinds the bus into what holds it (a car shoved broadside
  // against its nose and pushing back at full torque, or shoved along the street at a walking
  // pace, or one that can go nowhere itself): held and creeping by turns for creepFutileAfter_s
  // without getting kCreepHeadway_m on, back off and plan afresh, which also frees a car wedged
  // against the bus.
  if (standingThing) {
    if (glm::distance(f.pos, creepFrom_) > kCreepHeadway_m) {
      creepFrom_ = f.pos;
      creepFor_s_ = 0;
    }
    creepFor_s_ += time().deltaTime();
  } else {
    creepFrom_ = f.pos;
    creepFor_s_ = 0;
  }
  const bool futile = creepFor_s_ > creepFutileAfter_s;
  // Once creeping, keep at it a little: the first metre off a standstill is below the pace that
  // counts as held, and stopping again at once would never push anything aside.
  if (blocked_s_ > unblockAfter_s) {
    if (groundAhead && !futile) {
      creep_s_ = creepHold_s;
    } else if (!f.nearStop) {
      blocked_s_ = 0;
      creep_s_ = 0;
      creepFor_s_ = 0;
      backingOff_s_ = backOff_s;
    }
  }
  if (creep_s_ > 0 && standingThing && groundAhead &&
      !(std::isfinite(f.toStop) && f.toStop <= stopBrake_m)) {
    creep_s_ -= time().deltaTime();
    limit = std::max(limit, creepKmh);
    hardCap = touchKmh;
  } else {
    creep_s_ = 0;
  }
  return hardCap;
}

void Autopilot::backOffIfWedged(const SimpleCarController& bus, bool accelerate, float limit) {
  // Pushing on and going nowhere with nothing of the traffic in the way: wedged against the
  // street's furniture (a corner cut after being pushed off the line). Back off and try again.
  const bool wedged = accelerate && bus.CurrentSpeed < 0.5f && limit > creepKmh &&
                      traffic_.reaction == TrafficReaction::None;
  wedged_s_ = wedged ? wedged_s_ + time().deltaTime() : 0.0f;
  if (wedged_s_ > backOffAfter_s) {
    wedged_s_ = 0;
    backingOff_s_ = backOff_s;
  }
}

}  // namespace autopilot
