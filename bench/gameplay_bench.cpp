// One frame of the gameplay scene with the bus driving (the autopilot at the wheel): logic and
// physics, no rendering. Reported as time per frame and as simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_GameplayFrame(benchmark::State& state) {
  platform::log::setPrintLevel(platform::LogLevel::Error);
  platform::Preferences prefs;
  platform::Preferences::Scope scope(prefs);
  platform::Engine engine;
  engine.addModule(std::make_unique<platform::Input>());
  engine.addModule(std::make_unique<platform::PhysicsWorld>());
  engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
  platform::UiConfig ui;
  ui.headless = true;
  engine.addModule(std::make_unique<platform::UiSystem>(engine, ui));

  scenes::RunSetup setup;
  setup.mode = "free";
  setup.autopilot = true;
  scenes::registerBuildList(engine, setup);
  scenes::startFirstScene(engine);
  for (int i = 0; i < 300; ++i) engine.frame(kFrame);  // load, settle, get going

  for (auto _ : state) engine.frame(kFrame);
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
  engine.shutdown();
}

}  // namespace

BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
