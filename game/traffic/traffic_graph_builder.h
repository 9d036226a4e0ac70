#pragma once
// Builds the traffic lane graph of a city from its road network: plain data in, scene objects
// out. Under one root object "TrafficGraph":
//   Nodes       a Traffic_Node every nodeSpacing_m along every lane (junction connectors too),
//               each linked to the next one on its lane and, at a lane's end, to the first
//               node of every lane that may follow it across the junction. Very tight turns,
//               then left turns, are left out wherever the lane has another way on (see
//               TrafficGraphOptions);
//   SpawnPoints Traffic_SpawnPoints every spawnSpacing_m along street and highway lanes: the
//               pool's initial places (TrafficPool::PickDrop_TrafficSpawns);
//   SpawnZones  trigger boxes tagged "SpawnPoint" across the road, zoneSpacing_m apart along
//               every street segment and the highway, each with a SpawnLinkedList: its
//               ForwardPoints lie ahead of a bus that crosses the zone the way it faces (on
//               every lane of the road, oncoming lanes included), its BackwardPoints ahead of
//               a bus crossing it the other way. Nearest first, the lanes interleaved.
// Every node must have a way on except the last one of a lane that ends at the map edge; the
// builder checks this once the objects exist and throws world::ContentError
// "<city file>: lane <id> (<street>): <fault>" for any other dead end.

#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace platform {
class Scene;
}
namespace world {
class RoadNetwork;
}

struct TrafficGraphOptions {
  float nodeSpacing_m = 6;
  // Traffic cars never slow for a bend: a junction turn tighter than this (a right turn round
  // the corner of a narrow side street) throws them wide, nose into the crossing street's
  // lanes, where they stop for whatever comes. Such a turn is left out wherever the lane has a
  // gentler way on.
  float minTurnRadius_m = 5;
  // Nor do they know any right of way: they brake for any vehicle their rays see, so a car
  // turning left across the oncoming lanes and an oncoming car that see each other both stop
  // for good (and the queue behind the turner backs up into the junction, across the bus's
  // way). Off: a lane keeps its left turn only when its other ways on are tight turns or none
  // (a bend, the end of a narrow side street).
  bool leftTurns = false;
  float spawnSpacing_m = 36;    // pool spawn points along a lane
  float spawnLaneMargin_m = 8;  // none this close to either end of a lane
  float zoneSpacing_m = 150;    // spawn zones along a segment (at least one per segment)
  float zoneDepth_m = 3;        // trigger size along the road
  float zoneHeight_m = 5;
  float zoneFirstPoint_m = 30;  // first spawn point ahead of a zone, along the lanes
  float zonePointSpacing_m = 15;
  int zonePointsPerLane = 3;
};

struct TrafficGraph {
  platform::ObjectHandle root;
  std::vector<platform::ObjectHandle> nodes;        // carry a Traffic_Node
  std::vector<platform::ObjectHandle> spawnPoints;  // carry a Traffic_SpawnPoint
  std::vector<platform::ObjectHandle> zones;        // carry a SpawnLinkedList
  std::vector<platform::ObjectHandle> deadEnds;     // the intended ones, at the map edge
};

TrafficGraph buildTrafficGraph(platform::Scene& scene, const world::RoadNetwork& network,
                               const TrafficGraphOptions& options = {});

// Names of the nodes among `nodes` that have no way on (no successors, or only missing ones)
// and are not in `allowedDeadEnds`. Empty when the graph is sound.
std::vector<std::string> strandedNodes(const std::vector<platform::ObjectHandle>& nodes,
                                       const std::vector<platform::ObjectHandle>& allowedDeadEnds);
