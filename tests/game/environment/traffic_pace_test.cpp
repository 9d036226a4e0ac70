// The pace traffic keeps on each lane: the city's traffic_kmh on its streets unless a street
// sets its own, never above a street's limit, and the slower of its two lanes on a junction
// curve.

#include <gtest/gtest.h>

#include "game/environment/road_network.h"
#include "tests/game/environment/city_fixture.h"

namespace world {
namespace {

using testing::patchedCity;

float paceOn(const RoadNetwork& n, const std::string& street) {
  const Street* s = n.findStreet(street);
  EXPECT_NE(s, nullptr) << street;
  return s ? s->trafficSpeed_kmh : -1;
}

TEST(TrafficPace, StreetsTakeTheCityPaceTheirOwnOrTheirLimit) {
  const RoadNetwork n =
      RoadNetwork::build(parseCityLayout(patchedCity(R"({"road": {"traffic_kmh": 45},
                      "grid": {"columns": [{"name": "West St", "x": 0, "lanes": 1,
                                            "speed_kmh": 30},
                                           {"name": "Mid St", "x": 80, "lanes": 2,
                                            "speed_kmh": 60, "traffic_kmh": 55},
                                           {"name": "East St", "x": 160, "lanes": 1}]}})"),
                                         "pace.json"));
  EXPECT_FLOAT_EQ(paceOn(n, "West St"), 30);  // the city's 45 is above its limit
  EXPECT_FLOAT_EQ(paceOn(n, "Mid St"), 55);
  EXPECT_FLOAT_EQ(paceOn(n, "East St"), 45);
  for (const Lane& l : n.lanes()) {
    if (l.kind == LaneKind::Connector) {
      // On a curve the pace is the straight's; the driver slows for the bend by itself.
      const Lane& in = n.lanes()[static_cast<std::size_t>(l.predecessors.front())];
      const Lane& out = n.lanes()[static_cast<std::size_t>(l.successors.front())];
      EXPECT_FLOAT_EQ(l.trafficSpeed_kmh, std::min(in.trafficSpeed_kmh, out.trafficSpeed_kmh));
    } else {
      EXPECT_FLOAT_EQ(l.trafficSpeed_kmh,
                      n.streets()[static_cast<std::size_t>(l.street)].trafficSpeed_kmh);
      EXPECT_LE(l.trafficSpeed_kmh, l.speed_kmh) << "lane " << l.id;
    }
  }
}

// The shipped city: 50 km/h on every city street, 90 on the highway.
TEST(TrafficPace, ShippedCityRunsAtFiftyAndTheHighwayAtNinety) {
  const RoadNetwork n = RoadNetwork::load(testing::cityPath());
  for (const Street& s : n.streets()) {
    EXPECT_FLOAT_EQ(s.trafficSpeed_kmh, s.highway ? 90.0f : 50.0f) << s.name;
  }
}

}  // namespace
}  // namespace world
