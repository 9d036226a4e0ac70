#include "game/camera/cinematic.h"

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
  if (instance == this) instance = nullptr;
}

void Cinematic::start() {
  playing_ = true;
  show(UI, false);
  show(cam, true);
  invoke(kEndCall, duration_s, [this] { end(); });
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
    }
  }
  if (time().timeScale() <= 0) return;
  if (auto* input = engine().module<platform::Input>(); input && playerAskedToSkip(*input)) skip();
}

void Cinematic::skip() {
  if (!playing_) return;
  cancelInvoke(kEndCall);
  end();
}

void Cinematic::end() {
  if (!playing_) return;
  playing_ = false;
  show(cam, false);
  show(UI, true);
}
