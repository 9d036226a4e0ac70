/*
 * Turns four wheel objects by the frame's time step, signed by the path follower's current
 * waypoint, while the trigger callbacks halt and release follower and wheels through a shared
 * collider count and flag.
 */
#include "game/vehicle/wheel_rotation.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/path_follower.h"

namespace {
constexpr const char* kPlayerTag = "PlayerFollow";

void roll(const platform::ObjectHandle& wheel, float degrees) {
  if (platform::GameObject* w = wheel.get()) w->transform().rotate({degrees, 0, 0});
}
}  // namespace

void WheelRotation::start() {
  spline_ = gameObject().getComponent<platform::PathFollower>();
}

void WheelRotation::lateUpdate() {
  const platform::PathFollower* spline = spline_.get();
  if (!spline) return;
  // Stored before the early return, so point() stays current while the wheels are halted.
  point_ = spline->currentIndex();
  if (!wheelRotations_ || (point_ != 0 && point_ != 1)) return;
  const float sign = point_ == 1 ? -1.0f : 1.0f;
  const float dt = time().deltaTime();
  // A 1/60 s frame gives 360 / 60 = 6 degrees, negative from waypoint 1.
  roll(FL, sign * kRate_degps * dt);
  roll(FR, sign * kRate_degps * dt);
  roll(BL, sign * kRateBackLeft_degps * dt);
  roll(BR, sign * kRate_degps * dt);
}

void WheelRotation::onTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  // Tests the count before the increment, so just the step from 0 to 1 pauses.
  if (busCollidersInZone_++ > 0) return;
  if (platform::PathFollower* spline = spline_.get()) spline->pause();
  wheelRotations_ = false;
}

void WheelRotation::onTriggerExit(platform::Collider& other) {
  // An exit without a counted enter is dropped, keeping the count from going negative.
  if (!other.gameObject().compareTag(kPlayerTag) || busCollidersInZone_ == 0) return;
  if (--busCollidersInZone_ > 0) return;
  platform::log::info("qwerty");
  if (platform::PathFollower* spline = spline_.get()) spline->resume();
  wheelRotations_ = true;
}
