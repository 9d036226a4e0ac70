// The overtake zone around a standing bus, with traffic cars moved through it: only a car going
// the bus's way that the bus comes up to and leaves behind counts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/modes/over_take_counter.h"
#include "game/play/game_play.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"

namespace {

using platform::Vec3;

// Stands a kinematic bus at the origin with a trigger zone as its child, then moves cars through
// the zone frame by frame so that the physics module raises the real trigger events.
// OverTakeCounter's verdict is read from GamePlay::OverTakeAmountDone. The bus does not move, so
// being passed by it is played as a car sliding from +z to -z. The constructor must finish its
// last frame before cars are added.
struct ZoneWorld {
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  platform::Engine engine;
  GamePlay* gp = nullptr;
  platform::GameObject* bus = nullptr;

  ZoneWorld() {
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
    engine.scenes().add("GamePlay", [](platform::SceneBuild&) {});
    engine.scenes().load(0);
    engine.frame(0.02);
    platform::Scene& s = engine.activeScene();
    gp = s.createObject("GamePlay")->addComponent<GamePlay>();
    bus = s.createObject("Bus");
    bus->setTag("PlayerFollow");
    auto* body = bus->addComponent<platform::RigidBody>();
    body->setIsKinematic(true);
    bus->addComponent<platform::BoxCollider>()->setSize({2.5f, 3, 12});
    platform::GameObject* zone = s.createObject("OvertakeCollider", &bus->transform());
    auto* box = zone->addComponent<platform::BoxCollider>();
    box->setIsTrigger(true);
    // Reaches 4.5 m to each side and 10 m ahead and behind. A car at x 3.5 spans 2.6 to 4.4,
    // inside the zone yet clear of the bus's shell, which ends at 1.25.
    box->setSize({9, 3, 20});
    zone->addComponent<OverTakeCounter>();
    engine.frame(0.02);
  }

  // The collider and its "TrafficVehicle" tag sit on a child, while the body and "AICar" sit on
  // the root. The root is returned, so moving it carries both.
  platform::GameObject* car(Vec3 at, float headingDeg) {
    platform::Scene& s = engine.activeScene();
    platform::GameObject* c = s.createObject("Car");
    c->setTag("AICar");
    c->transform().setPosition(at);
    c->transform().setEulerAngles({0, headingDeg, 0});
    c->addComponent<platform::RigidBody>()->setIsKinematic(true);
    platform::GameObject* sensed = s.createObject("Body", &c->transform());
    sensed->setTag("TrafficVehicle");
    sensed->addComponent<platform::BoxCollider>()->setSize({1.8f, 1.5f, 4.2f});
    return c;
  }

  // Moves the car in a straight line from `from` to `to` over n fixed steps.
  void move(platform::GameObject* c, Vec3 from, Vec3 to, int n = 60,
            const std::function<void(int)>& each = {}) {
    // Includes both ends, so the car visits n + 1 positions. A 36 m pass in 60 steps moves 0.6 m a
    // frame, too little to jump over the zone.
    for (int i = 0; i <= n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      c->transform().setPosition(from + (to - from) * t);
      engine.frame(0.02);
      if (each) each(i);
    }
    engine.frame(0.02);
  }
};

struct Pass {
  const char* what;
  Vec3 from, to;
  // Set apart from the direction of movement: a car being passed faces 0 like the bus while it
  // slides backwards.
  float headingDeg;
  int counted;
};

TEST(OverTakeCounter, OnlyACarLeftBehindGoingTheBusWayCounts) {
  const Pass cases[] = {
      {"same way, passed by the bus", {3.5f, 0, 18}, {3.5f, 0, -18}, 0, 1},
      {"oncoming car leaving the zone behind", {-3.5f, 0, 18}, {-3.5f, 0, -18}, 180, 0},
      {"car pulling away ahead", {3.5f, 0, 4}, {3.5f, 0, 18}, 0, 0},
      {"car overtaking the bus", {3.5f, 0, -18}, {3.5f, 0, 18}, 0, 0},
      {"crossing car", {-18, 0, 2}, {18, 0, 2}, 90, 0},
      {"car trailing at the rear edge", {3.5f, 0, -14}, {3.5f, 0, -8}, 0, 0},
  };
  for (const Pass& p : cases) {
    // A new world for each case starts the count from zero.
    ZoneWorld w;
    platform::GameObject* c = w.car(p.from, p.headingDeg);
    w.move(c, p.from, p.to);
    // At z -14 the car's front is at -11.9, outside the zone; at -8 it is at -5.9, inside. It
    // leaves behind the bus several times without having been ahead, so nothing may count.
    if (std::string(p.what) == "car trailing at the rear edge") {
      // In and out of the zone's rear edge a few times.
      for (int k = 0; k < 3; ++k) {
        w.move(c, p.to, p.from, 20);
        w.move(c, p.from, p.to, 20);
      }
      w.move(c, p.to, p.from, 20);
    }
    EXPECT_EQ(w.gp->OverTakeAmountDone, p.counted) << p.what;
  }
}

TEST(OverTakeCounter, ACarReturnedToThePoolInsideTheZoneCountsNothing) {
  ZoneWorld w;
  platform::GameObject* c = w.car({3.5f, 0, 18}, 0);
  // Stops inside the zone but behind the bus's middle, where vanishing could be mistaken for being
  // left behind.
  w.move(c, {3.5f, 0, 18}, {3.5f, 0, -3});
  c->setActive(false);  // the pool takes it back behind the bus's middle
  w.engine.frame(0.02);
  EXPECT_EQ(w.gp->OverTakeAmountDone, 0);
}

TEST(OverTakeCounter, EachCarLeftBehindCountsOnce) {
  ZoneWorld w;
  platform::GameObject* a = w.car({3.5f, 0, 18}, 0);
  // Waits outside the zone while the first car passes. Its x of 7 is replaced by the first step of
  // its own move, but the 5 degree heading stays and must still count as the bus's way.
  platform::GameObject* b = w.car({7, 0, 30}, 5);
  w.move(a, {3.5f, 0, 18}, {3.5f, 0, -18});
  w.move(b, {3.2f, 0, 30}, {3.2f, 0, -30});
  EXPECT_EQ(w.gp->OverTakeAmountDone, 2);
}

}  // namespace
