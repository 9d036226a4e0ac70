#pragma once
// The endless scene's road: a ring of identical straight sections along +Z, each a root object
// that HighwaySections moves ahead as a whole. Under "Highway" / "Section <k>":
//   "Road"        asphalt, shoulders and paint (one mesh shared by every section): BoxCollider
//                 under the asphalt, layer Ground, tag "Grounds"
//   "Verges"      grass either side and the farmland beyond (render), BoxCollider under it
//   "Barriers"    the guard rails and the central divider: BoxColliders, layer Ground
//   "Scenery"     trees and lamp posts (two looks, alternating, so the road does not repeat
//                 every 100 m)
//   "Marker"      ChunkChanging with A = k: a trigger across the road at the section's start
//   "Lanes"       "Lane <l>" / "Node <i>": Traffic_Nodes every nodeSpacing_m, in driving order
//   "SpawnZone"   a trigger tagged "SpawnPoint" across the road with a SpawnLinkedList: its
//                 ForwardPoints lie spawnFirst_m, + spawnSpacing_m, ... ahead on every lane (the
//                 lanes interleaved, the bus's way and the oncoming way taking turns, so a small
//                 burst still fills both), each a Traffic_SpawnPoint heading for the next node.
// Right-hand traffic: the lanes running +Z lie at positive X, the kerb lane outermost.

#include <vector>

#include "game/modes/highway_sections.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class Scene;
}

namespace scenes::endless {

struct HighwayLayout {
  int sections = 14;
  float sectionLength_m = 100;
  int lanesEachWay = 2;
  float laneWidth_m = 3.6f;
  float medianHalfWidth_m = 0.6f;  // the central divider and its clearance
  float shoulder_m = 2.2f;         // asphalt beyond the kerb lane
  float verge_m = 14;              // grass beyond the barriers
  float farmland_m = 700;          // flat land either side out to the fog
  float barrierHeight_m = 0.9f;
  float nodeSpacing_m = 10;
  // Spawn points ahead of a section's zone, along the lanes. A car is shown standing, so those of
  // the bus's way lie far enough ahead for it to gather pace before the bus is on it.
  float spawnFirst_m = 80;
  float spawnSpacing_m = 25;
  int spawnPointsPerLane = 1;
  // Lanes of the bus's way, from the kerb, that traffic is put on: the lane by the divider is
  // left for passing (traffic cars never change lanes, so it stays clear for the bus).
  int busWayTrafficLanes = 1;
  // ... and only in every n-th section: a car is put 80 m ahead of a bus that gains little on
  // it, so a spawn every section would string the lane into a queue 20 m apart. The ring's size
  // must be a multiple of it, so a section keeps its share when it moves ahead.
  int busWayTrafficEvery = 2;
  float treeSpacing_m = 25;
  float lampSpacing_m = 50;
  float startZ_m = 0;  // where section 0 begins
};

struct HighwayRoad {
  platform::ObjectHandle root;
  std::vector<HighwaySections::Section> sections;
  std::vector<int> laneDirections;                  // per lane: +1 along +Z, -1 against
  std::vector<float> laneX_m;                       // per lane, its centre
  std::vector<float> busWayLaneX_m;                 // the +Z lanes, kerb lane first
  std::vector<platform::ObjectHandle> spawnPoints;  // every section's, for the pool's start
  std::vector<platform::ObjectHandle> zones;
};

// X of lane l's centre (lanes 0 .. n-1 run +Z from the middle out, n .. 2n-1 run -Z).
float laneCentre(const HighwayLayout& layout, int lane);

HighwayRoad buildHighwayRoad(platform::Scene& scene, const HighwayLayout& layout = {});

}  // namespace scenes::endless
