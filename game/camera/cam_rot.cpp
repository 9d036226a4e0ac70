/*
 * Orbits a camera round a target, steered by swipes, pinches and the mouse wheel. update runs
 * first: it notices when the view comes on and lets readTouches change the drift speed x1 and the
 * pitch y_. lateUpdate then applies the drift to the yaw x_, settles the distance and calls place,
 * which sets the transform. The two share wasActive_, so lateUpdate relies on update having run in
 * the same frame.
 */
#include "game/camera/cam_rot.h"

#include <algorithm>
#include <cmath>

#include "game/camera/camera_wall_guard.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace m = platform::math;

namespace {

constexpr float kSwipeScale = 90;  // reference units of swipe per degree of drift speed
constexpr float kSwipeRate = 10;
constexpr float kPitchRate = 40;
constexpr float kMaxSwipe = 5;
constexpr float kSwipeFade = 2;
constexpr float kDrift = 0.2f;
constexpr float kDriftRate = 40;
constexpr float kPinchScale = 0.5f;
constexpr float kPinchRate = 10;
constexpr float kTouchAreaTop = 0.8f;  // the upper 80 % of the screen steers the view

// Into -180..180, so a pitch read from a rotation (0..360) clamps the right way.
float signedAngle(float a) {
  // 350 becomes -10 and -190 becomes 170.
  a = std::fmod(a, 360.0f);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

}  // namespace

// Positive when the fingers part, in the units of the touch positions: 100 apart before and 120
// now gives 20. The earlier spread is rebuilt from the deltas, so no state is kept between frames.
float CamRot::pinchAmount(const std::vector<platform::Touch>& touches) {
  if (touches.size() < 2) return 0;
  const platform::Touch& a = touches[0];
  const platform::Touch& b = touches[1];
  const float now = glm::length(a.position - b.position);
  const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
  return now - before;
}

bool CamRot::active() const {
  const platform::Camera* cam = gameObject().getComponent<platform::Camera>();
  // An object without a camera counts as active.
  return cam ? cam->enabled() && gameObject().activeInHierarchy() : true;
}

void CamRot::fitTouchArea() {
  if (auto* input = engine().module<platform::Input>()) {
    // Pixels become the units the touches are compared in; the floor avoids dividing by zero.
    const platform::Vec2 screen = input->windowSizePx() / std::max(input->pixelsPerUnit(), 1e-3f);
    TouchArea = {0, 0, screen.x, kTouchAreaTop * screen.y};
  } else {
    TouchArea = {0, 0, 1280, kTouchAreaTop * 800};
  }
}

void CamRot::start() {
  fitTouchArea();
  const platform::Vec3 e = m::eulerAngles(transform().rotation());
  x_ = e.y;
  // A rotation reads its pitch as 0..360; a view tilted up 10 degrees is -10, not 350 (the
  // 180-degree fold of the pitch clamp would have thrown it to the top limit).
  y_ = signedAngle(e.x);
  distanceCurrent_ = distanceInitial;
  placed_ = distanceCurrent_;
}

void CamRot::readTouches() {
  auto* input = engine().module<platform::Input>();
  if (!input) return;
  const float dt = time().deltaTime();
  fitTouchArea();  // a desktop window may have been resized
  const auto& touches = input->touches();
  const bool blocked = touchBlocked && touchBlocked();
  // The empty test must come before touches[0] is read. Only the first finger steers.
  if (touches.empty() || blocked || !TouchArea.contains(touches[0].position)) {
    move = false;
  } else {
    const platform::Touch& t = touches[0];
    switch (t.phase) {
      case platform::TouchPhase::Began:
        startPos = t.position;
        move = false;
        break;
      case platform::TouchPhase::Moved: {
        move = true;
        const float dx = t.position.x - startPos.x;
        // startPos stays where the finger landed, so each Moved frame adds the whole offset again:
        // 90 units at a 0.02 s frame adds 90 / 90 * 0.2 = 0.2 to x1.
        x1 = m::lerp(x1, x1 + dx / kSwipeScale, dt * kSwipeRate);
        right = dx >= 0;
        left = dx < 0;
        // Screen y grows downwards here; a swipe up tilts the view down onto the target.
        const float dy = startPos.y - t.position.y;
        // Same scheme as the yaw, but it moves the angle itself rather than a speed, so the pitch
        // stops with the finger.
        y_ = m::lerp(y_, y_ - dy / kSwipeScale, dt * kPitchRate);
        upperRight = dy >= 0;
        upperLeft = dy < 0;
        break;
      }
      case platform::TouchPhase::Stationary:
      case platform::TouchPhase::Ended:
        move = false;
        break;
    }
  }
  x1 = m::clamp(x1, -kMaxSwipe, kMaxSwipe);
}

void CamRot::update() {
  const bool on = active();
  // Only the change from off to on resets the yaw; the pitch and the chosen distance carry over.
  if (on && !wasActive_) {
    // Each time the view comes on it starts from behind the target, at the swipe's rest.
    if (auto* t = target.get()) x_ = m::eulerAngles(t->transform().rotation()).y;
    x1 = 0;
    move = false;
    placed_ = distanceCurrent_;
  }
  wasActive_ = on;
  if (on) readTouches();
}

void CamRot::lateUpdate() {
  if (!wasActive_) return;
  const float dt = time().deltaTime();
  // With no swipe in progress the extra speed dies away, leaving just the constant drift.
  if (!move) x1 = m::lerp(x1, 0, dt * kSwipeFade);
  platform::GameObject* t = target.get();
  if (!t) return;
  // The view keeps turning the way of the last swipe. At rest that is 0.2 * 40 = 8 degrees per
  // second; a full swipe to the right gives (0.2 + 5) * 40 = 208.
  x_ = right ? m::lerp(x_, x_ + kDrift + x1, dt * kDriftRate)
             : m::lerp(x_, x_ - kDrift + x1, dt * kDriftRate);
  if (auto* input = engine().module<platform::Input>()) {
    distanceCurrent_ -= input->mouseWheel().y * scrollSpeed;
    const auto& touches = input->touches();
    if (touches.size() >= 2 && !(touchBlocked && touchBlocked())) {
      // Parting the fingers makes pinchAmount positive and so brings the camera nearer.
      distanceCurrent_ = m::lerp(
          distanceCurrent_, distanceCurrent_ - kPinchScale * pinchAmount(touches), dt * kPinchRate);
    }
  }
  // Raising the upper bound to at least the lower one keeps the clamp valid if the scene's limits
  // are crossed; the pitch limits get the same treatment.
  distanceCurrent_ = m::clamp(distanceCurrent_, distanceMin, std::max(distanceMin, distanceMax));
  y_ = m::clamp(signedAngle(y_), float(yMinLimit), float(std::max(yMinLimit, yMaxLimit)));
  place();
}

// Needs a live target, which lateUpdate has checked.
void CamRot::place() {
  platform::GameObject* t = target.get();
  const platform::Quat rotation = m::euler(y_, x_, 0);
  const platform::Vec3 focus = t->transform().position() + targetOffset;
  const platform::Vec3 back = rotation * platform::Vec3(0, 0, -1);
  float wanted = distanceCurrent_;
  auto* physics = engine().module<platform::PhysicsWorld>();
  // A wallMask of 0 turns the wall test off, leaving the chosen distance.
  if (physics && wallMask != 0) {
    wanted = camera_walls::clearDistance(*physics, focus, back, distanceCurrent_, wallRadius_m,
                                         wallMargin_m, wallMinDistance_m, wallMask);
  }
  // placed_ is the distance in use and distanceCurrent_ the one asked for; keeping them apart
  // means a wall never overwrites the player's zoom.
  placed_ = camera_walls::settle(placed_, wanted, returnSpeed_mps, time().deltaTime());
  transform().setRotation(rotation);
  transform().setPosition(focus + back * placed_);
}
