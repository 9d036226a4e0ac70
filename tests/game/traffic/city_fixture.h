#pragma once
// A small city for the lane-graph and soak tests: three by three streets 90 m apart, a two-lane
// avenue in the middle and one street running on to the map edge, where its lanes end.

#include <string>

#include "game/environment/city_layout.h"
#include "game/environment/road_network.h"

namespace traffic_test {

inline const char* kTrafficCity = R"({
  "road": {"lane_width_m": 3.5, "kerb_width_m": 0.3, "pavement_width_m": 3.0},
  "grid": {
    "columns": [{"name": "West St", "x": 0, "lanes": 1},
                {"name": "Mid Ave", "x": 90, "lanes": 2},
                {"name": "East St", "x": 180, "lanes": 1, "extend_after_m": 60}],
    "rows": [{"name": "South Rd", "z": 0, "lanes": 1},
             {"name": "Centre Rd", "z": 90, "lanes": 1},
             {"name": "North Rd", "z": 180, "lanes": 1}]
  },
  "bays": [],
  "starts": {
    "depot": {"street": "West St", "from": "South Rd", "toward": "Centre Rd", "at_m": 30},
    "highway": {"street": "North Rd", "direction": "forward", "at_m": 100},
    "free_run": {"street": "East St", "direction": "backward", "at_m": 40}
  },
  "career_routes": []
})";

inline world::RoadNetwork trafficCity() {
  return world::RoadNetwork::build(world::parseCityLayout(kTrafficCity, "traffic_city.json"));
}

inline std::string shippedCityPath() {
  return std::string(CITYBUS_SOURCE_DIR) + "/assets/world/city.json";
}

}  // namespace traffic_test
