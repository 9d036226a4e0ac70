// The menu scene: building it (what a load of "UI" costs the frame it activates in) and one
// headless frame of the main menu with its showroom turning.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/state/first_run_defaults.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "scenes/menu/menu_scene.h"

namespace {

struct MenuEngine {
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  platform::Engine engine;
  MenuEngine() {
    platform::log::setPrintLevel(platform::LogLevel::Warning);
    writeFirstRunDefaults(store);
    engine.addModule(std::make_unique<platform::Input>());
    engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    engine.addModule(
        std::make_unique<platform::UiSystem>(engine, platform::UiConfig{.headless = true}));
    engine.scenes().add("Startup", [](platform::SceneBuild&) {});
    engine.scenes().add("UI", [](platform::SceneBuild& b) { scenes::menu::buildMenuScene(b); });
  }
  ~MenuEngine() { engine.shutdown(); }
};

void BM_BuildMenuScene(benchmark::State& state) {
  MenuEngine m;
  for (auto _ : state) {
    m.engine.scenes().load("UI");
    m.engine.frame(1.0 / 60);  // built and switched at the end of this frame
    m.engine.frame(1.0 / 60);  // its components wake and start
  }
}
BENCHMARK(BM_BuildMenuScene)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  MenuEngine m;
  m.engine.scenes().load("UI");
  for (int i = 0; i < 3; ++i) m.engine.frame(1.0 / 60);
  for (auto _ : state) m.engine.frame(1.0 / 60);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
