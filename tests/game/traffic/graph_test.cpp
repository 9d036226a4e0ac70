// The lane graph built from a road network: nodes along every lane with their ways on, the
// intended map-edge dead ends, pool spawn points and spawn zones.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "city_fixture.h"
#include "game/environment/content_error.h"
#include "game/traffic/traffic_graph_builder.h"
#include "platform/physics/collider.h"
#include "traffic_fixture.h"

using platform::Vec3;
using traffic_test::TrafficWorld;

namespace {

Traffic_Node* nodeOf(const platform::ObjectHandle& h) {
  return h.get() ? h.get()->getComponent<Traffic_Node>() : nullptr;
}

// The lane a node was sampled on, from its name "Node <lane>/<k>".
const world::Lane& laneOf(const world::RoadNetwork& network, const platform::ObjectHandle& h) {
  // Only the digits between the space and the slash matter. For "Node 12/3" the space is at 4 and
  // the slash at 7, so the substring is "12/3"; stoi stops at the slash and gives 12. That number
  // is used directly as an index into the network's lanes.
  const std::string& name = h.get()->name();
  const std::size_t space = name.find(' '), slash = name.find('/');
  return network.lanes()[static_cast<std::size_t>(std::stoi(name.substr(space + 1, slash)))];
}

bool isLeftTurn(const world::Lane& lane) {
  return lane.kind == world::LaneKind::Connector && lane.turn == world::Turn::Left;
}

float turnRadius(const world::Lane& lane) {
  // The heading change is folded into -180 to 180 degrees before its size is taken, so a lane
  // going from 350 to 10 degrees turns by 20 and not by 340. The radius is arc length over angle
  // in radians: 7.85 m through 90 degrees (1.571) gives about 5 m.
  const float turned = std::abs(glm::radians(
      std::remainder(lane.path.headingAt(lane.length()) - lane.path.headingAt(0), 360.0f)));
  // A lane that turns by 0.01 rad or less counts as straight. It gets the largest float, which
  // avoids dividing by nearly zero and keeps it above any minimum radius used here.
  return turned > 0.01f ? lane.length() / turned : std::numeric_limits<float>::max();
}

// Builds the test city's network and its graph afresh for each test. The graph's handles lead to
// objects in the scene of w, so w is declared first and destroyed last.
class BuiltGraph : public ::testing::Test {
 protected:
  BuiltGraph() : network(traffic_test::trafficCity()) {
    graph = buildTrafficGraph(w.scene(), network);
  }
  TrafficWorld w;
  world::RoadNetwork network;
  TrafficGraph graph;
};

TEST_F(BuiltGraph, EveryNodeHasAWayOnExceptAtTheMapEdge) {
  ASSERT_GT(graph.nodes.size(), 100u);
  std::set<platform::GameObject*> dead;
  for (auto& h : graph.deadEnds) dead.insert(h.get());
  int mapEdgeLanes = 0;
  for (const world::Lane& lane : network.lanes()) mapEdgeLanes += lane.mapEdgeEnd ? 1 : 0;
  ASSERT_GT(mapEdgeLanes, 0);
  EXPECT_EQ(static_cast<int>(graph.deadEnds.size()), mapEdgeLanes);
  for (auto& h : graph.nodes) {
    Traffic_Node* node = nodeOf(h);
    ASSERT_NE(node, nullptr);
    // A dead end must have no way on and lie past z 230. The edge is at 180 + 60 = 240, which
    // leaves the last node 10 m of play.
    if (dead.count(h.get())) {
      EXPECT_TRUE(node->NextNodes.empty());
      // East St runs on 60 m past North Rd (z 180) to the map edge.
      EXPECT_GT(h.get()->transform().position().z, 230) << h.get()->name();
    } else {
      EXPECT_FALSE(node->NextNodes.empty()) << h.get()->name();
    }
  }
  EXPECT_TRUE(strandedNodes(graph.nodes, graph.deadEnds).empty());
}

TEST_F(BuiltGraph, NodesFaceTheirWayOnAndStayClose) {
  for (auto& h : graph.nodes) {
    Traffic_Node* node = nodeOf(h);
    const Vec3 p = h.get()->transform().position();
    for (auto& next : node->NextNodes) {
      const Vec3 q = next.get()->transform().position();
      const float gap = glm::distance(p, q);
      EXPECT_LT(gap, 6.01f) << h.get()->name();
      // Closer nodes are left out of the direction check: over so short a gap the direction says
      // little, and a gap of zero would make the division below meaningless.
      if (gap > 0.5f) {
        // Both vectors have length 1, so 0.5 lets the way on lie up to 60 degrees off the node's
        // facing.
        EXPECT_GT(glm::dot(h.get()->transform().forward(), (q - p) / gap), 0.5f) << h.get()->name();
      }
    }
  }
}

TEST_F(BuiltGraph, JunctionNodesBranch) {
  // The last node of every kerb lane into a crossing of four arms offers straight on and right.
  std::map<int, platform::GameObject*> lastOnLane;
  // Later nodes overwrite earlier ones under the same lane id, so the last one on the lane
  // remains. This needs the graph to keep each lane's nodes in driving order.
  for (auto& h : graph.nodes) lastOnLane[laneOf(network, h).id] = h.get();  // sampled in order
  int crossings = 0;
  for (const world::Lane& lane : network.lanes()) {
    if (lane.kind != world::LaneKind::Street || lane.mapEdgeEnd) continue;
    const world::Segment& seg = network.segments()[static_cast<std::size_t>(lane.segment)];
    const int end = lane.toJunction;
    if (network.junctions()[static_cast<std::size_t>(end)].arms.size() != 4) continue;
    const auto& sameWay = lane.forward ? seg.forwardLanes : seg.backwardLanes;
    // The kerb lane has the highest index among the lanes going the same way, so of two lanes it
    // is index 1.
    if (lane.index != static_cast<int>(sameWay.size()) - 1) continue;
    ++crossings;
    platform::GameObject* last = lastOnLane[lane.id];
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getComponent<Traffic_Node>()->NextNodes.size(), 2u) << last->name();
  }
  EXPECT_EQ(crossings, 4);  // the middle crossing of the grid
}

TEST_F(BuiltGraph, SpawnPointsSitOnTheRoadBeforeTheirFirstNode) {
  ASSERT_GT(graph.spawnPoints.size(), 10u);
  for (auto& h : graph.spawnPoints) {
    platform::GameObject* point = h.get();
    auto* spawn = point->getComponent<Traffic_SpawnPoint>();
    ASSERT_NE(spawn, nullptr);
    ASSERT_TRUE(spawn->FirstNode);
    const Vec3 p = point->transform().position();
    const Vec3 n = spawn->FirstNode.get()->transform().position();
    EXPECT_TRUE(network.isOnRoad(p)) << point->name();
    // Only the sign counts, since n - p isn't normalised: the first node must lie in front of the
    // point and not behind it.
    EXPECT_GT(glm::dot(point->transform().forward(), n - p), 0) << point->name();
    EXPECT_LE(glm::distance(p, n), 6.01f);
  }
}

TEST_F(BuiltGraph, ZonesOfferPointsAheadEitherWay) {
  ASSERT_FALSE(graph.zones.empty());
  for (auto& h : graph.zones) {
    platform::GameObject* zone = h.get();
    EXPECT_EQ(zone->tag(), "SpawnPoint");
    auto* box = zone->getComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    auto* list = zone->getComponent<SpawnLinkedList>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->ForwardPoints.empty()) << zone->name();
    EXPECT_FALSE(list->BackwardPoints.empty()) << zone->name();
    const Vec3 at = zone->transform().position();
    const Vec3 facing = zone->transform().forward();
    bool sameWay = false, oncoming = false;
    for (auto& p : list->ForwardPoints) {
      const Vec3 q = p.get()->transform().position();
      // The offset is projected onto the zone's facing, so a point 25 m ahead and 10 m aside
      // counts as 25, while one 18 m ahead fails however far aside it is.
      EXPECT_GT(glm::dot(q - at, facing), 20) << zone->name() << " " << p.get()->name();
      EXPECT_TRUE(p.get()->getComponent<Traffic_SpawnPoint>()->FirstNode);
      const float heading = glm::dot(p.get()->transform().forward(), facing);
      // A point within 60 degrees of the zone's facing goes the same way and one beyond 120 is
      // oncoming. A crossing lane at 90 degrees gives about 0 and counts as neither.
      sameWay |= heading > 0.5f;
      oncoming |= heading < -0.5f;
    }
    EXPECT_TRUE(sameWay && oncoming) << zone->name();
    for (auto& p : list->BackwardPoints) {
      EXPECT_LT(glm::dot(p.get()->transform().position() - at, facing), -20) << zone->name();
    }
    // Nearest first: the first point is no farther than the last.
    const auto dist = [&](const platform::ObjectHandle& p) {
      return glm::distance(p.get()->transform().position(), at);
    };
    EXPECT_LE(dist(list->ForwardPoints.front()), dist(list->ForwardPoints.back()) + 0.01f);
  }
}

TEST_F(BuiltGraph, LeftTurnsOnlyWhereTheOtherWaysAreTightTurns) {
  const float tight = TrafficGraphOptions{}.minTurnRadius_m;
  int leftNodes = 0;
  for (auto& h : graph.nodes) {
    const world::Lane& lane = laneOf(network, h);
    if (isLeftTurn(lane)) {
      ++leftNodes;
      // Kept only where the lane in has no other way but tight turns: a bend, the end of a
      // side street, the inner lane of a two-lane street that meets a crossing street.
      for (int in : lane.predecessors) {
        // Looks back from the left turn to the lanes leading into it, then at all their ways out,
        // since whether the turn may stay depends on what else those lanes offer.
        for (int out : network.lanes()[static_cast<std::size_t>(in)].successors) {
          const world::Lane& other = network.lanes()[static_cast<std::size_t>(out)];
          EXPECT_TRUE(isLeftTurn(other) || turnRadius(other) < tight)
              << h.get()->name() << ": lane " << in << " could go another way";
        }
      }
    }
    int left = 0, other = 0;
    for (auto& next : nodeOf(h)->NextNodes) {
      const world::Lane& to = laneOf(network, next);
      // Comparing addresses works because laneOf returns references into the network's own lane
      // list. A step along the node's own lane is no choice of direction, so it is skipped.
      if (&to == &lane) continue;
      (isLeftTurn(to) ? left : other) += 1;
    }
    EXPECT_FALSE(left > 0 && other > 0) << h.get()->name() << " may still turn left";
  }
  EXPECT_GT(leftNodes, 0) << "the bends at the grid's corners keep their left turns";
  EXPECT_TRUE(strandedNodes(graph.nodes, graph.deadEnds).empty());
}

TEST_F(BuiltGraph, TightTurnsOnlyWhereTheLaneHasNoGentlerWay) {
  const float tight = TrafficGraphOptions{}.minTurnRadius_m;
  std::set<int> keptTight;
  for (auto& h : graph.nodes) {
    const world::Lane& lane = laneOf(network, h);
    if (lane.kind == world::LaneKind::Connector && turnRadius(lane) < tight)
      keptTight.insert(lane.id);
    int tightNext = 0, gentleNext = 0;
    for (auto& next : nodeOf(h)->NextNodes) {
      const world::Lane& to = laneOf(network, next);
      // Only a step onto a connector chooses a turn; going on along the same lane, or from a
      // connector out onto a street, isn't counted.
      if (&to == &lane || to.kind != world::LaneKind::Connector) continue;
      (turnRadius(to) < tight ? tightNext : gentleNext) += 1;
    }
    EXPECT_FALSE(tightNext > 0 && gentleNext > 0) << h.get()->name() << " may take a tight turn";
  }
  // The network has tight turns to leave out: the right turns round narrow corners.
  int tightInNetwork = 0;
  for (const world::Lane& lane : network.lanes()) {
    tightInNetwork += lane.kind == world::LaneKind::Connector && turnRadius(lane) < tight ? 1 : 0;
  }
  EXPECT_GT(tightInNetwork, static_cast<int>(keptTight.size()));

  TrafficGraphOptions every;
  // No radius is below 0, so with this minimum no turn is tight and the graph must gain nodes. It
  // is built in a world of its own, so its objects don't mix with the fixture's.
  every.minTurnRadius_m = 0;
  TrafficWorld other;
  const TrafficGraph full = buildTrafficGraph(other.scene(), network, every);
  EXPECT_GT(full.nodes.size(), graph.nodes.size());
  EXPECT_TRUE(strandedNodes(full.nodes, full.deadEnds).empty());
}

TEST_F(BuiltGraph, LeftTurnsCanBeKept) {
  TrafficGraphOptions options;
  options.leftTurns = true;
  TrafficWorld other;
  const TrafficGraph full = buildTrafficGraph(other.scene(), network, options);
  int forksWithLeft = 0;
  for (auto& h : full.nodes) {
    bool left = false, straightOrRight = false;
    for (auto& next : nodeOf(h)->NextNodes) {
      const world::Lane& to = laneOf(network, next);
      left |= isLeftTurn(to);
      straightOrRight |= to.kind == world::LaneKind::Connector && !isLeftTurn(to);
    }
    // A node inside a connector whose next node is on that same connector sets just one of the
    // flags. Both together mean a real fork, where a left turn is offered beside another way.
    forksWithLeft += left && straightOrRight ? 1 : 0;
  }
  EXPECT_GT(forksWithLeft, 4);
  EXPECT_GT(full.nodes.size(), graph.nodes.size());
  EXPECT_TRUE(strandedNodes(full.nodes, full.deadEnds).empty());
}

TEST(TrafficGraphCheck, StrandedNodesAreNamed) {
  TrafficWorld w;
  auto* end = w.node({0, 0, 20});
  auto* lost = w.node({0, 0, 30}, {w.node({0, 0, 40})});
  auto* stray = w.node({5, 0, 0});
  auto* ok = w.node({0, 0, 10}, {end});
  // Destroying its only successor leaves lost with an entry in NextNodes that leads nowhere, which
  // must count as no way on. In contrast, stray never had an entry, and ok still leads to end.
  w.scene().destroy(lost->getComponent<Traffic_Node>()->NextNodes[0].get());
  w.frames(1);
  const std::vector<platform::ObjectHandle> nodes = {ok->handle(), end->handle(), lost->handle(),
                                                     stray->handle()};
  // The names come back in the order of the node list. The node end has no way on either, but is
  // excused because it is listed as a dead end.
  EXPECT_EQ(strandedNodes(nodes, {end->handle()}),
            (std::vector<std::string>{lost->name(), stray->name()}));
  EXPECT_EQ(strandedNodes(nodes, {end->handle(), lost->handle(), stray->handle()}),
            std::vector<std::string>{});
}

TEST(TrafficGraphCheck, ShippedCityBuildsWithZonesOnTheHighway) {
  TrafficWorld w;
  const world::RoadNetwork network = world::RoadNetwork::load(traffic_test::shippedCityPath());
  TrafficGraph graph;
  ASSERT_NO_THROW(graph = buildTrafficGraph(w.scene(), network));
  EXPECT_GT(graph.nodes.size(), 500u);
  EXPECT_GT(graph.spawnPoints.size(), 50u);
  int highwayZones = 0;
  for (auto& h : graph.zones) {
    const world::LanePoint at = network.nearestLanePoint(h.get()->transform().position());
    const world::Lane& lane = network.lanes()[static_cast<std::size_t>(at.lane)];
    highwayZones += lane.kind == world::LaneKind::Highway ? 1 : 0;
  }
  EXPECT_GT(highwayZones, 1);
}

}  // namespace
