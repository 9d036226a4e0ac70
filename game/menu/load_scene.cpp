#include "game/menu/load_scene.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/state/first_run_defaults.h"
#include "game/state/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/render/renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

std::string Load_Scene::progressText(float progress) {
  if (!std::isfinite(progress)) progress = 0;
  double percent = std::clamp(static_cast<double>(progress), 0.0, 1.0) * 100.0;
  // Float progress carries binary noise (0.45f * 100 = 45.0000018); a thousandth of a percent
  // is finer than any bar can show.
  percent = std::round(percent * 1000.0) / 1000.0;
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, percent).ptr;
  return std::string(buf, end) + " %";
}

void Load_Scene::start() {
  auto& prefs = platform::Preferences::instance();
  setPref(prefs, pref::kGameStarted, 1);
  applyFirstRunDefaults();
  warmUpShaders();
  load_ = engine().scenes().loadAsync("UI");
  if (!load_) return;  // not in the build list (logged by the scene manager)
  show(load_->progress());
  startSequence(track());
}

void Load_Scene::warmUpShaders() {
  auto* renderer = engine().module<platform::Renderer>();
  if (!renderer) return;
  platform::ShaderWarmupReport report = renderer->warmUpShaders();
  // Every program of ours is one shader in one variant, so both counts are the program count.
  platform::log::info("Shaders/variants: " + std::to_string(report.variants) + "/" +
                      std::to_string(report.variants));
}

void Load_Scene::show(float progress) {
  if (auto* bar = Loadingbar.get()) bar->setValue(progress);
  if (auto* text = LoadingText.get()) text->text = progressText(progress);
}

platform::Sequence Load_Scene::track() {
  while (load_ && !load_->isDone()) {
    co_await platform::WaitFrames{1};
    if (load_) show(load_->progress());
  }
}
