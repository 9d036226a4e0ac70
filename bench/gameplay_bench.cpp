// One frame of the gameplay scene with the bus driving (the autopilot at the wheel): logic and
// physics, no rendering. Free drive on the highway and a career route through the city with
// its traffic, each reported as time per frame, simulated seconds per wall second and heap
// allocations per frame (every operator new of the process is counted).
// Beside them, one frame of the parking scene.
// Goals: a frame at most 500 us; at most 10 heap allocations a frame in steady play.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/gameplay_setup.h"
#include "game/modes/triggering.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// The counting operator new hands out malloc's memory, so delete frees it; GCC cannot see that
// the two are paired when it inlines one of them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

void runFrames(benchmark::State& state, benchsetup::Gameplay& game) {
  const long before = gAllocations.load();
  for (auto _ : state) game.engine.frame(benchsetup::kFrame);
  const long allocations = gAllocations.load() - before;
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * benchsetup::kFrame, benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_GameplayFrame(benchmark::State& state) {
  benchsetup::Gameplay game("free", std::nullopt);
  runFrames(state, game);
  state.SetLabel("free drive");
}

void BM_RouteFrame(benchmark::State& state) {
  benchsetup::Gameplay game("", 5);
  runFrames(state, game);
  state.SetLabel("career route 5, city traffic");
}

// One frame of the parking scene with the parking autopilot on a slalom course (level 11); a
// parked bus starts the course again, outside the timing.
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
  for (int i = 0; i < 120; ++i) engine.frame(benchsetup::kFrame);

  for (auto _ : state) {
    engine.frame(benchsetup::kFrame);
    const VehicleController* bus = VehicleController::Instance;
    const Triggering* bay = bus ? bus->gameObject().getComponent<Triggering>() : nullptr;
    if (bay && bay->state() != Triggering::State::Driving) {
      state.PauseTiming();
      engine.scenes().load("Vovariz Udav Odiz");
      for (int i = 0; i < 3; ++i) engine.frame(benchsetup::kFrame);
      state.ResumeTiming();
    }
  }
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * benchsetup::kFrame, benchmark::Counter::kIsRate);
  engine.shutdown();
}

}  // namespace

BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_RouteFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_ParkingFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_MAIN();
