// Building the whole city (roads, buildings, furniture, light maps) into a fresh scene, and the
// first physics step that brings its colliders into the world. With the light bake on (as the
// program has it when it draws): a first load that bakes, and a later one that reads the bake
// back from the data folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "game/environment/road_network.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "scenes/world/baked_light.h"
#include "scenes/world/city_builder.h"

namespace {

const world::RoadNetwork& network() {
  static const world::RoadNetwork net =
      world::RoadNetwork::load(std::string(CITYBUS_SOURCE_DIR) + "/assets/world/city.json");
  return net;
}

void BM_BuildCity(benchmark::State& state) {
  for (auto _ : state) {
    platform::Engine engine;
    auto city = scenes::world::buildCity(engine.activeScene(), network());
    benchmark::DoNotOptimize(city.stats.buildings);
  }
}
BENCHMARK(BM_BuildCity)->Unit(benchmark::kMillisecond);

void BM_BuildCityAndJoinPhysics(benchmark::State& state) {
  for (auto _ : state) {
    platform::Engine engine;
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
    auto city = scenes::world::buildCity(engine.activeScene(), network());
    engine.frame(0.02);
    benchmark::DoNotOptimize(city.stats.buildings);
  }
}
BENCHMARK(BM_BuildCityAndJoinPhysics)->Unit(benchmark::kMillisecond);

// The bake on, kept in a folder of its own; `keep` false empties it before every load.
void buildWithBake(benchmark::State& state, bool keep) {
  const auto dir = std::filesystem::temp_directory_path() / "citybus-bench-bake";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  scenes::world::LightBakeConfig config;
  config.enabled = true;
  config.cacheFolder = dir;
  scenes::world::setLightBake(config);
  if (keep) {
    platform::Engine engine;
    scenes::world::buildCity(engine.activeScene(), network());
  }
  for (auto _ : state) {
    if (!keep) {
      state.PauseTiming();
      std::filesystem::remove(dir / scenes::world::kLightBakeFile);
      state.ResumeTiming();
    }
    platform::Engine engine;
    auto city = scenes::world::buildCity(engine.activeScene(), network());
    benchmark::DoNotOptimize(city.rig.bake.fromCache);
  }
  scenes::world::setLightBake({});
  std::filesystem::remove_all(dir);
}

void BM_BuildCityBakingItsLight(benchmark::State& state) {
  buildWithBake(state, false);
}
BENCHMARK(BM_BuildCityBakingItsLight)->Unit(benchmark::kMillisecond);

void BM_BuildCityWithItsBakeKept(benchmark::State& state) {
  buildWithBake(state, true);
}
BENCHMARK(BM_BuildCityWithItsBakeKept)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
