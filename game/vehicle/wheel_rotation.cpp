#include "game/vehicle/wheel_rotation.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/path_follower.h"

namespace {
constexpr float kWheelRate_degps = 360;
constexpr float kBackLeftRate_degps = 350;
}  // namespace

void WheelRotation::start() {
  spline_ = gameObject().getComponent<platform::PathFollower>();
}

void WheelRotation::lateUpdate() {
  platform::PathFollower* spline = spline_.get();
  if (!spline) return;
  point_ = spline->currentIndex();
  if (!wheelRotations_ || (point_ != 0 && point_ != 1)) return;
  const float sign = point_ == 1 ? -1.0f : 1.0f;
  const float dt = time().deltaTime();
  const struct {
    const platform::ObjectHandle* wheel;
    float rate;
  } spins[4] = {{&fl, kWheelRate_degps},
                {&fr, kWheelRate_degps},
                {&bl, kBackLeftRate_degps},
                {&br, kWheelRate_degps}};
  for (const auto& spin : spins) {
    if (platform::GameObject* w = spin.wheel->get()) {
      w->transform().rotate({sign * spin.rate * dt, 0, 0});
    }
  }
}

void WheelRotation::onTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().compareTag("PlayerFollow")) return;
  if (platform::PathFollower* spline = spline_.get()) spline->pause();
  wheelRotations_ = false;
}

void WheelRotation::onTriggerExit(platform::Collider& other) {
  if (!other.gameObject().compareTag("PlayerFollow")) return;
  platform::log::info("qwerty");
  if (platform::PathFollower* spline = spline_.get()) spline->resume();
  wheelRotations_ = true;
}
