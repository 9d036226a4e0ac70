#pragma once
// The gameplay scene's traffic: the lane graph with its spawn points and spawn zones, the pool
// of cars and the event that fills the roads when the level starts, the survey of the traffic's
// pace, and the small road pieces:
//   - a one-shot spawner (TrafficManager) with a car on every highway spawn point near the free
//     drive's start, so the highway a free drive begins on is busy from the first frame (its
//     cars are no pool members; far from the bus, as in a career level, they hide at once);
//   - a road block (BlockRoad) at the end of every city street that runs out to the map edge:
//     a barrier and a "road closed" sign across it that open for the bus;
//   - a diagnostic zone (CarStopper) where the highway leaves the map, logging what reaches it.

namespace platform {
class Scene;
}
namespace world {
class RoadNetwork;
}

namespace scenes::gameplay {

struct TrafficTuning {
  int carsInPool = 36;               // cars made once per level and recycled
  int maximumDistanceAtStart = 100;  // metres: farther cars start hidden
  // The one-shot highway cars: on the highway spawn points this near the free drive's start
  // (inside the distance at which cars hide, MaximumDistanceAtStart + 20).
  float highwayCarsWithin_m = 110;
  float highwayCarsClearOfStart_m = 20;  // none this near the bus's own place
  // Road blocks at the map edge: the barrier stands this far past the edge, where traffic has
  // already gone back to the pool (it is scenery: nothing collides with it), and the bus opens
  // it on entering a zone this long before the edge.
  float blockPastEdge_m = 1;
  float blockZoneLength_m = 25;
  float blockHeight_m = 1.2f;
  float stopperLength_m = 12;  // the highway end's diagnostic zone, along the road
};

void buildTraffic(platform::Scene& scene, const ::world::RoadNetwork& network,
                  const TrafficTuning& tuning = {});

}  // namespace scenes::gameplay
