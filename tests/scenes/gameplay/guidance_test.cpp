// Route guidance in the gameplay scene: the turn cue, the distance to the stop and the minimap
// on the driving display, the bay lit in the world, and the minimap's switch.
#include <gtest/gtest.h>

#include "game/guidance/bay_highlight.h"
#include "game/guidance/minimap.h"
#include "game/guidance/route_guide.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/shapes.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "route_fixture.h"
#include "tests/support/colour_vision.h"

namespace {

using route_test::RouteSetup;
using route_test::RouteWorld;

std::string shownText(RouteWorld& w, const std::string& name) {
  platform::GameObject* o = w.object(name);
  if (!o || !o->activeInHierarchy()) return "<hidden>";
  auto* t = o->getComponent<platform::Text>();
  return t ? t->text : "<no text>";
}

Minimap* minimap(RouteWorld& w) {
  platform::GameObject* o = w.object("Minimap");
  return o ? o->getComponent<Minimap>() : nullptr;
}

bool lit(RouteWorld& w, int stopIndex) {
  const auto& stops = w.passengers()->currentStops();
  BusStop* stop = stops.at(static_cast<std::size_t>(stopIndex)).get();
  auto* h = stop ? stop->gameObject().getComponent<BayHighlight>() : nullptr;
  platform::GameObject* o = h ? h->highlight.get() : nullptr;
  return o && o->activeInHierarchy();
}

}  // namespace

TEST(RouteGuidance, AtTheDepotTheDisplayShowsTheFirstTurnTheStopAndTheWayOnTheMap) {
  RouteWorld w(RouteSetup{.route = 1, .autopilot = false});
  w.run(2.0);  // the first stop shows a second in
  RouteGuide* guide = RouteGuide::Instance;
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(guide->hasRoute());

  // Route 1 leaves the depot with a right turn about 130 m up the street.
  const std::string cue = shownText(w, "TurnCueText");
  EXPECT_EQ(cue.rfind("turn right in ", 0), 0u) << cue;
  EXPECT_EQ(cue, guide->turnCue());
  const std::string distance = shownText(w, "StopDistanceText");
  EXPECT_EQ(distance.rfind("STOP ", 0), 0u) << distance;
  EXPECT_EQ(distance.substr(distance.size() - 2), " m");
  ASSERT_TRUE(guide->nextStopDistance_m().has_value());
  EXPECT_NEAR(std::stof(distance.substr(5)), *guide->nextStopDistance_m(), 5.0f);

  // The map: the route from the bus's arrow to the stop's mark.
  Minimap* map = minimap(w);
  ASSERT_NE(map, nullptr);
  const auto& route = map->drawnRoute();
  ASSERT_GE(route.size(), 10u);
  EXPECT_LT(glm::distance(route.front(), map->busPoint), 4.0f) << "the line starts at the bus";
  EXPECT_LT(route[5].y, route.front().y) << "and runs up the map, ahead of the bus";
  ASSERT_TRUE(map->drawnStop().has_value());
  if (map->stopOnMap()) {
    EXPECT_LT(glm::distance(route.back(), *map->drawnStop()), 4.0f);
  }

  // Standing still, the route is planned once, not every frame.
  EXPECT_EQ(guide->replans(), 1);
  EXPECT_TRUE(lit(w, 0));
  EXPECT_FALSE(lit(w, 1));
}

TEST(RouteGuidance, ServingAStopMovesTheGuidanceAndTheLitBayOnToTheNext) {
  RouteWorld w(RouteSetup{.route = 1, .autopilot = true});
  w.run(2.0);
  ASSERT_TRUE(lit(w, 0));
  // While the bus waits at the stop the bay has done its job.
  ASSERT_TRUE(
      w.runUntil([&] { return w.gamePlay()->levelResult() == "running" && !lit(w, 0); }, 120));
  EXPECT_EQ(w.passengers()->stopCompleted(), 0) << "dark once the bus has stopped in it";
  ASSERT_TRUE(w.runUntil([&] { return w.passengers()->stopCompleted() == 1; }, 60));
  w.run(0.5);
  EXPECT_FALSE(lit(w, 0));
  EXPECT_TRUE(lit(w, 1));
  RouteGuide* guide = RouteGuide::Instance;
  ASSERT_TRUE(guide->hasRoute());
  EXPECT_EQ(glm::distance(guide->stopPosition(),
                          w.passengers()->currentStop()->transform().position()) < 0.5f,
            true);
  // A bus that keeps to its lanes is planned for once per stop.
  EXPECT_EQ(guide->replans(), 2);
}

TEST(RouteGuidance, ABusThatLeavesTheRouteGetsANewOne) {
  RouteWorld w(RouteSetup{.route = 1, .autopilot = false});
  w.run(2.0);
  RouteGuide* guide = RouteGuide::Instance;
  ASSERT_TRUE(guide->hasRoute());
  const float before = *guide->nextStopDistance_m();
  const glm::vec3 oldStart = guide->track().path().pointAt(0);
  // Put the bus 120 m further up the street it stands on, then a block to the side of it.
  platform::Transform& bus = w.bus()->transform();
  bus.setPosition(bus.position() + bus.forward() * 120.0f + bus.right() * 60.0f);
  if (auto* body = w.bus()->gameObject().getComponent<platform::RigidBody>()) {
    body->setVelocity({0, 0, 0});
  }
  w.run(2.0);
  EXPECT_EQ(guide->replans(), 2);
  ASSERT_TRUE(guide->hasRoute());
  // It starts on the lane nearest the bus, wherever the bus now stands.
  EXPECT_GT(glm::distance(guide->track().path().pointAt(0), oldStart), 50.0f);
  guidance::RouteTrack track = guide->track();
  EXPECT_LT(track.follow(bus.position()), 15.0f);
  EXPECT_NE(*guide->nextStopDistance_m(), before);
}

TEST(RouteGuidance, TheMinimapPreferenceHidesTheMapAndThePauseToggleBringsItBack) {
  RouteWorld w(RouteSetup{.route = 1, .autopilot = false});
  w.prefs.setInt("Minimap", 0);
  w.engine.scenes().load("GamePlay");  // the level reads the preference as it starts
  w.run(2.0);
  EXPECT_FALSE(w.object("Minimap")->activeInHierarchy());
  EXPECT_NE(shownText(w, "StopDistanceText"), "<hidden>") << "the read-outs stay";

  ASSERT_TRUE(w.ui->press("Pause"));
  w.run(0.2);
  auto* toggle = w.object("MinimapToggle")->getComponent<platform::Toggle>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isOn());
  ASSERT_TRUE(w.ui->press("MinimapToggle"));
  EXPECT_EQ(w.prefs.getInt("Minimap", 0), 1);
  ASSERT_TRUE(w.ui->press("Resume"));
  w.run(0.5);
  EXPECT_TRUE(w.object("Minimap")->activeInHierarchy());
  EXPECT_FALSE(minimap(w)->drawnRoute().empty());
}

TEST(RouteGuidance, TheColourBlindMapTellsRouteStopAndCarsApartByMoreThanHue) {
  RouteWorld w(RouteSetup{.route = 1, .autopilot = false, .colourBlind = true});
  w.run(2.0);
  Minimap* map = minimap(w);
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->colourBlindLook());
  ASSERT_GE(map->drawnRoute().size(), 10u);
  EXPECT_GT(map->routeDots(), 3) << "dots along the route";
  ASSERT_TRUE(map->drawnStop().has_value());
  // The stop is the one four-cornered mark around its point (the cars are boxes elsewhere).
  auto* shapes = map->gameObject().getComponent<platform::Shapes>();
  ASSERT_NE(shapes, nullptr);
  bool diamond = false, circleAtStop = false;
  for (const platform::Shape& s : shapes->shapes()) {
    const bool atStop = !s.points.empty() && glm::distance(s.points[0], *map->drawnStop()) < 12;
    if (s.kind == platform::Shape::Kind::Polygon && s.points.size() == 4 && atStop) diamond = true;
    if (s.kind == platform::Shape::Kind::Circle && atStop &&
        glm::distance(s.points[0], *map->drawnStop()) < 0.01f)
      circleAtStop = true;
  }
  EXPECT_TRUE(diamond);
  EXPECT_FALSE(circleAtStop);
  // Lightness apart for every kind of vision: route from street, stop from car, car from street.
  constexpr float kMinContrast = 2.5f;
  EXPECT_GE(testsupport::worstContrast(map->routeColor, map->streetColor), kMinContrast);
  EXPECT_GE(testsupport::worstContrast(map->stopColor, map->carColor), kMinContrast);
  EXPECT_GE(testsupport::worstContrast(map->carColor, map->streetColor), kMinContrast);

  // Without the setting the map keeps its usual look.
  RouteWorld plain(RouteSetup{.route = 1, .autopilot = false});
  plain.run(0.5);
  EXPECT_FALSE(minimap(plain)->colourBlindLook());
  EXPECT_EQ(minimap(plain)->routeDots(), 0);
}
