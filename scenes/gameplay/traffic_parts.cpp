#include "scenes/gameplay/traffic_parts.h"

#include "game/traffic/traffic_cars.h"
#include "game/traffic/traffic_graph_builder.h"
#include "game/traffic/traffic_pool.h"
#include "game/traffic/traffic_pool_starter.h"
#include "platform/core/scene.h"
#include "scenes/gameplay/placed_traffic_parts.h"

namespace scenes::gameplay {

void buildTraffic(platform::Scene& scene, const ::world::RoadNetwork& network,
                  const TrafficTuning& tuning) {
  TrafficGraph graph = buildTrafficGraph(scene, network);
  platform::GameObject* cars = scene.createObject("TrafficCars");

  platform::GameObject* poolObject = scene.createObject("TrafficPool");
  auto* pool = poolObject->addComponent<TrafficPool>();
  pool->TrafficCarsPrefabs = trafficCarTemplates();
  pool->PickDrop_TrafficSpawns = graph.spawnPoints;
  pool->TrafficCarParent = cars->handle();
  pool->TrafficInPool = tuning.carsInPool;
  pool->MaximumDistanceAtStart = tuning.maximumDistanceAtStart;
  poolObject->addComponent<TrafficPoolStarter>()->pool = pool;

  buildPlacedTraffic(scene, network, graph);
}

}  // namespace scenes::gameplay
