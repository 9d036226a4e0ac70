// The backend-free half of a rendered city frame, with no GL context: collecting the live
// renderers of route 1 (the autopilot under way, heavy traffic), level of detail, culling to
// the chase camera's view, batching and sorting. This is the renderer's own CPU cost per
// frame before any GL call; the draw list it makes is what the GL backend then executes.
#include <benchmark/benchmark.h>

#include "bench/gameplay_setup.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/draw_list.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"

namespace {

void BM_CityDrawList(benchmark::State& state) {
  benchsetup::Gameplay game("career", 1);
  platform::Camera* camera = platform::Camera::main(game.engine);
  if (!camera) {
    state.SkipWithError("route 1 has no main camera");
    return;
  }
  camera->setPixelSize(1280, 800);
  const platform::RenderSettings* found = platform::RenderSettings::find(game.engine.activeScene());
  const platform::RenderSettings fallback;
  const platform::RenderSettings& settings = found ? *found : fallback;
  platform::DrawView view;
  view.camera = camera;
  view.viewProj = camera->viewProjection();
  view.eye = camera->transform().position();
  view.lodBias = platform::qualitySettings(platform::kDefaultQualityLevel, true).lodBias;
  platform::Collected collected;
  platform::DrawList list;
  platform::FrameStats stats;
  for (auto _ : state) {
    ++view.frameId;
    collected.clear();
    list.clear();
    stats = {};
    collectDrawables(game.engine.activeScene(), collected);
    collectDrawables(game.engine.persistentScene(), collected);
    applyLevelsOfDetail(collected, view);
    cullAndBatch(collected, view, settings, list, stats);
    sortBatches(list);
    placeInstances(list);
    benchmark::DoNotOptimize(list.batches.data());
  }
  state.counters["renderers"] = static_cast<double>(collected.renderers.size());
  state.counters["lod_groups"] = static_cast<double>(collected.lodGroups.size());
  state.counters["batches"] = static_cast<double>(list.batches.size());
  state.counters["instances"] = static_cast<double>(list.instanceCount);
  state.counters["frustum_culled"] = stats.frustumCulled;
  state.counters["lod_culled"] = stats.lodCulled;
}
BENCHMARK(BM_CityDrawList)->Unit(benchmark::kMicrosecond);

// Collecting alone, from the scenes' listings, beside the same collecting done by looking at
// every component of every object (how the renderer found them before they were listed).
void BM_CityCollectListed(benchmark::State& state) {
  benchsetup::Gameplay game("career", 1);
  platform::Collected collected;
  for (auto _ : state) {
    collected.clear();
    collectDrawables(game.engine.activeScene(), collected);
    collectDrawables(game.engine.persistentScene(), collected);
    benchmark::DoNotOptimize(collected.renderers.data());
  }
  state.counters["renderers"] = static_cast<double>(collected.renderers.size());
}
BENCHMARK(BM_CityCollectListed)->Unit(benchmark::kMicrosecond);

void BM_CityCollectByScan(benchmark::State& state) {
  benchsetup::Gameplay game("career", 1);
  platform::Collected collected;
  std::size_t components = 0;
  for (auto _ : state) {
    collected.clear();
    components = 0;
    for (platform::Scene* scene : {&game.engine.activeScene(), &game.engine.persistentScene()}) {
      for (const auto& object : scene->objects()) {
        if (object->destroyPending() || !object->activeInHierarchy()) continue;
        for (const auto& c : object->components()) {
          ++components;
          if (!c->enabled()) continue;
          if (auto* r = dynamic_cast<platform::MeshRenderer*>(c.get())) {
            collected.renderers.push_back(r);
          } else if (auto* g = dynamic_cast<platform::LodGroup*>(c.get())) {
            collected.lodGroups.push_back(g);
          } else if (auto* l = dynamic_cast<platform::DirectionalLight*>(c.get())) {
            benchmark::DoNotOptimize(l);
          }
        }
      }
    }
    benchmark::DoNotOptimize(collected.renderers.data());
  }
  state.counters["renderers"] = static_cast<double>(collected.renderers.size());
  state.counters["components"] = static_cast<double>(components);
}
BENCHMARK(BM_CityCollectByScan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
