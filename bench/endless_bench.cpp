// Twenty minutes of the endless highway with the highway pilot at the wheel (logic and physics,
// no rendering): does a frame cost more after the road has come round a hundred and more times?
// Reported per frame for the first and the last minute of the drive, and their ratio (the goal
// is at most 1.2). Single minutes swing with the traffic near the bus, so the ratio is a rough
// check, not a precise one.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/modes/endless_distance.h"
#include "game/modes/highway_sections.h"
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
constexpr int kMinute = 60 * 60;
constexpr int kMinutes = 20;

void BM_EndlessTwentyMinutes(benchmark::State& state) {
  platform::log::setPrintLevel(platform::LogLevel::Error);
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    platform::Preferences prefs;
    platform::Preferences::Scope scope(prefs);
    prefs.setInt("FirstTime", 1);
    platform::Engine engine;
    engine.addModule(std::make_unique<platform::Input>());
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
    engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    platform::UiConfig ui;
    ui.headless = true;
    engine.addModule(std::make_unique<platform::UiSystem>(engine, ui));
    scenes::RunSetup setup;
    setup.mode = "endless";
    setup.autopilot = true;
    scenes::registerBuildList(engine, setup);
    scenes::startFirstScene(engine);
    for (int i = 0; i < 2; ++i) engine.frame(kFrame);  // the load lands

    double first_s = 0, last_s = 0;
    for (int minute = 0; minute < kMinutes; ++minute) {
      const Clock::time_point start = Clock::now();
      for (int i = 0; i < kMinute; ++i) engine.frame(kFrame);
      const double spent = std::chrono::duration<double>(Clock::now() - start).count();
      if (minute == 0) first_s = spent;
      if (minute == kMinutes - 1) last_s = spent;
    }
    state.counters["first_min_us_per_frame"] = first_s / kMinute * 1e6;
    state.counters["last_min_us_per_frame"] = last_s / kMinute * 1e6;
    state.counters["last_over_first"] = first_s > 0 ? last_s / first_s : 0;
    if (EndlessDistance* run = EndlessDistance::Instance) {
      state.counters["km"] = run->distance_m() / 1000;
    }
    if (HighwaySections* road = HighwaySections::Instance) {
      state.counters["sections_moved"] = road->sectionsMoved();
    }
    engine.shutdown();
  }
}

}  // namespace

BENCHMARK(BM_EndlessTwentyMinutes)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
