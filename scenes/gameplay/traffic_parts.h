#pragma once
// The gameplay scene's traffic: the lane graph with its spawn points and spawn zones, the pool
// of cars and the event that fills the roads when the level starts.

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
};

void buildTraffic(platform::Scene& scene, const ::world::RoadNetwork& network,
                  const TrafficTuning& tuning = {});

}  // namespace scenes::gameplay
