/*
 * Turns the wheel by how far a touch sweeps around the centre, not by where it lands. pointerDown
 * notes the touch's direction, each pointerDrag adds the change since the last one, and update
 * unwinds the angle while the wheel is not held.
 */
#include "platform/ui/steering_wheel.h"

#include <cmath>

#include "platform/core/time.h"

namespace platform {

void SteeringWheel::setAngle(float degrees) {
  if (!std::isfinite(degrees)) degrees = 0;
  angle_ = math::clamp(degrees, -maxAngle, maxAngle);
}

void SteeringWheel::update() {
  if (held_) return;
  angle_ = math::moveTowards(angle_, 0, returnSpeed * time().deltaTime());
}

bool SteeringWheel::directionOf(const PointerEvent& e, float& degrees) const {
  Vec2 v = e.position - e.rect.center();
  float radius = 0.5f * std::min(e.rect.width, e.rect.height);
  // With a deadZone of 0.12, a wheel 200 units across ignores touches within 12 units of its
  // centre.
  if (glm::length(v) <= deadZone * radius) return false;
  // Screen y grows downwards, so atan2 grows clockwise: the same sense as a right turn.
  degrees = std::atan2(v.y, v.x) * math::kRad2Deg;
  return true;
}

void SteeringWheel::pointerDown(const PointerEvent& e) {
  if (!isInteractable()) return;
  Selectable::pointerDown(e);
  haveLast_ = directionOf(e, lastPointerAngle_);
}

void SteeringWheel::pointerDrag(const PointerEvent& e) {
  if (!held_) return;
  float a = 0;
  // Inside the dead zone the last direction is kept, so the next drag outside is measured from it.
  if (!directionOf(e, a)) return;
  // Adding up changes lets the wheel pass 180 degrees, which a single direction could not express.
  // Without an earlier direction this drag only sets the reference.
  if (haveLast_) setAngle(angle_ + math::deltaAngle(lastPointerAngle_, a));
  lastPointerAngle_ = a;
  haveLast_ = true;
}

}  // namespace platform
