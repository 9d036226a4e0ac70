// Behaviour on a small fixture city: turn rules, junction and block geometry, route edge cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <map>
#include <ostream>
#include <set>

#include "game/environment/road_network.h"
#include "tests/game/environment/city_fixture.h"

namespace world {
namespace {

RoadNetwork smallCity(const std::string& patch = "{}") {
  return RoadNetwork::build(parseCityLayout(testing::patchedCity(patch), "small.json"));
}

const Junction& junctionNamed(const RoadNetwork& n, const std::string& name) {
  for (const Junction& j : n.junctions()) {
    if (j.name == name) return j;
  }
  throw std::runtime_error("no junction " + name);
}

struct Move {
  std::string fromStreet;
  bool fromForward;
  int fromIndex;
  Turn turn;
  std::string toStreet;
  bool toForward;
  int toIndex;
  auto operator<=>(const Move&) const = default;
  friend void PrintTo(const Move& m, std::ostream* os) {
    *os << m.fromStreet << (m.fromForward ? " fwd " : " back ") << m.fromIndex << " -"
        << static_cast<int>(m.turn) << "-> " << m.toStreet << (m.toForward ? " fwd " : " back ")
        << m.toIndex;
  }
};

std::set<Move> movesAt(const RoadNetwork& n, const Junction& j) {
  std::set<Move> out;
  for (int id : j.connectors) {
    const Lane& c = n.lanes()[id];
    const Lane& in = n.lanes()[c.predecessors[0]];
    const Lane& to = n.lanes()[c.successors[0]];
    out.insert({n.streets()[in.street].name, in.forward, in.index, c.turn,
                n.streets()[to.street].name, to.forward, to.index});
  }
  return out;
}

TEST(SmallCity, TwoLaneStreetTurnsFromTheLaneOnItsSide) {
  const RoadNetwork n = smallCity();
  const std::set<Move> moves = movesAt(n, junctionNamed(n, "Mid St / Centre Rd"));
  // Northbound on two-lane Mid St: the inner lane goes straight or left, the kerb lane
  // straight or right; each turn lands in the lane on its side.
  const std::set<Move> expectedFromSouth = {
      {"Mid St", true, 0, Turn::Straight, "Mid St", true, 0},
      {"Mid St", true, 1, Turn::Straight, "Mid St", true, 1},
      {"Mid St", true, 0, Turn::Left, "Centre Rd", false, 0},
      {"Mid St", true, 1, Turn::Right, "Centre Rd", true, 0},
  };
  // Eastbound on one-lane Centre Rd: all three ways from its one lane; a right turn onto
  // Mid St southbound takes its kerb lane, a left turn northbound its inner lane.
  const std::set<Move> expectedFromWest = {
      {"Centre Rd", true, 0, Turn::Straight, "Centre Rd", true, 0},
      {"Centre Rd", true, 0, Turn::Left, "Mid St", true, 0},
      {"Centre Rd", true, 0, Turn::Right, "Mid St", false, 1},
  };
  std::set<Move> fromSouth, fromWest;
  for (const Move& m : moves) {
    if (m.fromStreet == "Mid St" && m.fromForward) fromSouth.insert(m);
    if (m.fromStreet == "Centre Rd" && m.fromForward) fromWest.insert(m);
  }
  EXPECT_EQ(fromSouth, expectedFromSouth);
  EXPECT_EQ(fromWest, expectedFromWest);
  EXPECT_EQ(moves.size(), 4u + 4u + 3u + 3u);
}

TEST(SmallCity, CornersOnlyTurnAndTJunctionsNeverUTurn) {
  const RoadNetwork n = smallCity();
  const std::set<Move> corner = movesAt(n, junctionNamed(n, "West St / South Rd"));
  const std::set<Move> expectedCorner = {
      {"South Rd", false, 0, Turn::Right, "West St", true, 0},
      {"West St", false, 0, Turn::Left, "South Rd", true, 0},
  };
  EXPECT_EQ(corner, expectedCorner);
  // The T where Centre Rd meets West St: the stem turns either way, the through street goes
  // on or turns into the stem; nothing comes back on itself.
  const std::set<Move> tee = movesAt(n, junctionNamed(n, "West St / Centre Rd"));
  EXPECT_EQ(tee.size(), 6u);
  for (const Move& m : tee)
    EXPECT_NE(m.fromStreet + std::to_string(m.fromForward),
              m.toStreet + std::to_string(!m.toForward));
}

TEST(SmallCity, LotsFillTheBlocksInsideTheirPavements) {
  const RoadNetwork n = smallCity();
  ASSERT_EQ(n.lots().size(), 4u);
  // South-west block: West St (one lane) and Mid St (two lanes) either side, South Rd and
  // Centre Rd (one lane) below and above; kerb 0.3, pavement 3, verge 1.
  const Lot& sw = n.lots()[0];
  EXPECT_NEAR(sw.min.x, 3.5f + 4.3f, 1e-4f);
  EXPECT_NEAR(sw.max.x, 80 - 7.0f - 4.3f, 1e-4f);
  EXPECT_NEAR(sw.min.y, 3.5f + 4.3f, 1e-4f);
  EXPECT_NEAR(sw.max.y, 80 - 3.5f - 4.3f, 1e-4f);
}

TEST(SmallCity, JunctionSurfaceStopsAtTheKerbs) {
  const RoadNetwork n = smallCity();
  // The T of Centre Rd into West St, seen from the west: beyond West St's kerb is pavement.
  EXPECT_TRUE(n.isOnRoad({0, 0, 80}));
  EXPECT_TRUE(n.isOnRoad({-3.4f, 0, 80}));
  EXPECT_FALSE(n.isOnRoad({-3.8f, 0, 80}));
  EXPECT_FALSE(n.isOnRoad({-3.8f, 0, 83.4f}));
  // The mouth of the stem and its corner fillets are asphalt, the corner of the block is not.
  EXPECT_TRUE(n.isOnRoad({5, 0, 83.4f}));
  EXPECT_TRUE(n.isOnRoad({3.6f, 0, 83.6f}));
  EXPECT_FALSE(n.isOnRoad({9, 0, 85}));
  // A grid corner: the outside corner of the bend is asphalt, just past it is not.
  EXPECT_TRUE(n.isOnRoad({-3.4f, 0, -3.4f}));
  EXPECT_FALSE(n.isOnRoad({-3.6f, 0, -3.6f}));
}

TEST(SmallCity, RouteToAPointBehindGoesRoundTheBlock) {
  const RoadNetwork n = smallCity();
  const Pose& depot = n.depotStart();
  const auto ahead =
      n.planRoute(depot.position, depot.headingDeg, n.lanePoint(depot.lane, depot.along_m + 10));
  ASSERT_TRUE(ahead.has_value());
  EXPECT_EQ(ahead->lanes, std::vector<int>{depot.lane});
  EXPECT_NEAR(ahead->length_m, 10.0f, 1e-3f);

  const auto behind =
      n.planRoute(depot.position, depot.headingDeg, n.lanePoint(depot.lane, depot.along_m - 10));
  ASSERT_TRUE(behind.has_value());
  EXPECT_EQ(behind->lanes.front(), depot.lane);
  EXPECT_EQ(behind->lanes.back(), depot.lane);
  // No U-turns: the shortest way back is right round the south-west block.
  EXPECT_GT(behind->length_m, 4 * 60.0f);
  EXPECT_LT(behind->length_m, 4 * 80.0f);
  // Facing the other way the start is the southbound lane instead.
  const auto facingSouth = n.planRoute(depot.position, 180, n.lanePoint(depot.lane, 0));
  ASSERT_TRUE(facingSouth.has_value());
  EXPECT_NE(facingSouth->lanes.front(), depot.lane);
}

TEST(SmallCity, NoRouteOutOfADeadEndAndNoneToAMissingLane) {
  const RoadNetwork n = smallCity(R"({"grid": {"columns": [
      {"name": "West St", "x": 0, "lanes": 1, "extend_before_m": 40},
      {"name": "Mid St", "x": 80, "lanes": 2}, {"name": "East St", "x": 160, "lanes": 1}]}})");
  int edgeJunctions = 0;
  for (const Junction& j : n.junctions()) edgeJunctions += j.mapEdge;
  EXPECT_EQ(edgeJunctions, 1);
  // Southbound on the stub there is no way on.
  const auto stuck = n.planRoute({-1.75f, 0, -20}, 180, n.lanePoint(n.depotStart().lane, 0));
  EXPECT_FALSE(stuck.has_value());
  const auto out = n.planRoute({1.75f, 0, -20}, 0, n.lanePoint(n.depotStart().lane, 50));
  EXPECT_TRUE(out.has_value());
  EXPECT_FALSE(n.planRoute({0, 0, 0}, 0, LanePoint{}).has_value());
  EXPECT_FALSE(n.planRouteToBay({0, 0, 0}, 0, 99).has_value());
  // The stub's asphalt ends square at the map edge.
  EXPECT_TRUE(n.isOnRoad({1, 0, -39.9f}));
  EXPECT_FALSE(n.isOnRoad({1, 0, -40.5f}));
}

TEST(SmallCity, QueriesToleranceOfOddArguments) {
  const RoadNetwork n = smallCity();
  EXPECT_FALSE(n.lanePoint(-1, 0).valid());
  EXPECT_FALSE(n.lanePoint(100000, 0).valid());
  EXPECT_NEAR(n.lanePoint(0, 1e9f).along_m, n.lanes()[0].length(), 1e-3f);
  EXPECT_TRUE(n.spawnPointsAround(LanePoint{}, 5, 3).forward.empty());
  EXPECT_TRUE(n.spawnPointsAround(n.lanePoint(0, 1), 0, 3).forward.empty());
  EXPECT_FALSE(n.sampleLanes(0).empty());  // clamped, not endless
  EXPECT_TRUE(n.opposingLanes(-5).empty());
  const Lane& first = n.lanes()[0];
  const auto opposite = n.opposingLanes(first.id);
  ASSERT_EQ(opposite.size(), 1u);
  EXPECT_EQ(n.lanes()[opposite[0]].segment, first.segment);
  EXPECT_NE(n.lanes()[opposite[0]].forward, first.forward);
}

}  // namespace
}  // namespace world

namespace world {
namespace {

TEST(SmallCity, HighwayJoinsTheGridAndItsLanesStayParallelRoundBends) {
  const RoadNetwork n = smallCity(R"({"highway": {
      "name": "Coast Hwy", "lanes": 2, "speed_kmh": 100, "heading_deg": 90,
      "start": {"column": "East St", "row": "Centre Rd"},
      "path": [{"straight_m": 100}, {"turn_deg": 30, "radius_m": 400}, {"straight_m": 200},
               {"turn_deg": -45, "radius_m": 300}]},
    "starts": {"highway": {"street": "Coast Hwy", "direction": "forward", "at_m": 50,
                           "lane": 1}}})");
  const Street* hw = n.findStreet("Coast Hwy");
  ASSERT_NE(hw, nullptr);
  const float arcs = 400 * 3.14159265f / 6 + 300 * 3.14159265f / 4;
  EXPECT_NEAR(hw->centre.length(), 300 + arcs, 0.5f);
  // Leaves heading 90 + 30 - 45 (the last chord of the arc is half a step short of it).
  EXPECT_NEAR(hw->centre.headingAt(hw->centre.length()), 75.0f, 1.0f);
  EXPECT_EQ(junctionNamed(n, "East St / Centre Rd").arms.size(), 4u);

  const auto lanes = n.highwayLanes();
  ASSERT_EQ(lanes.size(), 4u);
  for (int id : lanes) {
    const Lane& l = n.lanes()[id];
    EXPECT_EQ(l.speed_kmh, 100.0f);
    const float offset = (l.index + 0.5f) * 3.5f;
    for (const glm::vec3& p : l.path.points()) {
      const Projection c = hw->centre.project(p);
      EXPECT_NEAR(std::abs(c.lateral), offset, 0.01f);
      EXPECT_GT(c.lateral * (l.forward ? 1 : -1), 0);  // keeps right
    }
    // Outbound lanes end at the map edge; inbound ones lead into the city.
    EXPECT_EQ(l.mapEdgeEnd, l.forward);
    EXPECT_EQ(l.successors.empty(), l.forward);
  }
  const Pose& start = n.highwayStart();
  EXPECT_EQ(n.lanes()[start.lane].kind, LaneKind::Highway);
  // From the depot to the highway start and back again.
  const auto out = n.planRoute(n.depotStart().position, n.depotStart().headingDeg,
                               n.lanePoint(start.lane, start.along_m));
  ASSERT_TRUE(out.has_value());
  const auto back = n.planRouteToBay({160 + 40, 0, 80 - 1.75f}, 270, 0);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(n.lanes()[back->lanes.front()].kind, LaneKind::Highway);
}

}  // namespace
}  // namespace world
