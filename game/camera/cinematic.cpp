/*
 * Runs the opening shot as a chain of named delayed calls: start() schedules firstShotOver(),
 * which goes on to cam2Action() or straight to end(). Each frame update() tries to place the first
 * camera until the bus is found, and looks for a skip. Timed or skipped, the shot finishes in
 * end(), where playing_ lets the closing steps run once.
 */
#include "game/camera/cinematic.h"

#include "game/camera/follow_cam.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"

namespace {
constexpr const char* kPlayerTag = "PlayerFollow";

void show(const platform::ObjectHandle& h, bool on) {
  if (auto* o = h.get()) o->setActive(on);
}

// A touch counts only in its Began phase, so a finger already resting on the screen does not end
// the shot.
bool playerAskedToSkip(const platform::Input& input) {
  if (!input.keysDown().empty() || !input.gamepadButtonsDown().empty()) return true;
  for (const platform::Touch& t : input.touches()) {
    if (t.phase == platform::TouchPhase::Began) return true;
  }
  return false;
}
}  // namespace

Cinematic* Cinematic::instance = nullptr;

void Cinematic::awake() {
  instance = this;
}

void Cinematic::onDestroy() {
  // A newer Cinematic may have registered since; its pointer must survive this one's destruction.
  if (instance == this) instance = nullptr;
}

void Cinematic::start() {
  playing_ = true;
  show(UI, false);
  show(cam, true);
  invoke(kEndCall, duration_s, [this] { firstShotOver(); });
}

void Cinematic::update() {
  if (!playing_) return;
  if (!placed_) {
    // The bus is made by the level set-up; the shot begins where it first finds it.
    platform::GameObject* bus = scene().findWithTag(kPlayerTag);
    platform::GameObject* c = cam.get();
    if (bus && c) {
      const platform::Transform& bt = bus->transform();
      c->transform().setPosition(bt.transformPoint(startOffset));
      c->transform().lookAt(bt.position());
      placed_ = true;
      if (platform::GameObject* c2 = cam2.get()) {
        if (auto* follow = c2->getComponent<FollowCam>(); follow && !follow->objectToFollow.get())
          follow->objectToFollow = bus->handle();
      }
    }
  }
  if (time().timeScale() <= 0) return;
  if (auto* input = engine().module<platform::Input>(); input && playerAskedToSkip(*input)) skip();
}

void Cinematic::skip() {
  if (!playing_) return;
  end();
}

void Cinematic::firstShotOver() {
  show(cam, false);
  if (cam2.get()) {
    cam2Action();
  } else {
    end();
  }
}

void Cinematic::cam2Action() {
  platform::GameObject* c2 = cam2.get();
  if (!c2) return;
  // The second camera takes over where the first one is, so the cut is a continuation.
  if (const platform::GameObject* c = cam.get(); c && placed_) {
    c2->transform().setPosition(c->transform().position());
    c2->transform().setRotation(c->transform().rotation());
  }
  playing_ = true;
  a = false;
  show(cam2, true);
  invoke(kSettledCall, cam2Hold_s, [this] { a = true; });
  // Both delays count from now: with a hold of 5 s, `a` is set at 5 s and the shot ends at 10 s.
  invoke(kEndSecondCall, 2 * cam2Hold_s, [this] { end(); });
}

void Cinematic::end() {
  if (!playing_) return;
  playing_ = false;
  // After a skip, a pending kEndCall would still run firstShotOver(), which could show the second
  // camera and set playing_ again.
  cancelInvoke(kEndCall);
  cancelInvoke(kSettledCall);
  cancelInvoke(kEndSecondCall);
  show(cam, false);
  show(cam2, false);
  show(UI, true);
}
