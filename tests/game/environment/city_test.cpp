// The shipped city file: it loads, its lane graph is whole, and every bay can be driven to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "game/environment/road_network.h"
#include "tests/game/environment/city_fixture.h"

namespace world {
namespace {

// Loads the shipped city once and checks the finished network from several sides: counts, lane
// links, turn shapes, routes, road surface, bays and nearest-lane searches. The tests share that
// one network through a const reference, so none of them can change it for the next. Several tests
// lean on what others establish, such as each connector having exactly one lane before it and one
// after it. Exact counts belong to the shipped file and have to be updated together with it.
class City : public ::testing::Test {
 protected:
  // Loaded once for the suite; a refused file fails every test with its message.
  static void SetUpTestSuite() {
    try {
      net_ = new RoadNetwork(RoadNetwork::load(testing::cityPath()));
    } catch (const std::exception& e) {
      // Copied into a string because the exception is gone once the handler ends, while SetUp
      // needs the message later.
      error_ = e.what();
    }
  }
  static void TearDownTestSuite() {
    delete net_;
    // Cleared so that a repeated run in the same process whose load fails finds null in SetUp, not
    // a deleted network.
    net_ = nullptr;
  }
  // A fatal failure here makes the framework skip the test body, so net() is never called on a
  // null pointer.
  void SetUp() override { ASSERT_NE(net_, nullptr) << error_; }
  static const RoadNetwork& net() { return *net_; }

 private:
  static RoadNetwork* net_;
  static std::string error_;
};
RoadNetwork* City::net_ = nullptr;
std::string City::error_;

// Height is ignored: the vec2 holds world x and z, so its y is the world z.
float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

TEST_F(City, CountsAreSane) {
  const RoadNetwork& n = net();
  SCOPED_TRACE(n.describe());
  int streetLanes = 0, expected = 0;
  for (const Lane& l : n.lanes()) streetLanes += l.kind == LaneKind::Street;
  for (const Segment& s : n.segments()) {
    // Every segment carries its street's lanes in both directions, so two lanes each way make four
    // per segment. Highway segments are left out because their lanes are of another kind and were
    // not counted above.
    if (!n.streets()[s.street].highway) expected += 2 * n.streets()[s.street].lanesEachWay;
  }
  EXPECT_EQ(streetLanes, expected);
  EXPECT_EQ(n.segments().size(), 82u);
  EXPECT_EQ(n.streets().size(), 15u);  // 7 columns, 7 rows, the highway
  EXPECT_GE(streetLanes, 200);
  EXPECT_GE(n.connectorCount(), 400);
  EXPECT_GE(n.bays().size(), 40u);
  // Seven columns and seven rows leave six gaps each way, and 6 x 6 is 36 lots.
  EXPECT_EQ(n.lots().size(), 36u);
  EXPECT_EQ(n.careerRoutes().size(), 15u);
  EXPECT_EQ(n.highwayLanes().size(), 4u);
  const Street* highway = n.findStreet("Coast Highway");
  ASSERT_NE(highway, nullptr);
  EXPECT_GT(highway->centre.length(), 2000.0f);
  // The bound above only asks for 40 bays; this text pins the number at 46, so adding or removing
  // a bay means changing it here.
  EXPECT_NE(n.describe().find("46 bays"), std::string::npos) << n.describe();
}

TEST_F(City, HasFourWayTAndBendJunctions) {
  std::map<size_t, int> byArms;
  for (const Junction& j : net().junctions()) {
    // Map-edge ends are not crossings and would only blur the count by arms.
    if (!j.mapEdge) ++byArms[j.arms.size()];
  }
  EXPECT_GT(byArms[4], 20);
  EXPECT_GT(byArms[3], 10);
  EXPECT_EQ(byArms[2], 4);  // the corners of the grid
}

TEST_F(City, EveryLaneEndHasAWayOnExceptAtTheMapEdge) {
  int edgeEnds = 0;
  for (const Lane& l : net().lanes()) {
    if (l.kind == LaneKind::Connector) {
      EXPECT_EQ(l.successors.size(), 1u);
      EXPECT_EQ(l.predecessors.size(), 1u);
      continue;
    }
    if (l.mapEdgeEnd) {
      // Only lanes that run outward are counted, since a lane coming in from the edge ends at a
      // real junction. The sum is 1 + 2 + 1 + 2.
      ++edgeEnds;
      EXPECT_TRUE(l.successors.empty());
      EXPECT_TRUE(net().junctions()[l.toJunction].mapEdge);
    } else {
      EXPECT_FALSE(l.successors.empty())
          << "lane " << l.id << " of " << net().streets()[l.street].name;
    }
  }
  // Stubs: Baker Street south, Station Avenue north (2 lanes), Elm Row west, the highway (2).
  EXPECT_EQ(edgeEnds, 6);
}

TEST_F(City, ConnectorsRunFromALaneEndToALaneStartWithoutUTurns) {
  const auto& lanes = net().lanes();
  std::set<Turn> turnsSeen;
  for (const Lane& c : lanes) {
    if (c.kind != LaneKind::Connector) continue;
    // Indexing without a check relies on connectors having one predecessor and one successor,
    // which the test of lane ends asserts.
    const Lane& in = lanes[c.predecessors[0]];
    const Lane& out = lanes[c.successors[0]];
    EXPECT_LT(flatDistance(c.path.points().front(), in.path.points().back()), 0.1f);
    EXPECT_LT(flatDistance(c.path.points().back(), out.path.points().front()), 0.1f);
    // Smooth: the curve leaves and arrives along its lanes and bends a little at every point.
    EXPECT_LT(std::abs(headingDelta(in.path.headingAt(in.length()), c.path.headingAt(0))), 3.0f);
    EXPECT_LT(std::abs(headingDelta(c.path.headingAt(c.length()), out.path.headingAt(0))), 3.0f);
    const auto& pts = c.path.points();
    // Each inner point needs a neighbour on both sides. Writing i + 1 < size, and not i < size -
    // 1, also keeps an empty list from wrapping round to a huge unsigned bound.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
      EXPECT_LT(
          std::abs(headingDelta(headingOf(pts[i] - pts[i - 1]), headingOf(pts[i + 1] - pts[i]))),
          6.0f);
    }
    // Signed: positive is to the right and negative to the left. Coming in at heading 0 and
    // leaving at 90 gives +90, which must be labelled Right; leaving at 270 gives -90, which must
    // be Left.
    const float turn = headingDelta(in.path.headingAt(in.length()), out.path.headingAt(0));
    EXPECT_LT(std::abs(turn), 150.0f);
    // Coming back along the segment it came from is a U-turn whatever the angle, so this is
    // checked apart from the 150 degree limit.
    EXPECT_FALSE(in.segment == out.segment) << "U-turn at " << net().junctions()[c.junction].name;
    switch (c.turn) {
      case Turn::Straight:
        EXPECT_LT(std::abs(turn), 30.0f);
        break;
      case Turn::Right:
        EXPECT_GT(turn, 30.0f);
        break;
      case Turn::Left:
        EXPECT_LT(turn, -30.0f);
        break;
      case Turn::None:
        ADD_FAILURE() << "connector without a turn";
        break;
    }
    turnsSeen.insert(c.turn);
    EXPECT_EQ(in.toJunction, c.junction);
    EXPECT_EQ(out.fromJunction, c.junction);
  }
  // Without this the switch could pass on a city where every connector was marked Straight.
  EXPECT_EQ(turnsSeen.size(), 3u);
}

TEST_F(City, FourWayJunctionsOfferStraightLeftAndRightFromEveryArm) {
  for (const Junction& j : net().junctions()) {
    if (j.arms.size() != 4) continue;
    std::map<int, std::set<Turn>> byIncomingSegment;
    for (int id : j.connectors) {
      const Lane& c = net().lanes()[id];
      // Grouped by segment, not by lane: on a street with two lanes each way the turns may be
      // divided between the lanes, and only together must they offer all three.
      byIncomingSegment[net().lanes()[c.predecessors[0]].segment].insert(c.turn);
    }
    ASSERT_EQ(byIncomingSegment.size(), 4u) << j.name;
    for (const auto& [segment, turns] : byIncomingSegment) {
      EXPECT_EQ(turns.size(), 3u) << j.name << " from segment " << segment;
    }
  }
}

TEST_F(City, ARouteFromTheDepotReachesEveryBayAndEndsBesideIt) {
  const Pose& depot = net().depotStart();
  // The furthest a route may end from a bay's centre: half the lane, half a bay 3.5 m wide and 5
  // cm of slack. With 3.5 m lanes that is 1.75 + 1.75 + 0.05 = 3.55 m.
  const float beside = net().style().laneWidth_m / 2 + 3.5f / 2 + 0.05f;
  for (const Bay& bay : net().bays()) {
    SCOPED_TRACE(bay.name);
    const auto route = net().planRouteToBay(depot.position, depot.headingDeg, bay.id);
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->lanes.front(), depot.lane);
    EXPECT_EQ(route->lanes.back(), bay.lane);
    for (size_t i = 0; i + 1 < route->lanes.size(); ++i) {
      const auto& next = net().lanes()[route->lanes[i]].successors;
      // Each lane must be a listed successor of the one before, so a route cannot jump between
      // lanes that do not join.
      EXPECT_NE(std::find(next.begin(), next.end(), route->lanes[i + 1]), next.end());
    }
    EXPECT_LT(flatDistance(route->path.points().front(), depot.position), 0.01f);
    const glm::vec3 end = route->path.points().back();
    EXPECT_LE(flatDistance(end, bay.centre), beside);
    EXPECT_LT(std::abs(headingDelta(route->path.headingAt(route->length_m), bay.headingDeg)), 1.0f);
    // The bay is to the right of where the route ends (or under it, for a kerb-lane bay).
    const glm::vec3 toBay = bay.centre - end;
    // The small negative allowance is for a bay set in the kerb lane, where the route ends on the
    // bay's centre and rounding can fall either side of zero.
    EXPECT_GE(glm::dot(toBay, rightOf(headingVector(bay.headingDeg))), -0.01f);
    // The route stops level with the bay's centre, within 5 cm along the lane, neither short of it
    // nor past it.
    EXPECT_LT(std::abs(glm::dot(toBay, headingVector(bay.headingDeg))), 0.05f);
  }
}

TEST_F(City, EveryCareerRouteCanBeDrivenStopToStop) {
  for (const CareerRoute& r : net().careerRoutes()) {
    SCOPED_TRACE(r.name);
    ASSERT_GE(r.bays.size(), 3u);
    Pose at = net().depotStart();
    for (int bay : r.bays) {
      const auto route = net().planRouteToBay(at.position, at.headingDeg, bay);
      ASSERT_TRUE(route.has_value()) << net().bays()[bay].name;
      // Each leg starts where the last one ended, as on a real run. Only position and heading are
      // carried over; the lane and distance in this pose still describe the depot, so they must
      // not be used in this loop.
      at.position = route->path.points().back();
      at.headingDeg = route->path.headingAt(route->length_m);
    }
  }
}

TEST_F(City, RoadSurfaceCoversLanesAndJunctions) {
  for (const LaneSample& s : net().sampleLanes(5.0f)) {
    // Fatal on purpose of scale: a wrong surface would otherwise report a failure for each of a
    // great many samples.
    ASSERT_TRUE(net().isOnRoad(s.position)) << "lane " << s.lane << " at " << s.along_m;
  }
  for (const Junction& j : net().junctions()) {
    if (j.mapEdge) continue;
    EXPECT_TRUE(net().isOnRoad(j.centre)) << j.name;
  }
  for (const Bay& b : net().bays()) EXPECT_TRUE(net().isOnRoad(b.centre)) << b.name;
}

TEST_F(City, LotsAndPavementsAreNotRoad) {
  for (const Lot& lot : net().lots()) {
    EXPECT_TRUE(!net().isOnRoad(lot.centre()));
    // A lot's min and max are flat points whose y is the world z, so it goes into the third
    // coordinate here.
    for (const glm::vec3& corner :
         {glm::vec3(lot.min.x, 0, lot.min.y), glm::vec3(lot.max.x, 0, lot.max.y),
          glm::vec3(lot.min.x, 0, lot.max.y), glm::vec3(lot.max.x, 0, lot.min.y)}) {
      EXPECT_FALSE(net().isOnRoad(corner)) << "lot " << lot.id;
    }
  }
  const RoadStyle& st = net().style();
  int checked = 0;
  for (const Segment& seg : net().segments()) {
    if (net().streets()[seg.street].highway) continue;
    // Fractions well inside the segment keep the points away from the junctions at its ends, where
    // a crossing street's surface could cover the pavement.
    for (float f : {0.2f, 0.5f, 0.8f}) {
      const float at = seg.centre.length() * f;
      const glm::vec3 c = seg.centre.pointAt(at);
      const glm::vec3 right = rightOf(seg.centre.directionAt(at));
      for (float side : {1.0f, -1.0f}) {
        // The middle of the pavement. With a half width of 3.5 m, a kerb of 0.3 m and a pavement
        // of 3 m it lies 3.5 + 0.3 + 1.5 = 5.3 m from the centre line.
        const glm::vec3 pavement =
            c + right * side * (seg.halfWidth_m + st.kerbWidth_m + st.pavementWidth_m / 2);
        bool nearBay = false;
        // Bays count as road even where they are cut into the pavement, so points within a bay's
        // length of its centre are passed over.
        for (const Bay& b : net().bays()) nearBay |= flatDistance(b.centre, pavement) < b.length_m;
        if (nearBay) continue;
        EXPECT_FALSE(net().isOnRoad(pavement)) << net().streets()[seg.street].name;
        // Just inside the kerb is still road.
        EXPECT_TRUE(net().isOnRoad(c + right * side * (seg.halfWidth_m - 0.1f)));
        ++checked;
      }
    }
  }
  // Guards against the skips emptying the test. Six points on each of 82 segments allow 492 at
  // most, less the highway and the points near bays.
  EXPECT_GT(checked, 300);
  EXPECT_FALSE(net().isOnRoad({-500, 0, -500}));
}

TEST_F(City, BaysSitOnTheRightOfTheirLaneClearOfLotsAndJunctions) {
  for (const Bay& b : net().bays()) {
    SCOPED_TRACE(b.name);
    const Lane& lane = net().lanes()[b.lane];
    const Street& street = net().streets()[b.street];
    EXPECT_EQ(lane.index, street.lanesEachWay - 1);  // the kerb lane
    const Projection p = lane.path.project(b.centre);
    // Lateral distance is positive to the right. A bay in the pavement touches the lane's edge, so
    // its centre is half a lane plus half its own width away: a 3 m bay gives (3.5 + 3) / 2 =
    // 3.25. A kerb-lane bay is centred on the lane.
    EXPECT_NEAR(p.lateral, b.placement == BayPlacement::Pavement ? (3.5f + b.width_m) / 2 : 0.0f,
                0.01f);
    // Both ends of the bay, not just its centre, must lie within the lane, which stops where the
    // junction begins.
    EXPECT_GE(b.laneAlong_m - b.length_m / 2, 0.0f);
    EXPECT_LE(b.laneAlong_m + b.length_m / 2, lane.length());
    for (const glm::vec3& corner : b.corners()) {
      for (const Lot& lot : net().lots()) EXPECT_FALSE(lot.contains(corner));
    }
  }
}

TEST_F(City, ANearestLaneQueryAtABayWithItsHeadingFindsItsKerbLane) {
  // How a driver finds the lane to come in on for a stop it knows only by position and heading:
  // the nearest lane running that way, junction curves left out.
  LaneQuery q;
  // A junction curve can pass close by with nearly the same heading and would then compete with
  // the kerb lane.
  q.includeConnectors = false;
  q.maxHeadingDiffDeg = 45;
  for (const Bay& b : net().bays()) {
    SCOPED_TRACE(b.name);
    q.headingDeg = b.headingDeg;
    const LanePoint lp = net().nearestLanePoint(b.centre, q);
    ASSERT_TRUE(lp.valid());
    EXPECT_EQ(lp.lane, b.lane);
    EXPECT_NEAR(lp.along_m, b.laneAlong_m, 0.05f);
  }
}

TEST_F(City, StartsSitOnTheirLanes) {
  const auto check = [&](const Pose& p, LaneKind kind) {
    // A fatal check inside the lambda leaves only the lambda, so the remaining starts are still
    // checked.
    ASSERT_GE(p.lane, 0);
    const Lane& l = net().lanes()[p.lane];
    EXPECT_EQ(l.kind, kind);
    EXPECT_LT(flatDistance(l.path.pointAt(p.along_m), p.position), 0.01f);
    // Compared through headingDelta so that 359.99 and 0 count as neighbours; a plain difference
    // would be almost 360.
    EXPECT_NEAR(headingDelta(l.path.headingAt(p.along_m), p.headingDeg), 0.0f, 0.01f);
    EXPECT_TRUE(net().isOnRoad(p.position));
  };
  check(net().depotStart(), LaneKind::Street);
  check(net().highwayStart(), LaneKind::Highway);
  check(net().freeRunStart(), LaneKind::Street);
  EXPECT_EQ(net().lanes()[net().highwayStart().lane].index, 1);
}

TEST_F(City, LaneSamplesLinkOnAcrossJunctions) {
  const float spacing = 10.0f;
  const auto samples = net().sampleLanes(spacing);
  ASSERT_GT(samples.size(), 1000u);
  for (size_t i = 0; i < samples.size(); ++i) {
    const LaneSample& s = samples[i];
    const Lane& lane = net().lanes()[s.lane];
    if (s.successors.empty()) {
      EXPECT_TRUE(lane.mapEdgeEnd) << "sample " << i;
      continue;
    }
    // Successors of a sample are positions in the samples list, not lane ids, hence the range
    // check before they are used.
    for (int next : s.successors) {
      ASSERT_GE(next, 0);
      ASSERT_LT(next, static_cast<int>(samples.size()));
      EXPECT_LE(flatDistance(s.position, samples[next].position), spacing + 0.01f);
      // Two samples on one spot, as could happen where one lane ends and the next begins, would
      // make a link of no length.
      EXPECT_GT(flatDistance(s.position, samples[next].position), 0.0f);
    }
  }
}

TEST_F(City, NearestLanePointKnowsSideAndDirection) {
  const Pose& depot = net().depotStart();  // northbound, next to the centre line
  const glm::vec3 right = rightOf(headingVector(depot.headingDeg));
  const LanePoint p = net().nearestLanePoint(depot.position + right * 1.0f);
  EXPECT_EQ(p.lane, depot.lane);
  EXPECT_NEAR(p.lateral_m, 1.0f, 1e-3f);
  EXPECT_NEAR(p.along_m, depot.along_m, 1e-3f);
  // Half a lane to the left is the centre line; a bit more and the southbound lane is nearer,
  // unless the query insists on heading north.
  const glm::vec3 left = depot.position - right * 2.5f;
  // With 3.5 m lanes this point is 2.5 m from the northbound lane's middle and only 1.0 m from the
  // southbound one's, so the southbound lane wins.
  const LanePoint other = net().nearestLanePoint(left);
  EXPECT_NE(other.lane, depot.lane);
  EXPECT_NEAR(std::abs(headingDelta(other.headingDeg, depot.headingDeg)), 180.0f, 0.1f);
  LaneQuery north;
  north.headingDeg = depot.headingDeg;
  north.includeConnectors = false;
  const LanePoint same = net().nearestLanePoint(left, north);
  EXPECT_EQ(same.lane, depot.lane);
  EXPECT_NEAR(same.lateral_m, -2.5f, 1e-3f);
}

TEST_F(City, NearestLanePointMatchesAFullSearch) {
  for (float x = -60; x < 900; x += 37) {
    for (float z = -60; z < 560; z += 41) {
      const glm::vec3 p{x, 0, z};
      float best = INFINITY, bestForward = INFINITY;
      for (const Lane& l : net().lanes()) {
        const Projection pr = l.path.project(p);
        best = std::min(best, pr.distance);
        if (l.kind != LaneKind::Connector &&
            std::abs(headingDelta(90, l.path.headingAt(pr.along))) <= 90) {
          bestForward = std::min(bestForward, pr.distance);
        }
      }
      // Distances are compared, not lane ids: lanes that share an end point can be equally near,
      // and either is a right answer.
      EXPECT_NEAR(net().nearestLanePoint(p).distance_m, best, 1e-4f) << x << ", " << z;
      LaneQuery east;
      east.headingDeg = 90;
      east.includeConnectors = false;
      const LanePoint lp = net().nearestLanePoint(p, east);
      EXPECT_NEAR(lp.distance_m, bestForward, 1e-4f) << x << ", " << z;
      EXPECT_EQ(net().lanes()[lp.lane].kind == LaneKind::Connector, false);
    }
  }
}

// The search takes its lanes from a grid around the point: points far outside the city, on the
// cells' edges and with a heading filter must still find what a search of every lane finds.
TEST_F(City, NearestLanePointOutsideAndAcrossCellsMatchesAFullSearch) {
  std::vector<glm::vec3> points = {
      {-3000, 0, -3000}, {5000, 0, 200}, {400, 0, 9000}, {-1e6f, 0, 1e6f}};
  for (float x = -25; x < 900; x += 12.5f) points.push_back({x, 0, 250.0f + 0.37f * x});
  for (const glm::vec3& p : points) {
    for (float heading : {0.0f, 90.0f, 225.0f}) {
      float best = INFINITY;
      for (const Lane& l : net().lanes()) {
        const Projection pr = l.path.project(p);
        // Connectors take part in this search because the query below leaves them in, unlike the
        // one in the test before.
        if (std::abs(headingDelta(heading, l.path.headingAt(pr.along))) <= 45) {
          best = std::min(best, pr.distance);
        }
      }
      LaneQuery q;
      q.headingDeg = heading;
      q.maxHeadingDiffDeg = 45;
      const LanePoint lp = net().nearestLanePoint(p, q);
      ASSERT_TRUE(lp.valid()) << p.x << ", " << p.z;
      // The tolerance grows with the distance. The furthest point is about 1.4 million metres
      // away, where neighbouring floats are 0.125 apart, so a fixed 0.0001 could not be met.
      EXPECT_NEAR(lp.distance_m, best, 1e-4f * std::max(1.0f, best)) << p.x << ", " << p.z;
    }
  }
  // A point that is not a number finds no lane and does not crash.
  EXPECT_FALSE(net().nearestLanePoint({NAN, 0, 0}).valid());
}

TEST_F(City, SpawnPointsRunAheadAndBehindOnTheLane) {
  const Pose& depot = net().depotStart();
  const LanePoint at = net().lanePoint(depot.lane, depot.along_m);
  const SpawnPoints sp = net().spawnPointsAround(at, 5.0f, 20);
  const float length = net().lanes()[depot.lane].length();
  EXPECT_EQ(sp.forward.size(), static_cast<size_t>((length - at.along_m) / 5.0f));
  // The cast drops the part step: a start 32 m along has 32 / 5 = 6.4, so six points behind it,
  // the last one 2 m from the lane's beginning.
  EXPECT_EQ(sp.backward.size(), static_cast<size_t>(at.along_m / 5.0f));
  // Starting from the depot itself also checks that the first point is one full step away and not
  // on the start.
  float last = at.along_m;
  for (const Pose& p : sp.forward) {
    EXPECT_NEAR(p.along_m - last, 5.0f, 1e-3f);
    EXPECT_NEAR(headingDelta(p.headingDeg, depot.headingDeg), 0.0f, 0.01f);
    last = p.along_m;
  }
  last = at.along_m;
  for (const Pose& p : sp.backward) {
    EXPECT_NEAR(last - p.along_m, 5.0f, 1e-3f);
    EXPECT_GE(p.along_m, 0.0f);
    last = p.along_m;
  }
  // From a zone's pose: facing the other way picks the opposing lane.
  const SpawnPoints same = net().spawnPointsAround(depot.position, depot.headingDeg, 5.0f, 20);
  ASSERT_FALSE(same.forward.empty());
  EXPECT_EQ(same.forward[0].lane, depot.lane);
  const SpawnPoints other =
      net().spawnPointsAround(depot.position, depot.headingDeg + 180, 5.0f, 20);
  ASSERT_FALSE(other.forward.empty());
  const auto opposing = net().opposingLanes(depot.lane);
  EXPECT_NE(std::find(opposing.begin(), opposing.end(), other.forward[0].lane), opposing.end());
}

TEST_F(City, BaysAreSpreadOverTheCity) {
  std::set<int> streets;
  // Infinities the wrong way round let the first bay set both corners. The y of each corner holds
  // the world z.
  glm::vec2 lo{INFINITY}, hi{-INFINITY};
  for (const Bay& b : net().bays()) {
    streets.insert(b.street);
    lo = glm::min(lo, glm::vec2(b.centre.x, b.centre.z));
    hi = glm::max(hi, glm::vec2(b.centre.x, b.centre.z));
  }
  EXPECT_GE(streets.size(), 12u);
  EXPECT_GT(hi.x - lo.x, 0.8f * 490);
  EXPECT_GT(hi.y - lo.y, 0.8f * 495);
  for (const CareerRoute& r : net().careerRoutes()) {
    // A set drops duplicates, so equal sizes mean no route stops at the same bay twice.
    EXPECT_EQ(std::set<int>(r.bays.begin(), r.bays.end()).size(), r.bays.size()) << r.name;
  }
}

// The lane beside runs the same way one lane width over on the side asked for, and the two
// answers undo each other; one-lane streets, connectors and bad ids have none.
TEST_F(City, TheLaneBesideRunsTheSameWayOneLaneOver) {
  const float width = net().style().laneWidth_m;
  int pairs = 0;
  for (const Lane& lane : net().lanes()) {
    for (const bool kerb : {true, false}) {
      const int other = net().laneBeside(lane.id, kerb);
      if (lane.kind == LaneKind::Connector || lane.street < 0) {
        EXPECT_EQ(other, -1) << lane.id;
        continue;
      }
      const int lanesEachWay = net().streets()[static_cast<size_t>(lane.street)].lanesEachWay;
      // Index 0 is next to the centre line and the highest index is at the kerb. With two lanes
      // each way, lane 0 has a neighbour only toward the kerb and lane 1 only toward the centre.
      const bool exists = kerb ? lane.index + 1 < lanesEachWay : lane.index > 0;
      if (!exists) {
        EXPECT_EQ(other, -1) << lane.id << (kerb ? " toward the kerb" : " toward the centre");
        continue;
      }
      ASSERT_GE(other, 0) << lane.id;
      const Lane& o = net().lanes()[static_cast<size_t>(other)];
      ++pairs;
      EXPECT_EQ(o.segment, lane.segment);
      EXPECT_EQ(o.forward, lane.forward);
      EXPECT_EQ(o.index, lane.index + (kerb ? 1 : -1));
      EXPECT_EQ(net().laneBeside(other, !kerb), lane.id);
      // Beside it all along, on the side asked for.
      for (float f : {0.1f, 0.5f, 0.9f}) {
        // Points are taken on the neighbour and measured against this lane, so the sign shows the
        // side: plus one lane width toward the kerb, minus one toward the centre.
        const Projection p = lane.path.project(o.path.pointAt(f * o.length()));
        EXPECT_NEAR(p.lateral, kerb ? width : -width, 0.05f) << lane.id << " at " << f;
      }
    }
  }
  EXPECT_GT(pairs, 0) << "no street of the city has two lanes each way";
  EXPECT_EQ(net().laneBeside(-1, true), -1);
  // One past the last valid id, the nearest wrong value above the range.
  EXPECT_EQ(net().laneBeside(static_cast<int>(net().lanes().size()), false), -1);
}

}  // namespace
}  // namespace world
