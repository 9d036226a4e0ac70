// Frame cost of pooled traffic, logic and physics, no rendering: 20, 50, 100 and 200 cars
// driving a five-by-five street grid with two lanes each way, all kept active (none far enough
// from the player to be handed back). Reported per frame and per car; the goals are 100 cars
// within 4 ms a frame on one core and 200 cars at most 4.5 x the cost of 50.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/environment/city_layout.h"
#include "game/environment/road_network.h"
#include "game/traffic/traffic_cars.h"
#include "game/traffic/traffic_graph_builder.h"
#include "game/traffic/traffic_pool.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"

namespace {

std::string gridCity() {
  std::string columns, rows;
  for (int i = 0; i < 5; ++i) {
    const std::string at = std::to_string(i * 90);
    columns += std::string(i ? "," : "") + R"({"name": "Col )" + std::to_string(i) + R"(", "x": )" +
               at + R"(, "lanes": 2})";
    rows += std::string(i ? "," : "") + R"({"name": "Row )" + std::to_string(i) + R"(", "z": )" +
            at + R"(, "lanes": 2})";
  }
  return R"({"road": {"lane_width_m": 3.5}, "grid": {"columns": [)" + columns + R"(], "rows": [)" +
         rows + R"(]}, "bays": [], "starts": {
    "depot": {"street": "Col 0", "from": "Row 0", "toward": "Row 1", "at_m": 30},
    "highway": {"street": "Row 4", "direction": "forward", "at_m": 100},
    "free_run": {"street": "Col 4", "direction": "backward", "at_m": 40}},
    "career_routes": []})";
}

void BM_TrafficFrame(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  platform::Preferences prefs;
  platform::Preferences::Scope scope(prefs);
  platform::Engine engine;
  engine.addModule(std::make_unique<platform::PhysicsWorld>());
  platform::Scene& scene = engine.activeScene();
  auto* floor = scene.createObject("Floor");
  floor->addComponent<platform::BoxCollider>()->setSize({2000, 1, 2000});
  floor->transform().setPosition({180, -0.5f, 180});

  static const world::RoadNetwork network =
      world::RoadNetwork::build(world::parseCityLayout(gridCity(), "bench_grid.json"));
  TrafficGraph graph = buildTrafficGraph(scene, network);
  auto* player = scene.createObject("Player");
  player->transform().setPosition({180, 0, 180});
  auto* pool = scene.createObject("TrafficPool")->addComponent<TrafficPool>();
  pool->TrafficCarsPrefabs = trafficCarTemplates();
  pool->PickDrop_TrafficSpawns = graph.spawnPoints;
  pool->Player = player->handle();
  pool->TrafficInPool = cars;
  pool->MaximumDistanceAtStart = 100000;
  pool->LatStart(1);
  for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60.0);  // settle and pull away

  for (auto _ : state) engine.frame(1.0 / 60.0);

  int active = 0, moving = 0;
  for (auto& h : pool->CarsInPool) {
    if (!h.get() || !h.get()->activeSelf()) continue;
    ++active;
    auto* body = h.get()->getComponent<platform::RigidBody>();
    moving += body && glm::length(body->velocity()) > 1.5f ? 1 : 0;
  }
  state.counters["cars"] = active;
  state.counters["moving"] = moving;  // the rest wait behind others at junctions
  state.counters["per_car"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * active,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine.shutdown();
}

BENCHMARK(BM_TrafficFrame)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
