// Start-up cost of the synthesised sounds, whole and by group, and the per-frame cost of the
// sound module with many sources on the silent device.

#include <benchmark/benchmark.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/clip_recipes.h"
#include "platform/core/engine.h"

using namespace platform;

static void BM_ClipLibraryBuild(benchmark::State& state) {
  for (auto _ : state) {
    ClipLibrary lib(1);
    benchmark::DoNotOptimize(lib.size());
  }
}
BENCHMARK(BM_ClipLibraryBuild)->Unit(benchmark::kMillisecond);

static void BM_VehicleClips(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(recipes::vehicleClips(1));
}
BENCHMARK(BM_VehicleClips)->Unit(benchmark::kMillisecond);

static void BM_WorldClips(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(recipes::worldClips(1));
}
BENCHMARK(BM_WorldClips)->Unit(benchmark::kMillisecond);

static void BM_MusicClips(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(recipes::musicClips(1));
}
BENCHMARK(BM_MusicClips)->Unit(benchmark::kMillisecond);

// A busy gameplay scene: the bus's thirty sources plus traffic, all 3D and playing.
static void BM_FrameWithSources(benchmark::State& state) {
  Engine engine;
  engine.addModule(std::make_unique<AudioSystem>(AudioDevice::Silent));
  ClipPtr clip = ClipLibrary::shared().get(clip_names::kEngineLoop);
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* o = engine.activeScene().createObject("s");
    auto* s = o->addComponent<AudioSource>();
    s->setClip(clip);
    s->setLoop(true);
    s->setSpatialBlend(1);
  }
  engine.frame(0);
  for (auto _ : state) engine.frame(1.0 / 60);
}
BENCHMARK(BM_FrameWithSources)->Arg(32)->Arg(256);

BENCHMARK_MAIN();
