// The city's road network: loading and deriving it (goal: well under 100 ms) and the queries
// others call while a level runs.

#include <benchmark/benchmark.h>

#include "game/environment/road_network.h"

namespace {

const std::string kCity = std::string(CITYBUS_SOURCE_DIR) + "/assets/world/city.json";

// Loaded on the first call and then shared by the query benchmarks. They call it before their
// timed loop, so the loading is not counted there.
const world::RoadNetwork& city() {
  static const world::RoadNetwork net = world::RoadNetwork::load(kCity);
  return net;
}

void BM_LoadCity(benchmark::State& state) {
  // Goes past city() on purpose: each iteration loads from the file again.
  for (auto _ : state) benchmark::DoNotOptimize(world::RoadNetwork::load(kCity));
}
BENCHMARK(BM_LoadCity)->Unit(benchmark::kMillisecond);

void BM_NearestLanePoint(benchmark::State& state) {
  const auto& net = city();
  float x = 0;
  for (auto _ : state) {
    // Walks a slanted line across the map, z being 0.7 of x, up to about (482, 337), then starts
    // again at the origin.
    x = x > 480 ? 0 : x + 7.3f;
    benchmark::DoNotOptimize(net.nearestLanePoint({x, 0, 0.7f * x}));
  }
}
BENCHMARK(BM_NearestLanePoint)->Unit(benchmark::kMicrosecond);

void BM_IsOnRoad(benchmark::State& state) {
  const auto& net = city();
  float x = 0;
  for (auto _ : state) {
    // The same points as in BM_NearestLanePoint, so the two query times can be compared directly.
    x = x > 480 ? 0 : x + 7.3f;
    benchmark::DoNotOptimize(net.isOnRoad({x, 0, 0.7f * x}));
  }
}
BENCHMARK(BM_IsOnRoad)->Unit(benchmark::kMicrosecond);

void BM_PlanRouteAcrossTheCity(benchmark::State& state) {
  const auto& net = city();
  const world::Pose& depot = net.depotStart();
  // The last bay in the list is the goal; the city needs at least one, as an empty list would give
  // index -1.
  const int far = static_cast<int>(net.bays().size()) - 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(net.planRouteToBay(depot.position, depot.headingDeg, far));
  }
}
BENCHMARK(BM_PlanRouteAcrossTheCity)->Unit(benchmark::kMicrosecond);

void BM_SampleLanes(benchmark::State& state) {
  const auto& net = city();
  for (auto _ : state) benchmark::DoNotOptimize(net.sampleLanes(10.0f));
}
BENCHMARK(BM_SampleLanes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
