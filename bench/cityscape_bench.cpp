// Building the whole city (roads, buildings, furniture, light maps) into a fresh scene, and the
// first physics step that brings its colliders into the world.
#include <benchmark/benchmark.h>

#include <string>

#include "game/environment/road_network.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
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

}  // namespace
BENCHMARK_MAIN();
