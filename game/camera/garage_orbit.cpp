/*
 * PinchZoom turns two fingers or the wheel into one number, touchWhell, which GarageOrbit reads
 * through touchZoom while that component is enabled. GarageOrbit::lateUpdate() gathers drag into
 * velocities, adds those to the angles, eases the distance and then places the pivot from angles
 * and distance. The velocities fade after they have been used, which gives the momentum.
 */
#include "game/camera/garage_orbit.h"

#include <algorithm>

#include "game/camera/cam_rot.h"
#include "game/camera/new_cam_rot.h"
#include "game/state/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace m = platform::math;

namespace {
constexpr float kDragX = 0.025f;  // degrees of spin per unit dragged
constexpr float kDragY = 0.015f;
constexpr float kZoom = 0.05f;  // metres per unit of pinch
constexpr float kZoomRate = 5;  // per second
}  // namespace

// ---- PinchZoom -------------------------------------------------------------------------------

void PinchZoom::update() {
  auto* input = engine().module<platform::Input>();
  if (!input) return;
  const bool twoFingers = input->touchCount() == 2;
  // Only the parking scene has a two-view camera; the showroom's pinch has none to tell.
  if (NewCamRot* views = NewCamRot::ins) views->stoper = twoFingers;
  if (!twoFingers) {
    touchWhell = input->mouseWheel().y * wheelScale;
    return;
  }
  if ((steeringHeld && steeringHeld()) || (accelerating && accelerating())) {
    touchWhell = 0;
    return;
  }
  touchWhell = CamRot::pinchAmount(input->touches());
}

void PinchZoom::onDisable() {
  // update() stops running once this is switched off, so the last pinch and the two-finger flag
  // would otherwise stay readable.
  touchWhell = 0;
  if (NewCamRot* views = NewCamRot::ins) views->stoper = false;
}

// ---- GarageOrbit -----------------------------------------------------------------------------

float GarageOrbit::clampAngle(float angle, float lo, float hi) {
  // Takes off one turn at most: 370 becomes 10 before the clamp. If hi is below lo, the result is
  // lo.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, lo, std::max(lo, hi));
}

void GarageOrbit::awake() {
  rotationYAxis_ = startYaw;
  rotationXAxis_ = startPitch;
  // Only the wanted distance is set here; the public `distance` eases to it from its own starting
  // value.
  tDistance_ = startDistance;
  if (!target.get()) {
    if (auto* o = scene().find("PlayerNew")) target = o->handle();
  }
}

bool GarageOrbit::dragAllowed(const platform::Vec2& startPosition) {
  if (touchDisabled && touchDisabled()) return false;
  auto* ui = engine().module<platform::UiSystem>();
  auto* input = engine().module<platform::Input>();
  if (!ui || !input) return true;
  // The layout of the last frame is gone by now; a drag begins rarely, so lay out again.
  ui->layout();
  return ui->raycast(startPosition * input->pixelsPerUnit()) == nullptr;
}

void GarageOrbit::lateUpdate() {
  if (!enorbit || !target.get()) return;
  const float dt = time().deltaTime();
  if (auto* input = engine().module<platform::Input>()) {
    if (input->touchCount() == 1) {
      const platform::Touch& t = input->touches()[0];
      if (t.phase == platform::TouchPhase::Began) {
        // Ownership is decided once, when the finger lands, so a drag begun on a widget stays
        // refused even after sliding off it.
        dragTouch_ = t.id;
        dragOwned_ = dragAllowed(t.position);
      } else if (t.id == dragTouch_ && dragOwned_ && t.phase == platform::TouchPhase::Moved &&
                 !(touchDisabled && touchDisabled())) {
        // Screen y grows downwards; dragging up tilts the view up, as a finger on glass would.
        velocityX_ += t.deltaPosition.x * kDragX;
        velocityY_ -= t.deltaPosition.y * kDragY;
      }
    } else {
      // After a pinch, the finger left on the glass has no new Began and so cannot swing the view.
      dragOwned_ = false;
    }
  }
  // Velocities are degrees per frame: a 40-unit sideways drag adds 40 * 0.025 = 1 degree to each
  // following frame's turn, until it fades.
  rotationYAxis_ += velocityX_;
  rotationXAxis_ = clampAngle(rotationXAxis_ - velocityY_, yMinLimit, yMaxLimit);

  float pinch = 0;
  if (auto* zoomObject = touchZoom.get()) {
    if (auto* zoom = zoomObject->getComponent<PinchZoom>(); zoom && zoom->enabled()) {
      pinch = zoom->touchWhell;
    }
  }
  // One wheel notch at the default scale reads 40, so the wanted distance drops by 40 * 0.05 = 2
  // m.
  tDistance_ =
      std::clamp(tDistance_ - kZoom * pinch, distanceMin, std::max(distanceMin, distanceMax));
  distance = m::lerp(distance, tDistance_, dt * kZoomRate);

  const platform::Quat rotation = m::euler(rotationXAxis_, rotationYAxis_, 0);
  transform().setLocalRotation(rotation);
  // Backing off along the rotated z axis keeps the parent's origin straight ahead at any angle.
  transform().setLocalPosition(rotation * platform::Vec3(0, 0, -distance));
  velocityX_ = m::lerp(velocityX_, 0, dt * smoothTime);
  velocityY_ = m::lerp(velocityY_, 0, dt * smoothTime);
}

void GarageOrbit::onDisable() {
  setPref(pref::kRotationYAxis, rotationYAxis_);
  setPref(pref::kRotationXAxis, rotationXAxis_);
  // The wanted distance is stored, not the eased one, so switching off in mid-zoom keeps the zoom
  // the player asked for.
  setPref(pref::kDistance, tDistance_);
}
