// One frame of the gameplay scene with the bus driving (the autopilot at the wheel): logic and
// physics, no rendering. Free drive on the highway and a career route through the city with
// its traffic, each reported as time per frame, simulated seconds per wall second and heap
// allocations per frame (every operator new of the process is counted).
// Goals: a frame at most 500 us; at most 10 heap allocations a frame in steady play.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/gameplay_setup.h"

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

}  // namespace

BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_RouteFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_MAIN();
