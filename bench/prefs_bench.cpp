// Preference store costs: reads and writes happen inside frames, so they must stay memory-only;
// save() and opening happen at scene changes and start-up.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/prefs/preferences.h"

namespace {

namespace fs = std::filesystem;

// About the number of keys a player who owns every bus ends up with.
constexpr int kKeys = 200;

fs::path makeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "citybus-prefs-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void fill(platform::Preferences& p) {
  for (int i = 0; i < kKeys; ++i) p.setInt("Speed" + std::to_string(i), i);
}

void BM_GetInt(benchmark::State& state) {
  platform::Preferences p;
  fill(p);
  for (auto _ : state) benchmark::DoNotOptimize(p.getInt("Speed150"));
}
BENCHMARK(BM_GetInt);

void BM_SetInt(benchmark::State& state) {
  platform::Preferences p;
  fill(p);
  int n = 0;
  for (auto _ : state) p.setInt("Speed150", ++n);
}
BENCHMARK(BM_SetInt);

// One save of state.range(0) changed keys: the cost of a save point.
void BM_Save(benchmark::State& state) {
  fs::path dir = makeTempDir();
  {
    platform::Preferences p(dir);
    fill(p);
    p.save();
    int n = 0;
    for (auto _ : state) {
      for (int i = 0; i < state.range(0); ++i) p.setInt("Speed" + std::to_string(i), ++n);
      p.save();
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_Save)->Arg(1)->Arg(kKeys)->Unit(benchmark::kMicrosecond);

// Opening a full store: the start-up cost, including the integrity check.
void BM_Open(benchmark::State& state) {
  fs::path dir = makeTempDir();
  {
    platform::Preferences p(dir);
    fill(p);
  }
  for (auto _ : state) {
    platform::Preferences p(dir);
    benchmark::DoNotOptimize(p.getInt("Speed1"));
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
