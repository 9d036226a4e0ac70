// A traffic car reading the road, on hand-laid lanes: it keeps to its lane's pace, brakes before
// a right-angle turn and stays in its lane through it, stops at a red signal and goes on green,
// takes its turn at an unlit junction, and never stands nose to nose with the bus for good.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "city_fixture.h"
#include "game/rules/road_rules.h"
#include "game/traffic/traffic_graph_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "traffic_fixture.h"

using platform::Vec3;
using traffic_test::bodyOf;
using traffic_test::TrafficWorld;

namespace {

constexpr double kDt = traffic_test::kFrame;

int framesFor(double seconds) {
  return static_cast<int>(seconds / kDt);
}

float kmh(Vehicle_TrafficHandler* car) {
  Vec3 v = bodyOf(car)->velocity();
  v.y = 0;
  return glm::length(v) * 3.6f;
}

float distanceToPolyline(const std::vector<Vec3>& path, const Vec3& p) {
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

// A lane of nodes through `points` (each linked to the next; the last a dead end), every node
// at `pace_kmh`.
std::vector<platform::GameObject*> lane(TrafficWorld& w, const std::vector<Vec3>& points,
                                        float pace_kmh) {
  std::vector<platform::GameObject*> nodes(points.size());
  platform::GameObject* next = nullptr;
  for (std::size_t i = points.size(); i-- > 0;) {
    nodes[i] = w.node(points[i], next ? std::vector<platform::GameObject*>{next}
                                      : std::vector<platform::GameObject*>{});
    nodes[i]->getComponent<Traffic_Node>()->speed_kmh = pace_kmh;
    next = nodes[i];
  }
  return nodes;
}

std::vector<Vec3> straight(const Vec3& from, const Vec3& step, int count) {
  std::vector<Vec3> out;
  for (int i = 0; i < count; ++i) out.push_back(from + step * static_cast<float>(i));
  return out;
}

// ---- pace and bends ---------------------------------------------------------------------

struct PaceCase {
  float pace_kmh;
  float length_m;
};

// Off the line on a long straight, a car settles at its lane's pace (the city's 50, the
// highway's 90) and keeps there: neither its old top speed of about 30 nor its model's top speed.
TEST(TrafficRoadReading, SettlesAtTheLanePaceOnAStraight) {
  for (const PaceCase c : {PaceCase{50, 500}, PaceCase{90, 900}}) {
    TrafficWorld w;
    auto nodes =
        lane(w, straight({0, 0, 0}, {0, 0, 6}, static_cast<int>(c.length_m / 6)), c.pace_kmh);
    auto* car = w.car(w.spawnPoint({0, 0, -6}, nodes[0]));
    w.player->transform().setPosition({0, 0, c.length_m / 2});
    float fastest = 0, slowestLate = 1e9f;
    const double settle = c.pace_kmh > 60 ? 14 : 8;
    for (int i = 0; i < framesFor(settle + 6) && car->gameObject().activeSelf(); ++i) {
      w.frames(1);
      fastest = std::max(fastest, kmh(car));
      if (i > framesFor(settle)) slowestLate = std::min(slowestLate, kmh(car));
    }
    EXPECT_LT(fastest, c.pace_kmh + 4) << c.pace_kmh;
    EXPECT_GT(slowestLate, c.pace_kmh - 4) << c.pace_kmh;
  }
}

// 80 m of straight at 50 km/h, a right-angle right turn of 10 m radius, then straight on east.
TEST(TrafficRoadReading, BrakesBeforeARightAngleTurnAndStaysInItsLane) {
  TrafficWorld w;
  std::vector<Vec3> points = straight({0, 0, -60}, {0, 0, 6}, 24);  // to z = 78
  const float radius = 10;
  const Vec3 centre{radius, 0, 80};
  for (int k = 0; k <= 6; ++k) {
    const float a = glm::radians(90.0f * static_cast<float>(k) / 6);
    points.push_back(centre + Vec3(-radius * std::cos(a), 0, radius * std::sin(a)));
  }
  for (int k = 1; k <= 10; ++k) points.push_back({radius + 6.0f * k, 0, 80 + radius});
  std::vector<Vec3> path = points;
  path.insert(path.begin(), Vec3(0, 0, -70));
  auto nodes = lane(w, points, 50);
  auto* spawn = w.spawnPoint({0, 0, -66}, nodes[0]);
  auto* car = w.car(spawn);
  w.player->transform().setPosition({20, 0, 60});
  w.frames(1);
  bodyOf(car)->setVelocity({0, 0, 50 / 3.6f});

  float worst_m = 0, atTurn_kmh = -1, before_kmh = -1, slowest_kmh = 1e9f;
  bool braked = false, out = false;
  for (int i = 0; i < framesFor(20) && car->gameObject().activeSelf(); ++i) {
    w.frames(1);
    const Vec3 p = car->transform().position();
    worst_m = std::max(worst_m, distanceToPolyline(path, p));
    if (before_kmh < 0 && p.z > 40) before_kmh = kmh(car);
    if (atTurn_kmh < 0 && p.z > 80) atTurn_kmh = kmh(car);
    if (p.z > 70 && p.x < radius) slowest_kmh = std::min(slowest_kmh, kmh(car));
    braked = braked || (p.z < 80 && car->slowingFor() == Vehicle_TrafficHandler::SlowFor::Bend);
    if (p.x > radius + 30) {
      out = true;
      break;
    }
  }
  EXPECT_GT(before_kmh, 44) << "it kept the street's pace until the bend drew near";
  EXPECT_TRUE(braked) << "it never slowed for the bend";
  // sqrt(3.5 m/s^2 x 10 m) is 21 km/h; a little over is the tyres' margin, 50 would slide off.
  EXPECT_GT(atTurn_kmh, 8);
  EXPECT_LT(atTurn_kmh, 28);
  EXPECT_GT(slowest_kmh, 5) << "it crawled round";
  EXPECT_LT(worst_m, 1.75f) << "its middle left the 3.5 m lane";
  EXPECT_TRUE(out) << "it never came out of the turn";
}

// ---- signals ----------------------------------------------------------------------------

platform::GameObject* findNode(const TrafficGraph& g, const std::string& name) {
  for (auto& h : g.nodes) {
    if (h.get() && h.get()->name() == name) return h.get();
  }
  return nullptr;
}

// Straight across a signalled junction of the small city, east-west (signal group 1): with no
// offset, 20 s green, 2 s amber and 1 s all red, group 1 shows red until 23 s and green to 43 s.
TEST(TrafficRoadReading, ARedSignalHoldsACarAtItsLineAndGreenReleasesIt) {
  TrafficWorld w;
  auto network = std::make_shared<world::RoadNetwork>(traffic_test::trafficCity());
  TrafficGraph g = buildTrafficGraph(w.scene(), *network);
  auto* rules = w.scene().createObject("RoadRules")->addComponent<rules::RoadRules>();
  rules->network = network;
  rules->timing = {20, 2, 1, 0};

  const world::Lane* crossing = nullptr;
  for (const world::Lane& l : network->lanes()) {
    if (l.kind != world::LaneKind::Connector || l.turn != world::Turn::Straight) continue;
    const world::Junction& j = network->junctions()[static_cast<std::size_t>(l.junction)];
    if (!rules::signalled(j) || rules::signalGroup(l.path.headingAt(0)) != 1) continue;
    if (!findNode(g, "Node " + std::to_string(l.id) + "/0")) continue;
    crossing = &l;
    break;
  }
  ASSERT_NE(crossing, nullptr);
  const world::Lane& in =
      network->lanes()[static_cast<std::size_t>(crossing->predecessors.front())];
  int last = 0;
  while (findNode(g, "Node " + std::to_string(in.id) + "/" + std::to_string(last + 1))) ++last;
  ASSERT_GE(last, 6);
  platform::GameObject* fork =
      findNode(g, "Node " + std::to_string(in.id) + "/" + std::to_string(last));
  platform::GameObject* line = findNode(g, "Node " + std::to_string(crossing->id) + "/0");
  ASSERT_TRUE(line->getComponent<Traffic_Node>()->stopLine);
  fork->getComponent<Traffic_Node>()->NextNodes = {line->handle()};
  platform::GameObject* start =
      findNode(g, "Node " + std::to_string(in.id) + "/" + std::to_string(last - 6));
  platform::GameObject* first =
      findNode(g, "Node " + std::to_string(in.id) + "/" + std::to_string(last - 5));
  auto* car =
      w.car(w.spawnPoint(start->transform().position(), first, start->transform().eulerAngles().y));
  w.player->transform().setPosition(line->transform().position() + Vec3(0, 0, 60));

  const Vec3 lineAt = line->transform().position();
  const Vec3 ahead = line->transform().forward();
  auto pastLine = [&] { return glm::dot(car->transform().position() - lineAt, ahead); };
  float furthest = -1e9f;
  while (w.engine.time().time() < 22) {
    w.frames(1);
    furthest = std::max(furthest, pastLine());
  }
  EXPECT_LT(furthest + car->HalfLength, 0.0f) << "its bumper crossed the line on red";
  EXPECT_GT(furthest + car->HalfLength, -4.0f) << "it stopped well short of the line";
  EXPECT_LT(kmh(car), 1.0f);
  EXPECT_EQ(car->slowingFor(), Vehicle_TrafficHandler::SlowFor::Signal);
  while (w.engine.time().time() < 32) w.frames(1);
  EXPECT_GT(pastLine(), 15.0f) << "it did not go on green";
}

// ---- right of way at an unlit junction --------------------------------------------------

// A crossing of two one-lane-each-way roads at the origin, laid by hand, with no signals: a car
// running north (lane x = 1.75) and one running west (lane z = 1.75), which comes from the
// northbound car's right. Each lane has a stop line 7 m from the middle and two nodes inside.
struct Crossing {
  explicit Crossing(TrafficWorld& w) {
    north = lane(w,
                 {{1.75f, 0, -60},
                  {1.75f, 0, -54},
                  {1.75f, 0, -48},
                  {1.75f, 0, -42},
                  {1.75f, 0, -36},
                  {1.75f, 0, -30},
                  {1.75f, 0, -24},
                  {1.75f, 0, -18},
                  {1.75f, 0, -13},
                  {1.75f, 0, -7},
                  {1.75f, 0, -1},
                  {1.75f, 0, 5},
                  {1.75f, 0, 11},
                  {1.75f, 0, 17},
                  {1.75f, 0, 23},
                  {1.75f, 0, 29},
                  {1.75f, 0, 35},
                  {1.75f, 0, 41}},
                 50);
    west = lane(w,
                {{60, 0, 1.75f},
                 {54, 0, 1.75f},
                 {48, 0, 1.75f},
                 {42, 0, 1.75f},
                 {36, 0, 1.75f},
                 {30, 0, 1.75f},
                 {24, 0, 1.75f},
                 {18, 0, 1.75f},
                 {13, 0, 1.75f},
                 {7, 0, 1.75f},
                 {1, 0, 1.75f},
                 {-5, 0, 1.75f},
                 {-11, 0, 1.75f},
                 {-17, 0, 1.75f},
                 {-23, 0, 1.75f},
                 {-29, 0, 1.75f},
                 {-35, 0, 1.75f},
                 {-41, 0, 1.75f}},
                50);
    for (auto* nodes : {&north, &west}) {
      for (int k = 9; k <= 11; ++k) {
        auto* n = (*nodes)[static_cast<std::size_t>(k)]->getComponent<Traffic_Node>();
        n->junction = 0;
        n->stopLine = k == 9;
        n->junctionCentre = Vec3(0);
        n->junctionRadius_m = 7;
      }
      // Lane headings on the nodes, as the lane-graph builder sets them.
      const Vec3 d = (*nodes)[1]->transform().position() - (*nodes)[0]->transform().position();
      for (auto* n : *nodes) {
        n->transform().setRotation(platform::math::euler(0, glm::degrees(std::atan2(d.x, d.z)), 0));
      }
    }
  }
  std::vector<platform::GameObject*> north, west;
};

// Both arrive together: the one from the right goes first, the other slows at its line and
// follows once the junction is clear; they never touch.
TEST(TrafficRoadReading, TwoCarsMeetingAtAnUnlitJunctionPassOneAfterTheOther) {
  TrafficWorld w;
  Crossing x(w);
  auto* northbound = w.car(w.spawnPoint({1.75f, 0, -46}, x.north[3], 0));
  auto* westbound = w.car(w.spawnPoint({46, 0, 1.75f}, x.west[3], 270));
  w.player->transform().setPosition({-60, 0, -60});
  const Vec3 conflict{1.75f, 0, 1.75f};
  double northAt = -1, westAt = -1;
  float closest = 1e9f;
  bool northGaveWay = false, westGaveWay = false;
  using SlowFor = Vehicle_TrafficHandler::SlowFor;
  for (int i = 0; i < framesFor(25) && (northAt < 0 || westAt < 0); ++i) {
    w.frames(1);
    const double t = w.engine.time().time();
    // Each hands itself back at the dead end of its lane, well past the junction.
    const bool bothShown =
        northbound->gameObject().activeSelf() && westbound->gameObject().activeSelf();
    const Vec3 n = northbound->transform().position(), e = westbound->transform().position();
    if (bothShown) {
      closest = std::min(closest, glm::distance(glm::vec2(n.x, n.z), glm::vec2(e.x, e.z)));
    }
    if (northAt < 0 && n.z > conflict.z + 3) northAt = t;
    if (westAt < 0 && e.x < conflict.x - 3) westAt = t;
    northGaveWay = northGaveWay || (northbound->slowingFor() == SlowFor::GiveWay && n.z < -7);
    westGaveWay = westGaveWay || westbound->slowingFor() == SlowFor::GiveWay;
  }
  ASSERT_GT(westAt, 0) << "the car from the right never crossed";
  ASSERT_GT(northAt, 0) << "the car that gave way never crossed";
  EXPECT_LT(westAt, northAt) << "the car from the right should go first";
  EXPECT_TRUE(northGaveWay) << "the northbound car never slowed to give way at its line";
  EXPECT_FALSE(westGaveWay) << "the car with the right of way gave way";
  EXPECT_GT(closest, 3.0f) << "they came within touching distance";
}

// ---- room on the far side ---------------------------------------------------------------

// The crossing above with a vehicle standing on the northbound car's way out (the lane leaves
// the junction at z = 11): the car waits at its line rather than pull in and stand across the
// junction, where the westbound traffic and the bus would have to wait on it. A vehicle far
// enough on, or standing on the other side of the road, leaves it room; once the way out clears
// it goes, and a way out that never clears holds it only kExitPatience_s.
TEST(TrafficRoadReading, ACarWaitsAtItsLineWhileTheWayOutOfTheJunctionIsHeld) {
  struct Case {
    const char* what;
    Vec3 at;        // the vehicle past the junction
    float heading;  // its heading
    bool bus;       // the player's bus rather than a traffic car
    bool holds;     // the car should wait at its line for it
  };
  const Case cases[] = {
      {"a car standing just past the junction", {1.75f, 0, 15}, 0, false, true},
      {"the bus standing just past the junction", {1.75f, 0, 18}, 0, true, true},
      {"a car standing well on down the street", {1.75f, 0, 38}, 0, false, false},
      {"a car standing on the other side of the road", {-1.75f, 0, 15}, 180, false, false},
  };
  using SlowFor = Vehicle_TrafficHandler::SlowFor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrafficWorld w;
    Crossing x(w);
    w.player->transform().setPosition({-60, 0, -60});
    Vehicle_TrafficHandler* blocker = nullptr;
    if (c.bus) {
      w.player->transform().setPositionAndRotation(c.at, platform::math::euler(0, c.heading, 0));
      w.player->addComponent<platform::BoxCollider>()->setSize({2.5f, 3, 11});
    } else {
      blocker = w.car(w.spawnPoint(c.at, x.north[16], c.heading));
      traffic_test::pin(blocker);
    }
    auto* car = w.car(w.spawnPoint({1.75f, 0, -46}, x.north[3], 0));
    const float line = -7;  // the stop line's z
    float furthest = -1e9f;
    bool waitedForTheWayOut = false;
    for (int i = 0; i < framesFor(8); ++i) {
      w.frames(1);
      furthest = std::max(furthest, car->transform().position().z + car->HalfLength);
      waitedForTheWayOut = waitedForTheWayOut || car->slowingFor() == SlowFor::Exit;
    }
    if (!c.holds) {
      EXPECT_FALSE(waitedForTheWayOut);
      EXPECT_GT(furthest, line + 10) << "it did not cross the junction";
      continue;
    }
    EXPECT_TRUE(waitedForTheWayOut);
    EXPECT_LT(furthest, line) << "its bumper went over the line into the junction";
    EXPECT_GT(furthest, line - 4) << "it stopped well short of its line";
    EXPECT_LT(kmh(car), 1.0f);
    if (blocker) {
      // The way out clears: the car goes on within a few seconds.
      blocker->gameObject().setActive(false);
      w.frames(framesFor(5));
      EXPECT_GT(car->transform().position().z, line + 8) << "it stayed at its line";
    } else {
      // The bus stays: the car goes in after its patience runs out rather than wait for good.
      w.frames(framesFor(Vehicle_TrafficHandler::kExitPatience_s));
      EXPECT_GT(car->transform().position().z + car->HalfLength, line) << "it waited for good";
    }
  }
}

// ---- the bus ----------------------------------------------------------------------------

struct StandoffCase {
  const char* what;
  float busHeading_deg;  // the bus stands 9 m ahead of the car, across or along its lane
  bool carGivesWay;
};

// A car that stands braking for the bus, while the bus stands facing it (each waiting on the
// other), goes back to the pool within 10 s; a car queued behind the bus waits as long as the bus
// does.
TEST(TrafficRoadReading, ACarAndTheBusNeverHoldEachOtherForMoreThanTenSeconds) {
  for (const StandoffCase c : {StandoffCase{"the bus facing the car", 180, true},
                               StandoffCase{"the bus angled across the car's way", 200, true},
                               StandoffCase{"the car behind the bus", 0, false}}) {
    TrafficWorld w;
    auto* bus = w.block({0, 1.5f, 20}, {2.5f, 3.0f, 11}, "PlayerFollow");
    bus->transform().setRotation(platform::math::euler(0, c.busHeading_deg, 0));
    // Ahead of the car by the bus's own reckoning only when it faces the car.
    bus->addComponent<platform::RigidBody>()->setIsKinematic(true);
    auto nodes = lane(w, straight({0, 0, 0}, {0, 0, 6}, 20), 50);
    auto* spawn = w.spawnPoint({0, 0, -4}, nodes[0]);
    TrafficPool* pool = w.pool({spawn}, 1);
    pool->Player = bus->handle();
    pool->LatStart(1);
    auto* car = pool->CarsInPool[0].get()->getComponent<Vehicle_TrafficHandler>();
    double gone = -1;
    for (int i = 0; i < framesFor(20); ++i) {
      w.frames(1);
      if (!car->gameObject().activeSelf()) {
        gone = w.engine.time().time();
        break;
      }
    }
    if (c.carGivesWay) {
      EXPECT_GT(gone, 0) << c.what;
      EXPECT_LT(gone, 10.0) << c.what;
      EXPECT_EQ(pool->checkInvariant(), "") << c.what;
      EXPECT_EQ(pool->AvailableCars.size(), 1u) << c.what;
    } else {
      EXPECT_LT(gone, 0) << c.what << ": it gave way to a bus it was only queued behind";
      EXPECT_TRUE(car->waitingOnPlayer()) << c.what;
    }
  }
}

// Held up, the autopilot stands a few seconds and then edges on, and the car edges up behind
// whatever room that leaves: neither stands 6 s at a stretch. Counted a stretch at a time, a
// turning car and the bus once wedged each other at a junction mouth for half a minute, until
// the bus had crept so far across that it drove on over the centre line. The stand-off still
// ends: the car goes back to the pool.
TEST(TrafficRoadReading, ACarAndTheBusEdgingUpByTurnsStillEndTheirStandOff) {
  TrafficWorld w;
  auto* bus = w.block({0, 1.5f, 20}, {2.5f, 3.0f, 11}, "PlayerFollow");
  bus->transform().setRotation(platform::math::euler(0, 180, 0));
  bus->addComponent<platform::RigidBody>()->setIsKinematic(true);
  auto nodes = lane(w, straight({0, 0, 0}, {0, 0, 6}, 20), 50);
  auto* spawn = w.spawnPoint({0, 0, -4}, nodes[0]);
  TrafficPool* pool = w.pool({spawn}, 1);
  pool->Player = bus->handle();
  pool->LatStart(1);
  auto* car = pool->CarsInPool[0].get()->getComponent<Vehicle_TrafficHandler>();
  // Stands 3 s, then gives way 2.5 m over 1.5 s (the room the car edges into), and again.
  constexpr double kStand_s = 3, kEdge_s = 1.5;
  constexpr float kEdge_m = 2.5f;
  double gone = -1;
  float carMoved = 0;  // the fastest the car edged up while the bus stood off with it
  for (int i = 0; i < framesFor(30); ++i) {
    w.frames(1);
    const double t = w.engine.time().time();
    if (!car->gameObject().activeSelf()) {
      gone = t;
      break;
    }
    const double inCycle = std::fmod(t, kStand_s + kEdge_s);
    if (t > 2 && inCycle > kStand_s) {
      Vec3 p = bus->transform().position();
      p.z += kEdge_m / static_cast<float>(kEdge_s) * static_cast<float>(kDt);
      bus->transform().setPosition(p);
    }
    if (t > 4) carMoved = std::max(carMoved, kmh(car));
  }
  EXPECT_GT(carMoved, 2.0f) << "the car never edged up: the fixture shows nothing";
  EXPECT_GT(gone, 0) << "the car and the bus held each other for good";
  EXPECT_LT(gone, 20.0);
  EXPECT_EQ(pool->checkInvariant(), "");
}

}  // namespace
