/*
 * Turns the road network into the level's traffic objects. The lane graph is built first, because
 * the pool, the highway spawner and the placed traffic all draw on it, while the pieces at the map
 * edge need only the network. Each road that ends at the map edge gets either a barrier or, on a
 * highway, a trigger zone. Distances and counts come from TrafficTuning.
 */
#include "scenes/gameplay/traffic_parts.h"

#include <glm/glm.hpp>

#include <cmath>
#include <string>

#include "game/environment/road_network.h"
#include "game/traffic/traffic_cars.h"
#include "game/traffic/traffic_graph_builder.h"
#include "game/traffic/traffic_manager.h"
#include "game/traffic/traffic_pool.h"
#include "game/traffic/traffic_pool_starter.h"
#include "game/traffic/traffic_survey.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/gameplay/placed_traffic_parts.h"

namespace scenes::gameplay {

namespace {

using platform::GameObject;
using platform::Vec3;

// Passes the spawner the subset of the graph's spawn points that lie in a ring around the highway
// start and belong to a highway lane. If none qualifies, the list stays empty.
void buildHighwaySpawner(platform::Scene& scene, const ::world::RoadNetwork& network,
                         const TrafficGraph& graph, const TrafficTuning& tuning) {
  auto* manager = scene.createObject("TrafficManager")->addComponent<TrafficManager>();
  manager->TrafficVehiclePrefabs = trafficCarTemplates();
  manager->Nodes = graph.root;
  const Vec3 start = network.highwayStart().position;
  for (const platform::ObjectHandle& h : graph.spawnPoints) {
    const Vec3 p = h.get()->transform().position();
    // Measured on the ground plane, so a difference in height does not count. Both limits are
    // inclusive: with the defaults of 20 and 110, a point 15 m away is dropped, 20 m and 110 m are
    // kept, and 115 m is dropped.
    const float away = glm::distance(glm::vec2(p.x, p.z), glm::vec2(start.x, start.z));
    if (away > tuning.highwayCarsWithin_m || away < tuning.highwayCarsClearOfStart_m) continue;
    const ::world::LanePoint at = network.nearestLanePoint(p);
    // Has to come before the lane lookup below, which uses the result as an index.
    if (!at.valid()) continue;
    if (network.lanes()[static_cast<std::size_t>(at.lane)].kind != ::world::LaneKind::Highway) {
      continue;
    }
    manager->TrafficSpawns.push_back(h);
  }
}

// Made once and shared by all barriers, so a change to one of these materials shows on every road
// block.
struct BlockLooks {
  std::shared_ptr<platform::Material> stripes, plate, pole;
};

// A barrier across the road end at `edge`, facing traffic that arrives along `heading`.
void buildRoadBlock(platform::Scene& scene, GameObject& parent, const std::string& name,
                    const Vec3& edge, float headingDeg, float halfWidth,
                    const TrafficTuning& tuning, const BlockLooks& looks) {
  GameObject* root = scene.createObject("RoadBlock " + name, &parent.transform());
  // After this turn the root's local +z points the way traffic arrives: positive z lies past the
  // edge, negative z back along the road. The offsets below rely on it.
  root->transform().setPositionAndRotation(edge, platform::math::euler(0, headingDeg, 0));

  GameObject* wall = scene.createObject("Wall", &root->transform());
  // The box is centred on its object, so half the height puts its base on the road: 0.6 m up for
  // the default 1.2 m.
  wall->transform().setLocalPosition({0, tuning.blockHeight_m / 2, tuning.blockPastEdge_m});
  const Vec3 wallSize{2 * halfWidth, tuning.blockHeight_m, 0.4f};
  wall->addComponent<platform::MeshRenderer>(platform::meshes::box(wallSize), looks.stripes);

  GameObject* sign = scene.createObject("Sign", &root->transform());
  // Slightly in front of the barrier as a driver sees it: with the default of 1 m past the edge,
  // the sign stands at 0.4 m. A half width of 5 m puts it 3 m to the side.
  sign->transform().setLocalPosition({halfWidth * 0.6f, 0, tuning.blockPastEdge_m - 0.6f});
  GameObject* post = scene.createObject("Post", &sign->transform());
  post->transform().setLocalPosition({0, 1.0f, 0});
  post->addComponent<platform::MeshRenderer>(platform::meshes::box({0.1f, 2.0f, 0.1f}), looks.pole);
  GameObject* plate = scene.createObject("Plate", &sign->transform());
  // The 0.6 m plate reaches from 1.8 to 2.4 m and so overlaps the top of the 2 m post.
  plate->transform().setLocalPosition({0, 2.1f, 0});
  plate->addComponent<platform::MeshRenderer>(platform::meshes::box({1.2f, 0.6f, 0.05f}),
                                              looks.plate);

  GameObject* zone = scene.createObject("BlockZone", &root->transform());
  const float zoneLength = tuning.blockZoneLength_m;
  // Shifted back by half its length so that the zone ends exactly at the edge: the default 25 m
  // gives a centre at -12.5 and a span from -25 to 0.
  zone->transform().setLocalPosition({0, 0, -zoneLength / 2});
  auto* box = zone->addComponent<platform::BoxCollider>();
  box->setIsTrigger(true);
  box->setSize({2 * halfWidth, 4, zoneLength});
  box->setCenter({0, 2, 0});
  // Sits on the zone, with the wall and sign as siblings, so moving those two leaves the trigger
  // where it is.
  auto* block = zone->addComponent<BlockRoad>();
  block->wall = wall->handle();
  block->sign = sign->handle();
}

// Visits each junction marked as map edge and chooses by street: a highway gets a CarStopper zone
// and no barrier, any other street a road block.
void buildMapEdgePieces(platform::Scene& scene, const ::world::RoadNetwork& network,
                        const TrafficTuning& tuning) {
  GameObject* parent = scene.createObject("RoadBlocks");
  BlockLooks looks;
  looks.stripes = platform::Material::make({0.85f, 0.2f, 0.15f, 1}, "road_block_stripes");
  looks.plate = platform::Material::makeUnlit({0.95f, 0.95f, 0.9f, 1}, "road_closed_plate");
  looks.pole = platform::Material::make({0.5f, 0.5f, 0.52f, 1}, "road_block_pole");
  for (const ::world::Junction& j : network.junctions()) {
    // The check for arms also protects the front() below. Only the first arm is used, so a map
    // edge junction gets one piece however many arms it has.
    if (!j.mapEdge || j.arms.empty()) continue;
    const ::world::JunctionArm& arm = j.arms.front();
    const ::world::Segment& segment = network.segments()[static_cast<std::size_t>(arm.segment)];
    const ::world::Street& street = network.streets()[static_cast<std::size_t>(segment.street)];
    // Arriving traffic runs against the arm's heading (which points away from the junction).
    const float arriving = arm.headingDeg + 180;
    if (street.highway) {
      GameObject* stopper = scene.createObject("CarStopper " + street.name, &parent->transform());
      stopper->transform().setPositionAndRotation(j.centre, platform::math::euler(0, arriving, 0));
      auto* box = stopper->addComponent<platform::BoxCollider>();
      box->setIsTrigger(true);
      box->setSize({2 * segment.halfWidth_m, 4, tuning.stopperLength_m});
      // Like the road block's zone, it lies on the arriving side: the default 12 m covers -12 to 0
      // from the junction's centre, and its height runs from 0 to 4 m.
      box->setCenter({0, 2, -tuning.stopperLength_m / 2});
      stopper->addComponent<CarStopper>();
      continue;
    }
    buildRoadBlock(scene, *parent, street.name, j.centre, arriving, segment.halfWidth_m, tuning,
                   looks);
  }
}

}  // namespace

// The graph is a local, so the components get copies of its root and spawn points or filtered
// lists of them, not a reference to the graph itself.
void buildTraffic(platform::Scene& scene, const ::world::RoadNetwork& network,
                  const TrafficTuning& tuning) {
  TrafficGraph graph = buildTrafficGraph(scene, network);
  // An empty object that serves as the common parent for the pool's cars.
  GameObject* cars = scene.createObject("TrafficCars");

  GameObject* poolObject = scene.createObject("TrafficPool");
  auto* pool = poolObject->addComponent<TrafficPool>();
  pool->TrafficCarsPrefabs = trafficCarTemplates();
  // The full list, highway points included, so the pool and the one-shot spawner can share some
  // points.
  pool->PickDrop_TrafficSpawns = graph.spawnPoints;
  pool->TrafficCarParent = cars->handle();
  pool->TrafficInPool = tuning.carsInPool;
  pool->MaximumDistanceAtStart = tuning.maximumDistanceAtStart;
  // The starter is given the pool directly, so the pool component has to be created first.
  poolObject->addComponent<TrafficPoolStarter>()->pool = pool;
  poolObject->addComponent<TrafficSurvey>();

  buildHighwaySpawner(scene, network, graph, tuning);
  buildMapEdgePieces(scene, network, tuning);

  buildPlacedTraffic(scene, network, graph);
}

}  // namespace scenes::gameplay
