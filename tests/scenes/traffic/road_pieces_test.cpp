// The gameplay scene's small traffic pieces where they stand: a road block at every city street
// end on the map edge that opens for the bus and for nothing else, the one-shot highway spawner,
// and the diagnostic zone where the highway leaves the map.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/traffic/traffic_manager.h"
#include "tests/scenes/traffic/traffic_route_world.h"

namespace traffic_route_test {
namespace {

std::vector<platform::GameObject*> childrenNamed(platform::Scene& scene, const std::string& root,
                                                 const std::string& prefix) {
  std::vector<platform::GameObject*> out;
  platform::GameObject* parent = scene.find(root);
  if (!parent) return out;
  for (platform::Transform* c : parent->transform().children()) {
    if (c->gameObject().name().rfind(prefix, 0) == 0) out.push_back(&c->gameObject());
  }
  return out;
}

platform::GameObject* child(platform::GameObject& o, const std::string& name) {
  for (platform::Transform* c : o.transform().children()) {
    if (c->gameObject().name() == name) return &c->gameObject();
  }
  return nullptr;
}

TEST(RoadPieces, EveryStreetEndAtTheMapEdgeIsBlockedUntilTheBusComes) {
  RouteTrafficWorld w;
  int cityEdges = 0, highwayEdges = 0;
  for (const world::Junction& j : w.network->junctions()) {
    if (!j.mapEdge) continue;
    const auto& segment = w.network->segments()[static_cast<std::size_t>(j.arms.front().segment)];
    const bool highway = w.network->streets()[static_cast<std::size_t>(segment.street)].highway;
    (highway ? highwayEdges : cityEdges) += 1;
  }
  platform::Scene& scene = w.engine.activeScene();
  const auto blocks = childrenNamed(scene, "RoadBlocks", "RoadBlock ");
  ASSERT_EQ(static_cast<int>(blocks.size()), cityEdges);
  ASSERT_GT(cityEdges, 0);
  EXPECT_EQ(static_cast<int>(childrenNamed(scene, "RoadBlocks", "CarStopper ").size()),
            highwayEdges);

  // A few seconds of traffic leave every block shut; the bus put into one block's zone opens
  // that block, and only that one.
  for (int i = 0; i < 60 * 5; ++i) w.step();
  for (platform::GameObject* b : blocks) {
    EXPECT_TRUE(child(*b, "Wall")->activeSelf()) << b->name();
    EXPECT_TRUE(child(*b, "Sign")->activeSelf()) << b->name();
  }
  platform::GameObject* zone = child(*blocks.front(), "BlockZone");
  ASSERT_NE(zone, nullptr);
  w.bus()->transform().setPositionAndRotation(zone->transform().position() + Vec3(0, 0.5f, 0),
                                              zone->transform().rotation());
  for (int i = 0; i < 5; ++i) w.step();
  EXPECT_FALSE(child(*blocks.front(), "Wall")->activeSelf());
  EXPECT_FALSE(child(*blocks.front(), "Sign")->activeSelf());
  for (std::size_t k = 1; k < blocks.size(); ++k) {
    EXPECT_TRUE(child(*blocks[k], "Wall")->activeSelf()) << blocks[k]->name();
  }
}

// On a career route the highway is far from the depot: the one-shot cars hide on their first
// frame and never enter the pool's queue; the first route gets none.
TEST(RoadPieces, TheHighwaySpawnerLeavesTheCareerCityAlone) {
  for (const int route : {1, 2}) {
    RouteTrafficWorld w(RouteTrafficSetup{.route = route});
    platform::GameObject* o = w.engine.activeScene().find("TrafficManager");
    ASSERT_NE(o, nullptr);
    auto* manager = o->getComponent<TrafficManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->TrafficSpawns.empty());
    for (int i = 0; i < 3; ++i) w.step();
    if (route == 1) {
      EXPECT_TRUE(manager->spawned().empty());
      continue;
    }
    EXPECT_EQ(manager->spawned().size(), manager->TrafficSpawns.size());
    for (const platform::ObjectHandle& car : manager->spawned()) {
      ASSERT_TRUE(car);
      EXPECT_FALSE(car.get()->activeSelf()) << car.get()->name();
    }
    EXPECT_EQ(w.pool()->checkInvariant(), "");
  }
}

}  // namespace
}  // namespace traffic_route_test
