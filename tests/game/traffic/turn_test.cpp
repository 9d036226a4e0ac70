// Every shipped car model driven through the shipped city's junction turns on a flat floor,
// arriving at its lane's pace: the driver slows for the bend by itself, and its brakes, lock,
// wheelbase and tyres keep it on its lane through the turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "city_fixture.h"
#include "game/environment/road_network.h"
#include "game/traffic/traffic_graph_builder.h"
#include "platform/physics/rigid_body.h"
#include "traffic_fixture.h"

using platform::Vec3;
using traffic_test::bodyOf;
using traffic_test::TrafficWorld;

namespace {

float distanceToPath(const std::vector<glm::vec3>& path, const Vec3& p) {
  float best = std::numeric_limits<float>::max();
  const glm::vec2 q{p.x, p.z};
  for (std::size_t i = 1; i < path.size(); ++i) {
    const glm::vec2 a{path[i - 1].x, path[i - 1].z}, b{path[i].x, path[i].z};
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::length(q - (a + ab * t)));
  }
  return best;
}

platform::GameObject* findNode(const TrafficGraph& g, const std::string& name) {
  for (auto& h : g.nodes) {
    if (h.get() && h.get()->name() == name) return h.get();
  }
  return nullptr;
}

struct TurnRun {
  float worst_m = 0;        // farthest from the lane line
  bool reachedOut = false;  // got onto the lane after the turn
};

// Drives `model` from 36 m before connector `connector` through it onto the lane after it.
TurnRun driveTurn(const world::RoadNetwork& network, int connector, const TrafficCarModel& model) {
  TrafficWorld w;
  TrafficGraph g = buildTrafficGraph(w.scene(), network);
  const world::Lane& c = network.lanes()[static_cast<std::size_t>(connector)];
  const world::Lane& in = network.lanes()[static_cast<std::size_t>(c.predecessors.front())];
  const world::Lane& out = network.lanes()[static_cast<std::size_t>(c.successors.front())];
  // The fork at the end of the lane in leads into this connector only.
  int lastIn = 0;
  while (findNode(g, "Node " + std::to_string(in.id) + "/" + std::to_string(lastIn + 1))) ++lastIn;
  platform::GameObject* fork =
      findNode(g, "Node " + std::to_string(in.id) + "/" + std::to_string(lastIn));
  platform::GameObject* entry = findNode(g, "Node " + std::to_string(connector) + "/0");
  EXPECT_NE(fork, nullptr);
  EXPECT_NE(entry, nullptr);
  if (!fork || !entry) return {};
  fork->getComponent<Traffic_Node>()->NextNodes = {entry->handle()};
  platform::GameObject* start =
      findNode(g, "Node " + std::to_string(in.id) + "/" + std::to_string(std::max(0, lastIn - 6)));
  platform::GameObject* first =
      findNode(g, "Node " + std::to_string(in.id) + "/" + std::to_string(std::max(0, lastIn - 5)));
  auto* spawn =
      w.spawnPoint(start->transform().position(), first, start->transform().eulerAngles().y);
  auto* car = w.car(spawn, trafficCarTemplate(model));
  w.player->transform().setPosition(c.path.points().front() + glm::vec3(0, 0, 1));
  w.frames(1);
  const float pace_kmh = std::min(static_cast<float>(model.maxSpeed_kmh),
                                  start->getComponent<Traffic_Node>()->speed_kmh);
  bodyOf(car)->setVelocity(start->transform().forward() * (pace_kmh / 3.6f));
  std::vector<glm::vec3> path = in.path.points();
  for (auto& p : c.path.points()) path.push_back(p);
  for (auto& p : out.path.points()) path.push_back(p);
  TurnRun run;
  const glm::vec3 outMid = out.path.pointAt(std::min(20.0f, out.length() / 2));
  for (int i = 0; i < 60 * 14 && car->gameObject().activeSelf(); ++i) {
    w.frames(1);
    const Vec3 p = car->transform().position();
    run.worst_m = std::max(run.worst_m, distanceToPath(path, p));
    if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(outMid.x, outMid.z)) < 2) {
      run.reachedOut = true;
      break;
    }
  }
  return run;
}

// The connector of each kind (straight, left, right) with the smallest radius that the lane
// graph of the shipped city keeps.
std::vector<int> tightestKeptTurns(const world::RoadNetwork& network) {
  TrafficWorld probe;
  const TrafficGraph kept = buildTrafficGraph(probe.scene(), network);
  std::vector<int> tightest(4, -1);
  std::vector<float> radius(4, std::numeric_limits<float>::max());
  for (const world::Lane& l : network.lanes()) {
    if (l.kind != world::LaneKind::Connector) continue;
    if (!findNode(kept, "Node " + std::to_string(l.id) + "/0")) continue;
    const float turned = std::abs(
        glm::radians(std::remainder(l.path.headingAt(l.length()) - l.path.headingAt(0), 360.0f)));
    const float r = turned > 0.01f ? l.length() / turned : 1e6f;
    const auto k = static_cast<std::size_t>(l.turn);
    if (r < radius[k]) {
      radius[k] = r;
      tightest[k] = l.id;
    }
  }
  return tightest;
}

// Arriving at the street's pace, every model keeps its centre inside its lane (3.5 m wide)
// through the tightest turn of each kind the graph offers, and comes out onto the lane after.
TEST(TrafficTurns, EveryModelStaysInItsLaneThroughTheTightestTurnOfEachKind) {
  const world::RoadNetwork network = world::RoadNetwork::load(traffic_test::shippedCityPath());
  const std::vector<int> tightest = tightestKeptTurns(network);
  for (world::Turn kind : {world::Turn::Straight, world::Turn::Left, world::Turn::Right}) {
    const int connector = tightest[static_cast<std::size_t>(kind)];
    ASSERT_GE(connector, 0) << "no turn of kind " << static_cast<int>(kind);
    for (const TrafficCarModel& m : trafficCarModels()) {
      const TurnRun run = driveTurn(network, connector, m);
      EXPECT_LT(run.worst_m, 1.75f) << m.name << " on connector " << connector;
      EXPECT_TRUE(run.reachedOut) << m.name << " on connector " << connector;
    }
  }
}

}  // namespace
