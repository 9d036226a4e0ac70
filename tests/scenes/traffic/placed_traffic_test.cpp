// The traffic a level places outside the pool (overtaking cars, motorbikes, path vehicles), in
// the gameplay scene, headless: career route 1 with the autopilot, then free drive on the
// highway. Every frame each placed vehicle must be on the asphalt once placed, never inside the
// bus, and a motorbike upright; the placed kinds must all be there and move.

#include <gtest/gtest.h>

#include <map>

#include "game/traffic/bike_traffic_handler.h"
#include "game/traffic/path_traffic.h"
#include "game/traffic/vehicle_traffic_overtake.h"
#include "platform/core/scene.h"
#include "platform/physics/path_follower.h"
#include "tests/scenes/traffic/traffic_route_world.h"

namespace traffic_route_test {
namespace {

struct PlacedWatch {
  struct Seen {
    Vec3 first{0};
    float farthest = 0;
    double offRoadSince = -1;
  };
  // A vehicle brushing a kerb (a wheel over it on a corner) is not off the road, nor is a bike
  // a car knocked round onto it until it has been put back home; one whose middle stays off
  // the asphalt this long is.
  double offRoadLimit_s = 5.0;
  double longestOffRoad_s = 0;
  std::map<const platform::GameObject*, Seen> seen;
  std::vector<RouteTrafficWorld::Incident> offRoad, inBus, tipped;
  int overtakers = 0, bikes = 0, pathVehicles = 0, stopsAtStopNodes = 0;
  bool sawOvertake = false;

  void look(RouteTrafficWorld& w) {
    const double now = w.gameTime();
    platform::Scene& scene = w.engine.activeScene();
    Footprint bus;
    const bool haveBus = w.bus() != nullptr;
    if (haveBus) bus = footprintOf(w.bus()->gameObject());
    overtakers = bikes = pathVehicles = 0;
    auto check = [&](platform::GameObject& v, bool onRoadRequired,
                     const platform::ObjectHandle& node = {}, const std::string& state = {}) {
      const Vec3 pos = v.transform().position();
      Seen& s = seen.try_emplace(&v, Seen{pos, 0}).first->second;
      s.farthest = std::max(s.farthest, glm::distance(s.first, pos));
      const bool off = onRoadRequired && !w.network->isOnRoad(pos);
      if (!off) s.offRoadSince = -1;
      if (off && s.offRoadSince < 0) s.offRoadSince = now;
      if (off) longestOffRoad_s = std::max(longestOffRoad_s, now - s.offRoadSince);
      if (off && now - s.offRoadSince > offRoadLimit_s && offRoad.size() < 10) {
        std::string to;
        if (platform::GameObject* n = node.get()) {
          const Vec3 np = n->transform().position();
          to = ", driving to " + n->name() + " at " + describe(np) +
               (w.network->isOnRoad(np) ? "" : " (off the asphalt itself)");
        }
        offRoad.push_back({now, v.name() + " at " + describe(pos) + to + state});
      }
      if (haveBus && interpenetrate(bus, footprintOf(v), 0.3f) && inBus.size() < 10) {
        inBus.push_back({now, v.name() + " at " + describe(pos)});
      }
    };
    for (auto* car : scene.findObjectsOfType<VehicleTrafficOverTake>()) {
      ++overtakers;
      sawOvertake |= car->isOverTaking;
      check(car->gameObject(), true, car->currentNode);
    }
    for (auto* bike : scene.findObjectsOfType<BikeTrafficHandler>()) {
      ++bikes;
      check(bike->gameObject(), true, bike->currentNode,
            std::string(bike->isBraking ? " braking" : "") +
                (bike->isSlowingDown ? " slowing" : "") + " heading " +
                std::to_string(static_cast<int>(bike->transform().eulerAngles().y)) + " " +
                std::to_string(static_cast<int>(bike->currentSpeed)) + " km/h");
      const Vec3 e = bike->transform().eulerAngles();
      if (std::abs(std::remainder(e.z, 360.0f)) > 10 && tipped.size() < 10) {
        tipped.push_back({now, bike->gameObject().name() + " rolled " + std::to_string(e.z)});
      }
    }
    for (auto* v : scene.findObjectsOfType<AIMovement>()) {
      ++pathVehicles;
      check(v->gameObject(), true);
    }
    for (auto* v : scene.findObjectsOfType<KingAI>()) check(v->gameObject(), false);
  }

  int movedFarther(float metres) const {
    int n = 0;
    for (const auto& [v, s] : seen) n += s.farthest > metres;
    return n;
  }
};

// A timed route has all of it: the overtaking cars pull out and pass among the pool's cars.
TEST(PlacedTraffic, RouteOneWithOvertakersAndBikesOnTheAsphaltAndOutOfTheBus) {
  RouteTrafficWorld w;
  PlacedWatch watch;
  for (int i = 0; i < 60 * 240 && w.result() == "running"; ++i) {
    w.step();
    watch.look(w);
  }
  EXPECT_EQ(w.result(), "complete");
  EXPECT_EQ(watch.overtakers, 7);
  EXPECT_EQ(watch.bikes, 6);
  EXPECT_GE(watch.movedFarther(100), 3) << "placed vehicles that got anywhere";
  EXPECT_TRUE(watch.offRoad.empty()) << listed(watch.offRoad);
  RecordProperty("longestOffRoad_s", std::to_string(watch.longestOffRoad_s));
  EXPECT_TRUE(watch.inBus.empty()) << listed(watch.inBus);
  EXPECT_TRUE(watch.tipped.empty()) << listed(watch.tipped);
}

TEST(PlacedTraffic, FreeDriveOnTheHighwayBringsPathTrafficAheadOfTheBus) {
  RouteTrafficWorld w;
  VelstraPkg::MyGlobalValues::lvlmode = static_cast<int>(LevelMode::FreeDrive);
  w.engine.scenes().load("GamePlay");
  w.step();
  w.step();
  GlobalValues::current = 0;
  PlacedWatch watch;
  int mostPath = 0;
  for (int i = 0; i < 60 * 150; ++i) {
    w.step();
    watch.look(w);
    mostPath = std::max(mostPath, watch.pathVehicles);
  }
  RecordProperty("longestOffRoad_s", std::to_string(watch.longestOffRoad_s));
  EXPECT_EQ(watch.overtakers, 7) << "free drive has the overtaking cars";
  EXPECT_TRUE(watch.sawOvertake) << "no overtaking car ever pulled out";
  EXPECT_GT(GlobalValues::current, 0) << "the bus passed no progress marker";
  EXPECT_GE(mostPath, 1) << "no path vehicle was ever put on the highway";
  EXPECT_TRUE(watch.offRoad.empty()) << listed(watch.offRoad);
  EXPECT_TRUE(watch.inBus.empty()) << listed(watch.inBus);
}

TEST(PlacedTraffic, FollowsTheTrafficSetting) {
  struct Case {
    int density;
    std::size_t overtakers, bikes;
    bool pathTraffic;
  };
  // On a route: the bikes come first in placing order, then the overtaking cars.
  for (const Case c :
       {Case{0, 0, 0, false}, Case{1, 0, 4, true}, Case{2, 2, 6, true}, Case{3, 7, 6, true}}) {
    RouteTrafficWorld w(RouteTrafficSetup{.density = c.density});
    w.step();
    platform::Scene& scene = w.engine.activeScene();
    EXPECT_EQ(scene.findObjectsOfType<VehicleTrafficOverTake>().size() +
                  scene.findObjectsOfType<BikeTrafficHandler>().size(),
              c.overtakers + c.bikes)
        << "density " << c.density;
    EXPECT_EQ(scene.findObjectOfType<TrafficSystem>() != nullptr, c.pathTraffic);
  }
}

}  // namespace
}  // namespace traffic_route_test
