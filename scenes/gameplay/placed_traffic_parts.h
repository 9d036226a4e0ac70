#pragma once
// The gameplay scene's traffic outside the pool, placed once when the level is built:
//   overtaking cars  on the kerb lanes of the two-lane streets and of the outbound highway,
//                    each starting at a pool spawn point (they pull out into the lane beside);
//                    they keep out of challenges (see PlacedTrafficStarter);
//   motorbikes       on the kerb lanes of the city streets; the last node before a junction
//                    with a two-lane street on every one-lane street is a stop node (only the
//                    bikes honour it);
//   path traffic     on the highway's outbound lanes: progress markers every markerSpacing_m,
//                    the spawner with three paths (kerb lane, passing lane, kerb lane), and a
//                    turning-back works truck on a gravel works track beside the outbound
//                    carriageway.
// Nothing is put within keepClearOfStarts_m of a place the bus starts a level from. A
// PlacedTrafficStarter on the root fits it all to the "Traffic" setting when the level starts.

#include "game/traffic/traffic_graph_builder.h"

namespace platform {
class Scene;
}
namespace world {
class RoadNetwork;
}

namespace scenes::gameplay {

struct PlacedTrafficTuning {
  int cityOvertakers = 4;
  int highwayOvertakers = 3;
  // They do not slow for bends either, and from a two-lane street they ride on into the whole
  // city: the tightest junction turn sets the top speed. The highway ones start on the outbound
  // carriageway, whose far end is the map edge, so they never reach the city's corners.
  float cityOvertakerMaxSpeed_kmh = 34;
  float highwayOvertakerMaxSpeed_kmh = 70;
  // Reaching a node 5 m short, a car cuts the tight junction corners over the kerb.
  float overtakerNodeReached_m = 2.5f;
  int motorbikes = 6;
  // Bikes do not slow for bends: the tightest junction turn sets their top speed, as it does
  // the pooled cars'. (After their first slow-down it is 30 anyway.)
  float motorbikeMaxSpeed_kmh = 30;
  // Reaching a node 5 m short, a bike cuts the tight junction corners over the kerb.
  float motorbikeNodeReached_m = 2.5f;
  float keepClearOfStarts_m = 60;
  float apart_m = 60;  // between any two placed vehicles at the start
  // Path traffic.
  float waypointSpacing_m = 10;
  float markerSpacing_m = 20;
  float markerFirst_m = 40;
  float pathVehicleSpeed_mps = 18;
  float worksTruckFrom_m = 700, worksTruckTo_m = 900;
  float worksTruckSpeed_mps = 5;
  // The works track beside the outbound carriageway (the highway has no hard shoulder): its
  // middle this far right of the kerb lane's centre line, this wide.
  float worksTrackOffset_m = 4.6f;
  float worksTrackWidth_m = 3.2f;
};

void buildPlacedTraffic(platform::Scene& scene, const ::world::RoadNetwork& network,
                        const TrafficGraph& graph, const PlacedTrafficTuning& tuning = {});

}  // namespace scenes::gameplay
