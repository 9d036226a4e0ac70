/*
 * Wires the canvas buttons to the scene's operations by child position and drives scene loads from
 * a coroutine. awake has to find GamePlayCanvas first, since both wireButtons and the loading
 * look-ups start from it. Restart and Next go through a delayed reload while MainMenu loads
 * directly; all three end in loadingDisplay, which polls the shared load handle.
 */
#include "game/modes/endless.h"

#include "game/state/pref_keys.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

Endless* Endless::instance = nullptr;

namespace {

constexpr int kStartupScene = 0;

// Gives null for a null parent as well as for a missing child, so look-ups can be chained and
// checked once at the end.
platform::GameObject* childAt(platform::GameObject* parent, int index) {
  if (!parent) return nullptr;
  platform::Transform* t = parent->transform().child(index);
  return t ? &t->gameObject() : nullptr;
}

void setShown(const platform::ObjectHandle& h, bool on) {
  if (platform::GameObject* o = h.get()) o->setActive(on);
}

}  // namespace

// The bar is scaled to kReadyProgress but the text shows the raw progress: at 0.5 the bar is about
// 0.56 full and the text reads 50%. From 0.9 on the text jumps to 100%.
Endless::LoadingView Endless::loadingView(float progress) {
  LoadingView v;
  v.fill = progress / kReadyProgress;
  if (progress < kReadyProgress) {
    v.text = std::to_string(static_cast<int>(progress * 100)) + "%";
  } else {
    v.text = "100%";
    v.activate = true;
  }
  return v;
}

void Endless::awake() {
  instance = this;
  engine().time().setTimeScale(1);
  // Keeping the screen awake has no platform call on the desktop; nothing to do here.
  if (platform::GameObject* c = scene().findWithTag("Player")) ControlCanvas = c->handle();
  if (platform::GameObject* c = scene().findWithTag("UI")) GamePlayCanvas = c->handle();
  wireButtons();
  platform::GameObject* loading = childAt(GamePlayCanvas.get(), kLoadingChild);
  if (!loading) return;
  Loading = loading->handle();
  if (platform::GameObject* bar = childAt(loading, kLoadingBarChild)) {
    LoadingBar = bar->getComponent<platform::Image>();
  }
  if (platform::GameObject* text = childAt(loading, kLoadingTextChild)) {
    LoadingBarTex = text->getComponent<platform::Text>();
  }
}

void Endless::onDestroy() {
  // Another Endless may have taken instance by now; clearing it only when it is this one keeps the
  // other reachable.
  if (instance == this) instance = nullptr;
}

void Endless::wireButtons() {
  using Op = void (Endless::*)();
  struct Panel {
    int child;
    std::vector<Op> ops;
  };
  const Panel panels[] = {
      {0, {&Endless::Resume, &Endless::Restart, &Endless::MainMenu}},
      {1, {&Endless::Restart, &Endless::MainMenu}},
      {2, {&Endless::Next, &Endless::Restart, &Endless::MainMenu}},
  };
  // The listeners hold this Ref instead of a bare pointer, so a click can find that the component
  // is gone and do nothing.
  platform::Ref<Endless> self(this);
  for (const Panel& p : panels) {
    platform::GameObject* panel = childAt(GamePlayCanvas.get(), p.child);
    if (!panel) return;
    for (std::size_t i = 0; i < p.ops.size(); ++i) {
      platform::GameObject* b = childAt(panel, static_cast<int>(i) + 1);
      auto* button = b ? b->getComponent<platform::Button>() : nullptr;
      if (!button) return;
      button->onClick.addListener([self, op = p.ops[i]] {
        if (Endless* e = self.get()) (e->*op)();
      });
      ++wired_;
    }
  }
}

void Endless::Pause() {
  if (auto* audio = engine().module<platform::AudioSystem>()) audio->setPaused(true);
  setShown(ControlCanvas, false);
  engine().time().setTimeScale(0);
}

void Endless::Resume() {
  const bool sound = getPref(pref::kSoundEnabled) != 0;
  // The audio follows the sound setting here: with sound off it stays paused after the game
  // resumes.
  if (auto* audio = engine().module<platform::AudioSystem>()) audio->setPaused(!sound);
  engine().time().setTimeScale(1);
  invoke(kShowControlsCall, kButtonDelay_s, [this] { setShown(ControlCanvas, true); });
}

void Endless::Restart() {
  engine().time().setTimeScale(1);
  setShown(Loading, true);
  invoke(kReloadCall, kButtonDelay_s, [this] { reload(); });
}

void Endless::Next() {
  invoke(kReloadCall, kButtonDelay_s, [this] { reload(); });
}

void Endless::MainMenu() {
  engine().time().setTimeScale(1);
  setShown(Loading, true);
  load = engine().scenes().loadAsync(kStartupScene);
  // Holds the loaded scene back until loadingDisplay lets it in; otherwise it could replace this
  // one before the bar was ever drawn.
  if (load) load->allowSceneActivation = false;
  startSequence(loadingDisplay());
}

void Endless::reload() {
  load = engine().scenes().loadAsync(scene().buildIndex());
  if (load) load->allowSceneActivation = false;
  startSequence(loadingDisplay());
}

platform::Sequence Endless::loadingDisplay() {
  co_await platform::WaitSeconds{kLoadingDelay_s};
  // A load that could not be started leaves the handle null, and the display ends here without
  // drawing anything.
  while (load && !load->isDone()) {
    const LoadingView v = loadingView(load->progress());
    if (auto* bar = LoadingBar.get()) bar->fillAmount = v.fill;
    if (auto* text = LoadingBarTex.get()) text->text = v.text;
    // Permission is given on the pass that writes 100%; the loop then keeps running until the load
    // reports that it is done.
    if (v.activate) load->allowSceneActivation = true;
    co_await platform::WaitFrames{1};
  }
}
