/*
 * lateUpdate() picks one of three jobs: the level-end shot when `check` is set, a blend between
 * views while timer is below transition_s, or after that just following the pinch in the raised
 * view. clicked() starts a new blend by zeroing timer. The view is held twice, as the stored
 * pref::kCam for the next awake() and as `pressed` for the per-frame code.
 */
#include "game/camera/new_cam_rot.h"

#include <algorithm>

#include "game/camera/garage_orbit.h"
#include "game/state/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/prefs/preferences.h"

NewCamRot* NewCamRot::ins = nullptr;

namespace {
constexpr double kEnableAfter_s = 1;
void show(const platform::ObjectHandle& h, bool on) {
  if (auto* o = h.get()) o->setActive(on);
}
}  // namespace

void NewCamRot::awake() {
  ins = this;
  auto& prefs = platform::Preferences::instance();
  if (!hasPref(prefs, pref::kCam)) setPref(prefs, pref::kCam, 1);
  pressed = getPref(prefs, pref::kCam) == 2;
}

void NewCamRot::onDestroy() {
  if (ins == this) ins = nullptr;
}

void NewCamRot::lateUpdate() {
  if (check) {
    levelEndShot();
    return;
  }
  // Comes before the settled test because zoom_ scales target1 both during the blend and after it.
  pinchRaisedView();
  if (timer >= transition_s) {
    // Settled: only a pinch of the raised view still moves the camera.
    if (platform::GameObject* c = cam.get(); c && pressed) {
      platform::Transform& t = c->transform();
      t.setLocalPosition(platform::math::lerp(t.localPosition(), target1 * zoom_, transformSpeed));
    }
    return;
  }
  if (auto* z = touchZoom.get()) {
    if (auto* pinch = z->getComponent<PinchZoom>(); pinch && pinch->enabled() != pressed)
      pinch->setEnabled(pressed);
  }
  platform::GameObject* c = cam.get();
  if (c) {
    platform::Transform& t = c->transform();
    const bool high = pressed;
    // With the default factor of 0.5 half the remaining gap goes each frame: 8 m, 4, 2, 1.
    t.setLocalPosition(
        platform::math::lerp(t.localPosition(), high ? target1 * zoom_ : target2, transformSpeed));
    t.setLocalRotation(platform::math::slerp(
        t.localRotation(), platform::math::euler(high ? pressedTilt_deg : chaseTilt_deg),
        rotSpeed));
  }
  if (pressed) {
    // The pivot is driven only until `en` is set, about a second into the raised view; going low
    // clears `en`, so the next raise places the pivot again.
    if (!en) {
      if (auto* p = pivot.get()) {
        p->transform().setLocalPosition(pressedPivot);
        p->transform().setLocalRotation(platform::math::slerp(
            p->transform().localRotation(), platform::math::euler(pressedTilt_deg), 2 * rotSpeed));
      }
      invoke(kEnable, kEnableAfter_s, [this] { en = true; });
    }
  } else {
    en = false;
  }
  timer += time().deltaTime();
}

void NewCamRot::pinchRaisedView() {
  if (!pressed || !stoper) return;
  const auto* z = touchZoom.get();
  const auto* pinch = z ? z->getComponent<PinchZoom>() : nullptr;
  if (!pinch || !pinch->enabled()) return;
  // Spreading by 50 units takes 50 * 0.004 = 0.2 off, so zoom 1 becomes 0.8 and target1 (0, 6, -5)
  // becomes (0, 4.8, -4).
  zoom_ = std::clamp(zoom_ - pinch->touchWhell * zoomPerUnit, zoomMin, std::max(zoomMin, zoomMax));
}

void NewCamRot::levelEndShot() {
  if (auto* c = cam.get(); c && c->activeSelf()) c->setActive(false);
  platform::GameObject* shot = MainCam.get();
  if (!shot) return;
  if (!shot->activeSelf()) shot->setActive(true);
  platform::Transform& t = shot->transform();
  // shotVelocity_ carries the motion from frame to frame; resetting it in mid-shot would make the
  // glide stall.
  t.setLocalPosition(platform::math::smoothDamp(t.localPosition(), shotPosition, shotVelocity_,
                                                transformSpeed, time().deltaTime()));
  t.setLocalRotation(
      platform::math::slerp(t.localRotation(), platform::math::euler(shotRotation_deg), rotSpeed));
}

void NewCamRot::clicked() {
  timer = 0;
  zoom_ = 1;
  auto& prefs = platform::Preferences::instance();
  setPref(prefs, pref::kCam, getPref(prefs, pref::kCam) == 1 ? 2 : 1);
  pressed = !pressed;
  // A hide call left from an earlier switch would cut the new hint short if the player flips views
  // again within hint_s.
  cancelInvoke(kHideHint);
  if (pressed) {
    show(Camrot, false);
  } else {
    show(Camrot, true);
    invoke(kHideHint, hint_s, [this] { show(Camrot, false); });
  }
}
