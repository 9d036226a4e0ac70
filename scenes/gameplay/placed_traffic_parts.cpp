/*
 * Places the traffic that is not drawn from the pool, in one pass while the level is built.
 * buildPlacedTraffic runs a short-lived Placer: motorbikes and overtaking cars are put on spawn
 * points of the traffic graph, chosen by a rule about the lane, while the path traffic is laid
 * along the highway's lane lines. Chosen places go into one shared list, so each pick keeps its
 * distance from earlier ones and the order of the calls decides who gets which place. Handles of
 * what is made are left with a PlacedTrafficStarter on the root object.
 */
#include "scenes/gameplay/placed_traffic_parts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "game/environment/road_network.h"
#include "game/traffic/bike_traffic_handler.h"
#include "game/traffic/motorbikes.h"
#include "game/traffic/overtaking_cars.h"
#include "game/traffic/path_traffic.h"
#include "game/traffic/path_vehicles.h"
#include "game/traffic/placed_traffic.h"
#include "game/traffic/placed_traffic_starter.h"
#include "game/traffic/traffic_node.h"
#include "game/traffic/vehicle_traffic_overtake.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/path_follower.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/world/layers.h"

using platform::GameObject;
using platform::Vec3;

namespace scenes::gameplay {

namespace {

// The lane a graph node lies on, from its name "Node <lane>/<k>"; -1 if it has none.
std::pair<int, int> laneOfNode(const GameObject& node) {
  // Returns the lane and the node's number k along it: "Node 12/3" gives {12, 3}. The graph's node
  // names are thus a format this code depends on; renaming nodes would leave the traffic without
  // places or stop lines.
  const std::string& name = node.name();
  const std::size_t space = name.find(' '), slash = name.find('/');
  if (space == std::string::npos || slash == std::string::npos || slash < space) return {-1, -1};
  try {
    return {std::stoi(name.substr(space + 1, slash - space - 1)),
            std::stoi(name.substr(slash + 1))};
  } catch (...) {
    // std::stoi throws when there is no number or it does not fit an int; such a name counts as
    // having no lane.
    return {-1, -1};
  }
}

// Follows spawn point, first node and node name to a lane id. A break anywhere along that chain
// gives -1, which pickSpawnPoints skips.
int laneOfSpawnPoint(const platform::ObjectHandle& point) {
  GameObject* p = point.get();
  auto* spawn = p ? p->getComponent<Traffic_SpawnPoint>() : nullptr;
  GameObject* node = spawn ? spawn->FirstNode.get() : nullptr;
  return node ? laneOfNode(*node).first : -1;
}

// Keeps references to the network, graph and tuning it is given, so it must not outlive the call
// that made it.
class Placer {
 public:
  Placer(platform::Scene& scene, const world::RoadNetwork& network, const TrafficGraph& graph,
         const PlacedTrafficTuning& tuning)
      : scene_(scene), network_(network), graph_(graph), tuning_(tuning) {
    // The places a bus can start from; farFromAll keeps picked spawn points away from them.
    starts_ = {network.depotStart().position, network.highwayStart().position,
               network.freeRunStart().position};
    root_ = scene.createObject("PlacedTraffic");
    starter_ = root_->addComponent<PlacedTrafficStarter>();
  }

  // Puts cars on the kerb lane (index 1) of two-lane streets, first in the city and then on the
  // highway, each with its own count and top speed. On the highway the lane must also run forward,
  // which is the outbound side.
  void overtakers() {
    const auto onKerbOfTwoLanes = [this](const world::Lane& lane, bool highway) {
      if (lane.street < 0 || lane.index != 1) return false;
      const world::Street& street = network_.streets()[static_cast<std::size_t>(lane.street)];
      return street.lanesEachWay == 2 && street.highway == highway && (!highway || lane.forward);
    };
    const std::vector<TrafficCarModel> models = trafficCarModels();
    // Counts over both rounds, so the highway cars carry on through the model list instead of
    // starting again at its first entry.
    int made = 0;
    for (bool highway : {false, true}) {
      const int wanted = highway ? tuning_.highwayOvertakers : tuning_.cityOvertakers;
      OvertakingCarTuning t;
      t.nodeReached_m = tuning_.overtakerNodeReached_m;
      t.maxSpeed_kmh =
          highway ? tuning_.highwayOvertakerMaxSpeed_kmh : tuning_.cityOvertakerMaxSpeed_kmh;
      for (const platform::ObjectHandle& point : pickSpawnPoints(
               wanted, [&](const world::Lane& l) { return onKerbOfTwoLanes(l, highway); })) {
        const TrafficCarModel& model = models[static_cast<std::size_t>(made++) % models.size()];
        GameObject* car = place(overtakingCarTemplate(model, t), point);
        // In addition to the general list that place() fills: this second list names the vehicles
        // to leave out of challenges.
        starter_->notInChallenges.push_back(car->handle());
        auto* driver = car->getComponent<VehicleTrafficOverTake>();
        driver->usedSpawnPoint = point;
        // The driver is given its first node here, because it starts on a spawn point without
        // going through the pool.
        driver->currentNode = placed_traffic::firstNodeOf(point);
      }
    }
  }

  // Marks the stop nodes before any bike is placed, then spreads the bikes over the kerb lanes of
  // streets.
  void motorbikes() {
    markStopNodes();
    const std::vector<MotorbikeModel> models = motorbikeModels();
    int made = 0;
    const auto kerbLane = [this](const world::Lane& lane) {
      if (lane.kind != world::LaneKind::Street || lane.street < 0) return false;
      const world::Street& street = network_.streets()[static_cast<std::size_t>(lane.street)];
      // The kerb lane has the highest index: 0 on a one-lane street, 1 on a two-lane one.
      return lane.index == street.lanesEachWay - 1;
    };
    for (const platform::ObjectHandle& point : pickSpawnPoints(tuning_.motorbikes, kerbLane)) {
      // A copy, so the top speed from the tuning can replace the model's own.
      MotorbikeModel model = models[static_cast<std::size_t>(made++) % models.size()];
      model.maxSpeed_kmh = tuning_.motorbikeMaxSpeed_kmh;
      GameObject* bike = place(motorbikeTemplate(model), point);
      auto* rider = bike->getComponent<BikeTrafficHandler>();
      rider->usedSpawnPoint = point;
      rider->nodeReached_m = tuning_.motorbikeNodeReached_m;
    }
  }

  // Builds the markers, the spawner and the works truck below one object, which the starter can
  // then handle as a whole.
  void pathTraffic() {
    int kerb = -1, passing = -1;
    for (int id : network_.highwayLanes()) {
      const world::Lane& lane = network_.lanes()[static_cast<std::size_t>(id)];
      if (!lane.forward) continue;
      if (lane.index == 1) kerb = id;
      if (lane.index == 0) passing = id;
    }
    // Without both outbound lanes nothing of the path traffic is made, the works truck included,
    // and the starter's pathTraffic stays unset.
    if (kerb < 0 || passing < 0) return;
    const world::Polyline& kerbLine = network_.lanes()[static_cast<std::size_t>(kerb)].path;
    const world::Polyline& passLine = network_.lanes()[static_cast<std::size_t>(passing)].path;
    GameObject* pathRoot = scene_.createObject("PathTraffic", &root_->transform());
    starter_->pathTraffic = pathRoot->handle();

    // Markers across the outbound carriageway; a marker's value is the waypoint index there.
    GameObject* markers = scene_.createObject("ProgressMarkers", &pathRoot->transform());
    // Both lanes and half a metre to either side: lanes of 3.5 m would give a zone 8 m wide. It is
    // centred between the two lanes by the average taken below.
    const float width = 2 * network_.style().laneWidth_m + 1;
    for (float along = tuning_.markerFirst_m; along < kerbLine.length();
         along += tuning_.markerSpacing_m) {
      const Vec3 at = (kerbLine.pointAt(along) + passLine.pointAt(along)) * 0.5f;
      GameObject* marker = scene_.createObject("Marker " + std::to_string(static_cast<int>(along)),
                                               &markers->transform());
      marker->setLayer(layers::kZones);
      // Raised by 2 m, half the zone's height of 4 m, so it reaches from the road up to 4 m, and
      // turned to lie across the lane.
      marker->transform().setPositionAndRotation(
          at + Vec3(0, 2, 0), platform::math::euler(0, kerbLine.headingAt(along), 0));
      auto* zone = marker->addComponent<platform::BoxCollider>();
      zone->setIsTrigger(true);
      zone->setSize({width, 4, 2});
      // Marker 60 gets 60 / 10 = 6. This agrees with the spawner's waypoint numbers because those
      // paths start at 0 and use the same spacing; changing either one breaks the match.
      marker->addComponent<AI2>()->value =
          static_cast<int>(std::lround(along / tuning_.waypointSpacing_m));
    }

    auto* spawner = pathRoot->addComponent<TrafficSystem>();
    spawner->vehicles = pathVehicleTemplates(PathDriver::Spawned, tuning_.pathVehicleSpeed_mps);
    // The second list holds the same vehicles in reverse order.
    spawner->vehicles2 = spawner->vehicles;
    std::reverse(spawner->vehicles2.begin(), spawner->vehicles2.end());
    // The spawner's three paths: kerb lane, passing lane, and the kerb lane again as a copy.
    spawner->test = waypoints(kerbLine, 0, kerbLine.length(), 0);
    spawner->path1 = waypoints(passLine, 0, passLine.length(), 0);
    spawner->test2 = spawner->test;
    spawner->parent = pathRoot->handle();

    // The works truck on the hard shoulder, to and fro.
    PathVehicleModel truck = pathVehicleModels().back();
    // The truck is the last entry of the model list, renamed, recoloured and slowed, so reordering
    // that list changes its shape.
    truck.name = "WorksTruck";
    truck.color = {0.95f, 0.55f, 0.05f, 1};
    truck.speed_mps = tuning_.worksTruckSpeed_mps;
    GameObject* king = scene_.instantiate(pathVehicleTemplate(truck, PathDriver::TurnBack),
                                          &pathRoot->transform());
    // From 700 m to 900 m in steps of 10 m this gives 21 points, each 4.6 m to the right of the
    // kerb lane's centre.
    const std::vector<Vec3> track = waypoints(kerbLine, tuning_.worksTruckFrom_m,
                                              tuning_.worksTruckTo_m, tuning_.worksTrackOffset_m);
    king->getComponent<platform::PathFollower>()->setPath(track);
    // Drawn from the very points the truck follows, so the gravel stays under it when the tuning
    // changes.
    layWorksTrack(*pathRoot, track);
  }

 private:
  // The gravel under the works truck's path: one flat box per stretch between waypoints, a
  // hand's breadth above the verge. Looks only: the truck is moved by its path.
  void layWorksTrack(GameObject& parent, const std::vector<Vec3>& track) {
    // One point makes no stretch to cover.
    if (track.size() < 2) return;
    GameObject* root = scene_.createObject("WorksTrack", &parent.transform());
    auto gravel = platform::Material::make({0.42f, 0.4f, 0.37f, 1}, "works_track_gravel");
    for (std::size_t i = 0; i + 1 < track.size(); ++i) {
      const Vec3 a = track[i], b = track[i + 1];
      const float length = glm::distance(a, b);
      GameObject* piece = scene_.createObject("Piece " + std::to_string(i), &root->transform());
      // Heading 0 looks along +z and 90 along +x, so the arguments are x first and then z. The
      // length of the box lies on its local z.
      const float heading = glm::degrees(std::atan2(b.x - a.x, b.z - a.z));
      piece->transform().setPositionAndRotation((a + b) * 0.5f + Vec3(0, 0.03f, 0),
                                                platform::math::euler(0, heading, 0));
      // The extra 0.5 m carries each piece a quarter of a metre past both ends, which closes the
      // gaps where the track bends.
      piece->addComponent<platform::MeshRenderer>(
          platform::meshes::box({tuning_.worksTrackWidth_m, 0.04f, length + 0.5f}), gravel);
    }
  }

  // Samples the line at even steps, with both ends of the range allowed. A last stretch shorter
  // than the spacing gets no point: a line of 95 m at 10 m ends at 90. The spacing must be above
  // zero or the loop would not end.
  std::vector<Vec3> waypoints(const world::Polyline& line, float from, float to,
                              float right) const {
    std::vector<Vec3> out;
    for (float a = from; a <= to; a += tuning_.waypointSpacing_m) {
      const Vec3 dir = line.directionAt(a);
      // Turns the direction a quarter to the right: heading +z (0, 0, 1) gives +x (1, 0, 0). A
      // negative value would shift the points to the left.
      out.push_back(line.pointAt(a) + Vec3(dir.z, 0, -dir.x) * right);
    }
    return out;
  }

  // Picks up to count spawn points whose lane passes the wanted test and adds them to the taken
  // places. It can return fewer, or none, when the candidates lie too close together, so callers
  // loop over the result and not over their count.
  template <class Wanted>
  std::vector<platform::ObjectHandle> pickSpawnPoints(int count, Wanted wanted) {
    std::vector<platform::ObjectHandle> candidates;
    for (const platform::ObjectHandle& point : graph_.spawnPoints) {
      const int lane = laneOfSpawnPoint(point);
      if (lane < 0 || !wanted(network_.lanes()[static_cast<std::size_t>(lane)])) continue;
      if (!farFromAll(point.get()->transform().position())) continue;
      candidates.push_back(point);
    }
    // Spread over the candidates rather than the first few of one street.
    std::vector<platform::ObjectHandle> out;
    if (candidates.empty() || count <= 0) return out;
    // With 20 candidates and 4 wanted the stride is 5: the first pass tries 0, 5, 10 and 15. If
    // some of those are refused, the next pass tries 1, 6, 11 and 16. The minimum of 1 covers
    // having fewer candidates than wanted.
    const std::size_t stride =
        std::max<std::size_t>(1, candidates.size() / static_cast<std::size_t>(count));
    for (std::size_t pass = 0; pass < stride && static_cast<int>(out.size()) < count; ++pass) {
      for (std::size_t i = pass; i < candidates.size() && static_cast<int>(out.size()) < count;
           i += stride) {
        const Vec3 at = candidates[i].get()->transform().position();
        // Checked again because a point accepted earlier in this loop may lie too near, which the
        // first filter could not know.
        if (!farFromAll(at)) continue;
        taken_.push_back(at);
        out.push_back(candidates[i]);
      }
    }
    return out;
  }

  // Straight-line distances: a place exactly at the limit is accepted, one nearer is not. taken_
  // holds places from earlier picks of either kind of vehicle.
  bool farFromAll(const Vec3& at) const {
    for (const Vec3& s : starts_) {
      if (glm::distance(s, at) < tuning_.keepClearOfStarts_m) return false;
    }
    for (const Vec3& t : taken_) {
      if (glm::distance(t, at) < tuning_.apart_m) return false;
    }
    return true;
  }

  // Takes over the position and rotation of the spawn point and records the vehicle with the
  // starter. The point must be alive; those from pickSpawnPoints were read there just before.
  GameObject* place(const platform::Template& tmpl, const platform::ObjectHandle& point) {
    const platform::Transform& t = point.get()->transform();
    GameObject* v = scene_.instantiate(tmpl, t.position(), t.rotation(), &root_->transform());
    starter_->vehicles.push_back(v->handle());
    return v;
  }

  // A stop line where a one-lane street meets a two-lane one.
  void markStopNodes() {
    std::map<int, std::pair<int, GameObject*>> lastOfLane;  // lane -> (k, node)
    for (const platform::ObjectHandle& h : graph_.nodes) {
      GameObject* node = h.get();
      if (!node) continue;
      const auto [lane, k] = laneOfNode(*node);
      auto& last = lastOfLane[lane];
      // A new entry has a null node, so the first node of a lane is taken whatever its number;
      // after that the highest k wins.
      if (!last.second || k > last.first) last = {k, node};
    }
    for (const auto& [laneId, last] : lastOfLane) {
      // Nodes whose names could not be read are gathered under -1 and dropped here, before the id
      // is used as an index.
      if (laneId < 0 || laneId >= static_cast<int>(network_.lanes().size())) continue;
      const world::Lane& lane = network_.lanes()[static_cast<std::size_t>(laneId)];
      if (lane.kind != world::LaneKind::Street || lane.toJunction < 0) continue;
      if (network_.streets()[static_cast<std::size_t>(lane.street)].lanesEachWay != 1) continue;
      const world::Junction& j = network_.junctions()[static_cast<std::size_t>(lane.toJunction)];
      // At the edge of the map there is no crossing to stop for.
      if (j.mapEdge) continue;
      // Looks from each arm to its segment and on to the street: one street with two or more lanes
      // each way is enough.
      const bool meetsMajor = std::any_of(j.arms.begin(), j.arms.end(), [this](const auto& arm) {
        const world::Segment& seg = network_.segments()[static_cast<std::size_t>(arm.segment)];
        return network_.streets()[static_cast<std::size_t>(seg.street)].lanesEachWay >= 2;
      });
      if (meetsMajor) last.second->getComponent<Traffic_Node>()->Stop = true;
    }
  }

  platform::Scene& scene_;
  const world::RoadNetwork& network_;
  const TrafficGraph& graph_;
  const PlacedTrafficTuning& tuning_;
  std::vector<Vec3> starts_;
  // Shared by motorbikes() and overtakers(), so a car is also kept apart from the bikes placed
  // before it.
  std::vector<Vec3> taken_;
  GameObject* root_ = nullptr;
  PlacedTrafficStarter* starter_ = nullptr;
};

}  // namespace

void buildPlacedTraffic(platform::Scene& scene, const ::world::RoadNetwork& network,
                        const TrafficGraph& graph, const PlacedTrafficTuning& tuning) {
  Placer placer(scene, network, graph, tuning);
  // Overtaking cars last: they keep out of challenges, so the places the others take do not hang
  // on them.
  placer.motorbikes();
  // Takes no spawn points and leaves the list of taken places alone, so it has no effect on where
  // the overtaking cars go.
  placer.pathTraffic();
  placer.overtakers();
}

}  // namespace scenes::gameplay
