// One frame of the gameplay scene with the bus driving (the autopilot at the wheel): logic and
// physics, no rendering. Reported as time per frame and as simulated seconds per wall second.
// Beside it, one frame of the parking scene with the parking autopilot on a slalom course.
#include <benchmark/benchmark.h>

#include "game/modes/triggering.h"
#include "game/state/shared_assets.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/game_object.h"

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

// Parking mode: course 11 (a slalom), started as --parking 11 would; a parked bus is sent round
// again (outside the timing), so every timed frame is one of a bus on the move.
void BM_ParkingFrame(benchmark::State& state) {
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
  setup.parking = 11;
  setup.autopilot = true;
  scenes::registerBuildList(engine, setup);
  scenes::startFirstScene(engine);
  for (int i = 0; i < 120; ++i) engine.frame(kFrame);

  for (auto _ : state) {
    engine.frame(kFrame);
    const VehicleController* bus = VehicleController::Instance;
    const Triggering* bay = bus ? bus->gameObject().getComponent<Triggering>() : nullptr;
    if (bay && bay->state() != Triggering::State::Driving) {
      state.PauseTiming();
      engine.scenes().load("Vovariz Udav Odiz");
      for (int i = 0; i < 3; ++i) engine.frame(kFrame);
      state.ResumeTiming();
    }
  }
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
  engine.shutdown();
}

}  // namespace

BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParkingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
