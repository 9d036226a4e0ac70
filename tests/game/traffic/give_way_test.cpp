// Cars that brake for each other for good: one of a ring of waiting cars gives way by going back
// to the pool, unless the wait runs through the player's bus or the car is right in front of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "traffic_fixture.h"

using platform::Vec3;
using traffic_test::TrafficWorld;

namespace {

constexpr float kGiveWay_s = Vehicle_TrafficHandler::kGiveWayAfter_s;

int framesFor(double seconds) {
  return static_cast<int>(seconds * 60);
}

// Two cars head to head on one lane, 10 m apart (their rays reach each other), each with a lane
// running on behind the other one: the deadlock of two cars whose rays see each other.
struct HeadToHead {
  explicit HeadToHead(TrafficWorld& w, bool pooled = true) {
    northLane = w.chain({0, 0, 130}, 10, 8);
    auto* north = northLane[0];
    auto south = w.node({0, 0, 20});
    north_ = w.spawnPoint({0, 0, 100}, north, 0);
    south_ = w.spawnPoint({0, 0, 110}, south, 180);
    if (pooled) {
      pool = w.pool({north_, south_}, 2);
      pool->LatStart(1);
      for (auto& h : pool->CarsInPool)
        cars.push_back(h.get()->getComponent<Vehicle_TrafficHandler>());
    } else {
      cars = {w.car(north_), w.car(south_)};
    }
  }
  Vehicle_TrafficHandler* at(platform::GameObject* spawn) const {
    for (auto* c : cars) {
      if (glm::distance(c->transform().position(), spawn->transform().position()) < 3) return c;
    }
    return nullptr;
  }
  Vehicle_TrafficHandler* northbound() const { return at(north_); }
  Vehicle_TrafficHandler* southbound() const { return at(south_); }
  int shown() const {
    int n = 0;
    for (auto* c : cars) n += c->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  platform::GameObject* north_ = nullptr;
  platform::GameObject* south_ = nullptr;
  TrafficPool* pool = nullptr;
  std::vector<platform::GameObject*> northLane;
  std::vector<Vehicle_TrafficHandler*> cars;
};

// The player stand-in made solid, so the cars' rays see it, at p facing headingDeg.
void placeBus(TrafficWorld& w, const Vec3& p, float headingDeg) {
  w.player->transform().setPositionAndRotation(p, platform::math::euler(0, headingDeg, 0));
  if (!w.player->getComponent<platform::BoxCollider>()) {
    w.player->addComponent<platform::BoxCollider>()->setSize({2.5f, 3, 11});
  }
}

TEST(TrafficGiveWay, OneOfTwoCarsThatSeeEachOtherGoesBackToThePoolAndTheOtherDrivesOn) {
  TrafficWorld w;
  w.player->transform().setPosition({60, 0, 105});  // beside the road, looking along it
  HeadToHead h(w);
  ASSERT_EQ(h.cars.size(), 2u);
  ASSERT_NE(h.northbound(), nullptr);
  ASSERT_NE(h.southbound(), nullptr);

  w.frames(framesFor(kGiveWay_s - 1));
  ASSERT_EQ(h.shown(), 2) << "gave way before the cars had waited long";
  EXPECT_EQ(h.northbound()->waitingOn(), h.southbound());
  EXPECT_EQ(h.southbound()->waitingOn(), h.northbound());
  for (auto* c : h.cars) EXPECT_GT(c->standingBrakedTime(), kGiveWay_s - 2);

  w.frames(framesFor(2));
  ASSERT_EQ(h.shown(), 1);
  EXPECT_EQ(h.pool->checkInvariant(), "");
  ASSERT_EQ(h.pool->AvailableCars.size(), 1u);
  auto* gone = h.pool->CarsInPool[static_cast<std::size_t>(h.pool->AvailableCars[0])].get();
  auto* stays = gone == h.cars[0]->gameObject().handle().get() ? h.cars[1] : h.cars[0];
  const Vec3 from = stays->transform().position();
  w.frames(framesFor(3));
  EXPECT_EQ(stays->currentBrakeTorque(), 0);
  EXPECT_GT(glm::distance(stays->transform().position(), from), 5) << "the survivor still stands";
}

// A ring with a car right in front of the bus: the other car goes, the one in view stays.
TEST(TrafficGiveWay, TheCarRightInFrontOfTheBusIsNotTheOneThatGoes) {
  struct Case {
    const char* name;
    Vec3 bus;
    float heading;
    bool northboundInView;  // else the southbound one is
  };
  const std::vector<Case> cases = {
      {"bus on the crossing road, northbound car in its lane", {-25, 0, 100}, 90, true},
      {"bus on the crossing road, southbound car in its lane", {25, 0, 110}, 270, false},
      // Beside the bus is not in front of it: the car ahead of its nose is the one in view.
      {"northbound car beside the bus, southbound one ahead of it", {-2.2f, 0, 98}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrafficWorld w;
    w.player->transform().setPositionAndRotation(c.bus, platform::math::euler(0, c.heading, 0));
    HeadToHead h(w);
    auto* inView = c.northboundInView ? h.northbound() : h.southbound();
    auto* other = c.northboundInView ? h.southbound() : h.northbound();
    ASSERT_NE(inView, nullptr);
    ASSERT_NE(other, nullptr);
    w.frames(framesFor(kGiveWay_s + 1));
    EXPECT_TRUE(inView->gameObject().activeSelf());
    EXPECT_FALSE(other->gameObject().activeSelf());
  }
}

TEST(TrafficGiveWay, CarsWaitingOnTheBusKeepWaiting) {
  struct Case {
    const char* name;
    bool queuedCar;  // a second car queued behind the first
  };
  for (const Case& c :
       {Case{"one car behind the bus", false}, Case{"a queue of two behind the bus", true}}) {
    SCOPED_TRACE(c.name);
    TrafficWorld w;
    auto nodes = w.chain({0, 0, 140}, 10, 2);
    auto* first = w.car(w.spawnPoint({0, 0, 100}, nodes[0]));
    Vehicle_TrafficHandler* second =
        c.queuedCar ? w.car(w.spawnPoint({0, 0, 90}, nodes[0])) : nullptr;
    placeBus(w, {0, 1.5f, 110}, 0);  // standing just ahead of the first car, facing away
    w.frames(framesFor(3 * kGiveWay_s));
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_TRUE(first->waitingOnPlayer());
    EXPECT_GT(first->standingBrakedTime(), kGiveWay_s);
    if (second) {
      EXPECT_TRUE(second->gameObject().activeSelf());
      EXPECT_EQ(second->waitingOn(), first);
      EXPECT_GT(second->standingBrakedTime(), kGiveWay_s);
    }
  }
}

// A car queued behind a deadlocked pair is no part of the ring: it waits, the ring clears.
TEST(TrafficGiveWay, ACarQueuedBehindARingWaitsWhileTheRingClears) {
  TrafficWorld w;
  w.player->transform().setPosition({60, 0, 105});
  HeadToHead h(w, false);
  auto* queued = w.car(w.spawnPoint({0, 0, 90}, h.northLane[0]));
  w.frames(framesFor(kGiveWay_s - 0.5));
  ASSERT_EQ(h.shown(), 2);
  EXPECT_EQ(queued->waitingOn(), h.northbound());
  EXPECT_GT(queued->standingBrakedTime(), kGiveWay_s - 2) << "the queued car did not wait";
  w.frames(framesFor(1.5));
  EXPECT_EQ(h.shown(), 1);
  EXPECT_TRUE(queued->gameObject().activeSelf());
}

// A vehicle that is no traffic car (a parked obstacle tagged as one) is waited for as before.
TEST(TrafficGiveWay, ACarBrakedForSomethingThatIsNoTrafficCarWaits) {
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 140}, 10, 2);
  auto* car = w.car(w.spawnPoint({0, 0, 100}, nodes[0]));
  w.block({0, 1, 108}, {2, 2, 4}, "TrafficVehicle");
  w.frames(framesFor(2 * kGiveWay_s));
  EXPECT_TRUE(car->gameObject().activeSelf());
  EXPECT_EQ(car->waitingOn(), nullptr);
  EXPECT_GT(car->currentBrakeTorque(), 0);
}

}  // namespace
