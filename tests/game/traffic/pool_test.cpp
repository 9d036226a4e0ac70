// The traffic pool: building it, spreading cars over spawn points, the free-car queue, spawn
// bursts, the density setting, and the spawn safety period of a car shown again.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/traffic/traffic_pool_starter.h"
#include "game/vehicle/bus_contacts.h"
#include "platform/physics/wheel_collider.h"
#include "traffic_fixture.h"

using platform::Vec3;
using traffic_test::bodyOf;
using traffic_test::pin;
using traffic_test::TrafficWorld;

namespace {

// A seed whose first draw of range(0, n) is `want`: the pool's random start spawn point.
std::uint64_t seedDrawing(int want, int n) {
  // Tries seeds from 1 upwards with no upper limit, so want must lie in 0 to n - 1 or the loop
  // never ends. The seed is of use only if the pool's choice of start is the first draw after
  // setSeed().
  for (std::uint64_t seed = 1;; ++seed) {
    platform::Random r(seed);
    if (r.range(0, n) == want) return seed;
  }
}

// Spawn points 10 m apart along x, heading +Z, each with its own dead-end-free node ahead.
std::vector<platform::GameObject*> row(TrafficWorld& w, int count, float z = 0) {
  std::vector<platform::GameObject*> out;
  for (int i = 0; i < count; ++i) {
    const float x = 10.0f * static_cast<float>(i);
    // Three nodes at 30, 40 and 50 m ahead of the spawn point, in the same column.
    auto nodes = w.chain({x, 0, z + 30}, 10, 3);
    out.push_back(w.spawnPoint({x, 0, z}, nodes[0]));
  }
  return out;
}

int spawnIndexOf(const std::vector<platform::GameObject*>& spawns, platform::GameObject* car) {
  auto* d = car->getComponent<Vehicle_TrafficHandler>();
  for (std::size_t i = 0; i < spawns.size(); ++i) {
    // Compares the point the car's driver has recorded, not the car's position; -1 means the point
    // isn't one of these.
    if (d->UsedSpawnPoint.get() == spawns[i]) return static_cast<int>(i);
  }
  return -1;
}

TEST(TrafficPoolBuild, SpreadsCarsOverSpawnPointsStartingAfterTheRandomOne) {
  struct Case {
    int start;
    std::vector<int> expected;
  };
  // The first car goes to the point after the drawn one, and the index wraps at the end of the
  // list. With 4 points and a draw of 2, six cars land on 3, 0, 1, 2, 3, 0; a draw of 3 wraps at
  // once and begins at 0.
  for (const Case& c : {Case{2, {3, 0, 1, 2, 3, 0}}, Case{3, {0, 1, 2, 3, 0, 1}}}) {
    TrafficWorld w;
    auto spawns = row(w, 4);
    auto* pool = w.pool(spawns, 6);
    // Seeded after the world and its pool exist and right before the build, so that nothing else
    // can use up the chosen draw.
    w.engine.random().setSeed(seedDrawing(c.start, 4));
    pool->LatStart(7);
    ASSERT_EQ(pool->CarsInPool.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      platform::GameObject* car = pool->CarsInPool[static_cast<std::size_t>(i)].get();
      ASSERT_NE(car, nullptr);
      EXPECT_EQ(spawnIndexOf(spawns, car), c.expected[static_cast<std::size_t>(i)]) << i;
      EXPECT_EQ(car->getComponent<Vehicle_TrafficHandler>()->IndexInPool, i);
      // No frame has run since the build, so the cars haven't moved and the distance can be
      // compared with exactly zero.
      EXPECT_EQ(
          glm::distance(car->transform().position(),
                        spawns[static_cast<std::size_t>(c.expected[i])]->transform().position()),
          0.0f);
    }
    EXPECT_EQ(TrafficPool::Instance, pool);
    // The 7 given to LatStart has no bearing on this value; builds with 1 end at 18 too.
    EXPECT_EQ(pool->NoOfSpawnsOnTrigger, 18);
  }
}

TEST(TrafficPoolBuild, CarsUnderTheParentWithThePlayerSet) {
  TrafficWorld w;
  auto spawns = row(w, 2);
  auto* parent = w.scene().createObject("Traffic");
  auto* pool = w.pool(spawns, 3, {hatchbackCar(), vanCar()});
  pool->TrafficCarParent = parent->handle();
  pool->LatStart(1);
  for (auto& h : pool->CarsInPool) {
    EXPECT_EQ(h.get()->transform().parent(), &parent->transform());
    EXPECT_EQ(h.get()->getComponent<Vehicle_TrafficHandler>()->Player.get(), w.player);
  }
}

TEST(TrafficPoolBuild, FarCarsStartHiddenAndQueuedInOrder) {
  TrafficWorld w;
  w.player->transform().setPosition({0, 0, 0});
  auto nodes = w.chain({0, 0, 300}, 10, 2);
  // In creation order (random start drawn to be the last point): 100, 100.5, 50, 200 m away.
  std::vector<platform::GameObject*> spawns = {
      w.spawnPoint({0, 0, 100}, nodes[0]), w.spawnPoint({0, 0, 100.5f}, nodes[0]),
      w.spawnPoint({0, 0, 50}, nodes[0]), w.spawnPoint({0, 0, 200}, nodes[0])};
  auto* pool = w.pool(spawns, 4);
  // A draw of 3 out of 4 makes the build begin at point 0, so car i stands on point i and the
  // distances above can be read as belonging to cars 0 to 3.
  w.engine.random().setSeed(seedDrawing(3, 4));
  pool->LatStart(1);
  // A car at exactly 100 m is shown and one at 100.5 m is hidden, so 100 itself still counts as
  // near.
  EXPECT_TRUE(pool->CarsInPool[0].get()->activeSelf());
  EXPECT_FALSE(pool->CarsInPool[1].get()->activeSelf());
  EXPECT_TRUE(pool->CarsInPool[2].get()->activeSelf());
  EXPECT_FALSE(pool->CarsInPool[3].get()->activeSelf());
  // The queue holds indices into CarsInPool, in the order in which the cars were made.
  EXPECT_EQ(pool->AvailableCars, (std::vector<int>{1, 3}));
  EXPECT_EQ(pool->checkInvariant(), "");
}

TEST(TrafficPoolBuild, EmptyPoolAndMissingContent) {
  {
    TrafficWorld w;
    auto* pool = w.pool(row(w, 2), 0);
    pool->LatStart(1);
    EXPECT_TRUE(pool->CarsInPool.empty());
    // The burst size is set even when there are no cars to build.
    EXPECT_EQ(pool->NoOfSpawnsOnTrigger, 18);
  }
  {
    TrafficWorld w;
    auto* pool = w.pool({}, 5);
    pool->LatStart(1);  // no spawn points: nothing built, nothing crashes
    EXPECT_TRUE(pool->CarsInPool.empty());
    EXPECT_EQ(releaseSpawnBurst({}), 0);
  }
  {
    TrafficWorld w;
    auto* pool = w.pool(row(w, 2), 5, {});
    pool->LatStart(1);
    EXPECT_TRUE(pool->CarsInPool.empty());
  }
}

TEST(TrafficPoolBuild, BuiltOnceAndForgottenWithItsObject) {
  TrafficWorld w;
  auto* pool = w.pool(row(w, 2), 2);
  // The value before the build is 1; LatStart raises it to 18.
  EXPECT_EQ(pool->NoOfSpawnsOnTrigger, 1);
  pool->LatStart(1);
  // The second call must add no cars, so the size stays 2 instead of growing to 4.
  pool->LatStart(1);
  EXPECT_EQ(pool->CarsInPool.size(), 2u);
  w.scene().destroy(&pool->gameObject());
  w.frames(1);
  EXPECT_EQ(TrafficPool::Instance, nullptr);
  level_links::setSpawnBurst(4);  // no pool to hand it to: harmless
}

// A pool whose cars all start hidden (the player is far away), ready for bursts.
struct HiddenPool {
  // The order matters. Cars are shown or hidden by their distance from the player at build time,
  // so LatStart runs with the player 1500 m from the build points, and only then does the player
  // come back, 40 m behind the burst points. The build points at z = 500 are separate from the
  // burst points at z = 0.
  HiddenPool(TrafficWorld& w, int cars, int points) {
    w.player->transform().setPosition({0, 0, -1000});
    spawns = row(w, 2, 500);
    pool = w.pool(spawns, cars);
    pool->LatStart(1);
    w.player->transform().setPosition({0, 0, -40});
    burstPoints = row(w, points, 0);
    for (auto* p : burstPoints) handles.push_back(p->handle());
  }
  std::vector<platform::GameObject*> spawns, burstPoints;
  std::vector<platform::ObjectHandle> handles;
  TrafficPool* pool;
};

TEST(TrafficSpawnBurst, TakesFromTheFrontOfTheQueueOntoThePoints) {
  TrafficWorld w;
  HiddenPool h(w, 5, 3);
  // The same five indices in a mixed order, so that taking cars from the front can't be confused
  // with taking them by index. It must remain a permutation, as each hidden car belongs in the
  // queue once.
  h.pool->AvailableCars = {3, 1, 4, 0, 2};
  EXPECT_EQ(releaseSpawnBurst(h.handles), 3);
  // Cars 3, 1 and 4 went to points 0, 1 and 2; what is left keeps its order.
  EXPECT_EQ(h.pool->AvailableCars, (std::vector<int>{0, 2}));
  const int order[3] = {3, 1, 4};
  for (int i = 0; i < 3; ++i) {
    platform::GameObject* car = h.pool->CarsInPool[static_cast<std::size_t>(order[i])].get();
    EXPECT_TRUE(car->activeSelf());
    EXPECT_EQ(car->getComponent<Vehicle_TrafficHandler>()->UsedSpawnPoint.get(),
              h.burstPoints[static_cast<std::size_t>(i)]);
    EXPECT_EQ(car->transform().position(),
              h.burstPoints[static_cast<std::size_t>(i)]->transform().position());
  }
  EXPECT_EQ(h.pool->checkInvariant(), "");
  // The cars shown for the first time run their first frame and drive.
  w.frames(30);
  auto* first = h.pool->CarsInPool[3].get()->getComponent<Vehicle_TrafficHandler>();
  EXPECT_EQ(first->CurrentNode.get(),
            h.burstPoints[0]->getComponent<Traffic_SpawnPoint>()->FirstNode.get());
  EXPECT_FALSE(first->inSafetyPeriod());
  EXPECT_FALSE(bodyOf(first)->isKinematic());
}

TEST(TrafficSpawnBurst, EmptyQueueSkipsPointsAndHandedBackCarsComeLast) {
  TrafficWorld w;
  HiddenPool h(w, 2, 4);
  // The result counts the cars released, not the points offered: four points but two cars give 2.
  EXPECT_EQ(releaseSpawnBurst(h.handles), 2);
  EXPECT_TRUE(h.pool->AvailableCars.empty());
  EXPECT_EQ(releaseSpawnBurst(h.handles), 0);
  auto* a = h.pool->CarsInPool[0].get()->getComponent<Vehicle_TrafficHandler>();
  auto* b = h.pool->CarsInPool[1].get()->getComponent<Vehicle_TrafficHandler>();
  // Handed back in reverse index order, so the queue must read 1, 0: each car joins at the end.
  b->DisableThisCar();
  a->DisableThisCar();
  EXPECT_EQ(h.pool->AvailableCars, (std::vector<int>{1, 0}));
}

TEST(TrafficSpawnBurst, SizeFollowsTheDensityOnceTheSettingsAreSaved) {
  struct Case {
    int density;
    int cars;
  };
  // Densities 1 and 2 have sizes of their own; other values, such as 0 and 7 here, fall back to
  // 18.
  EXPECT_EQ(spawnBurstForDensity(1), 2);
  EXPECT_EQ(spawnBurstForDensity(2), 4);
  EXPECT_EQ(spawnBurstForDensity(0), 18);
  EXPECT_EQ(spawnBurstForDensity(7), 18);
  for (const Case c : {Case{1, 2}, Case{2, 4}, Case{0, 18}}) {
    TrafficWorld w;
    // 25 cars and 20 points are both more than the largest burst of 18, so the burst size alone
    // limits how many are released.
    HiddenPool h(w, 25, 20);
    // Before the settings are saved every burst may release up to 18.
    EXPECT_EQ(h.pool->NoOfSpawnsOnTrigger, 18);
    level_links::setSpawnBurst(spawnBurstForDensity(c.density));
    EXPECT_EQ(h.pool->NoOfSpawnsOnTrigger, c.cars);
    EXPECT_EQ(releaseSpawnBurst(h.handles), c.cars) << c.density;
  }
}

TEST(TrafficSpawnBurst, ZonePicksItsListByTheBusHeading) {
  TrafficWorld w;
  HiddenPool h(w, 4, 3);
  auto* zone = w.scene().createObject("Zone");
  zone->setTag("SpawnPoint");
  zone->transform().setRotation(platform::math::euler(0, 90, 0));  // faces +X
  auto* list = zone->addComponent<SpawnLinkedList>();
  // One forward point and two backward ones, so the number of cars released tells which list was
  // used.
  list->ForwardPoints = {h.handles[0]};
  list->BackwardPoints = {h.handles[1], h.handles[2]};
  // The zone faces +X, and this heading has a positive part along it, so the forward list is
  // taken. The next one points the opposite way and takes the backward list.
  EXPECT_EQ(releaseSpawnBurst(*zone, Vec3(1, 0, 0.5f)), 1);
  EXPECT_EQ(releaseSpawnBurst(*zone, Vec3(-1, 0, 0)), 2);
  // No frame has run since the first burst, so a second car can be put on the same forward point
  // and is still counted.
  EXPECT_EQ(releaseSpawnBurst(*zone, Vec3(0, 0, 1)), 1);  // square on counts as the same way
  auto* bare = w.scene().createObject("Bare");
  EXPECT_EQ(releaseSpawnBurst(*bare, Vec3(0, 0, 1)), 0);
}

TEST(TrafficSpawnBurst, TheBusReachesThePoolThroughItsHook) {
  TrafficWorld w;
  // Cleared first, so that finding it set below shows that this pool installed it.
  BusContacts::trafficPool = nullptr;
  HiddenPool h(w, 3, 2);
  ASSERT_TRUE(BusContacts::trafficPool);
  auto* zone = w.scene().createObject("Zone");
  zone->addComponent<SpawnLinkedList>()->ForwardPoints = h.handles;
  EXPECT_EQ(BusContacts::trafficPool(*zone, Vec3(0, 0, 1)), 2);
  EXPECT_EQ(h.pool->AvailableCars.size(), 1u);
  w.scene().destroy(&h.pool->gameObject());
  // The hook is emptied together with the pool, which leaves the bus nothing to call on a pool
  // that is gone.
  w.frames(1);
  EXPECT_FALSE(BusContacts::trafficPool);
}

TEST(TrafficSpawnBurst, NoPoolDoesNothing) {
  TrafficWorld w;
  auto spawns = row(w, 2);
  EXPECT_EQ(releaseSpawnBurst({spawns[0]->handle(), spawns[1]->handle()}), 0);
}

// A car that has driven, been handed back and is shown again at a spawn point.
Vehicle_TrafficHandler* reshown(TrafficWorld& w, TrafficPool*& pool,
                                std::vector<platform::GameObject*>& spawns) {
  w.player->transform().setPosition({0, 0, -20});
  spawns = row(w, 2);
  // The pool is given the first point only, which leaves the second one free for each test to use
  // as it needs.
  pool = w.pool({spawns[0]}, 1);
  pool->LatStart(1);
  // The car must have lived through its first frames before it is handed back, so that the next
  // showing is a repeat one and not its first.
  w.frames(5);
  auto* car = pool->CarsInPool[0].get()->getComponent<Vehicle_TrafficHandler>();
  car->DisableThisCar();
  return car;
}

TEST(TrafficSafety, ShownOnAFreePointItWaitsThenDrives) {
  TrafficWorld w;
  TrafficPool* pool;
  std::vector<platform::GameObject*> spawns;
  auto* car = reshown(w, pool, spawns);
  ASSERT_EQ(releaseSpawnBurst({spawns[1]->handle()}), 1);
  // During the period the body is kinematic, the wheel colliders are off and the safety collider
  // is on. All three have to switch back together when it ends, or the car would stay frozen or
  // drive without wheels.
  EXPECT_TRUE(car->inSafetyPeriod());
  EXPECT_TRUE(bodyOf(car)->isKinematic());
  EXPECT_FALSE(car->WC_BL->enabled());
  EXPECT_TRUE(car->SafetyCollider->gameObject().activeSelf());
  EXPECT_EQ(car->CurrentNode.get(), spawns[1]->getComponent<Traffic_SpawnPoint>()->FirstNode.get());
  w.frames(15);  // 0.25 s: still waiting
  EXPECT_TRUE(car->inSafetyPeriod());
  // 20 frames in all, a third of a second, so the period ends somewhere between 0.25 and 0.33 s.
  w.frames(5);
  EXPECT_FALSE(car->inSafetyPeriod());
  EXPECT_FALSE(bodyOf(car)->isKinematic());
  EXPECT_TRUE(car->WC_BL->enabled());
  EXPECT_FALSE(car->SafetyCollider->gameObject().activeSelf());
  EXPECT_EQ(car->currentTorque(), 800);
  EXPECT_TRUE(car->gameObject().activeSelf());
  w.frames(60);
  EXPECT_GT(car->transform().position().z, 1);
}

TEST(TrafficSafety, ShownOnAnOccupiedPointItGivesWayAtOnce) {
  TrafficWorld w;
  TrafficPool* pool;
  std::vector<platform::GameObject*> spawns;
  auto* car = reshown(w, pool, spawns);
  // Someone else's car stands on the second point.
  auto* other = w.car(spawns[1]);
  // Pinned so that the other car is still on the point when the burst comes.
  pin(other);
  w.frames(2);
  ASSERT_EQ(releaseSpawnBurst({spawns[1]->handle()}), 1);
  // One frame is enough for the shown car to notice the other one, hide itself and go back into
  // the queue as index 0.
  w.frames(1);
  EXPECT_FALSE(car->gameObject().activeSelf());
  EXPECT_EQ(pool->AvailableCars, std::vector<int>{0});
  EXPECT_EQ(pool->checkInvariant(), "");
  EXPECT_TRUE(other->gameObject().activeSelf());
}

TEST(TrafficSafety, HiddenDuringThePeriodCancelsTheEnd) {
  TrafficWorld w;
  TrafficPool* pool;
  std::vector<platform::GameObject*> spawns;
  auto* car = reshown(w, pool, spawns);
  releaseSpawnBurst({spawns[1]->handle()});
  // A tenth of a second, well inside the period.
  w.frames(6);
  car->DisableThisCar();
  // Long enough for the end of the period to have come if the timer had gone on running while the
  // car was hidden.
  w.frames(30);
  EXPECT_FALSE(car->gameObject().activeSelf());
  EXPECT_TRUE(car->inSafetyPeriod());  // the end never ran while hidden
  // Being shown again starts a whole new period, which these 20 frames outlast, so the earlier
  // cancelled one leaves nothing stuck.
  releaseSpawnBurst({spawns[1]->handle()});
  w.frames(20);
  EXPECT_FALSE(car->inSafetyPeriod());
  EXPECT_FALSE(bodyOf(car)->isKinematic());
}

}  // namespace

// The "Traffic" setting sizes the pool and its bursts when the level starts: 0 none, 1 light
// (a third), 2 normal (two thirds), 3 heavy (all), and a save without it the full pool.
TEST(TrafficPoolDensity, TheSettingSizesThePoolWhenTheLevelStarts) {
  struct Case {
    // Optional because a missing setting and a stored 0 differ: the first gives the full pool, the
    // second an empty one.
    std::optional<int> density;
    int cars;
    int burst;
  };
  // Of 36 cars a third is 12 and two thirds are 24. The burst is 18 for every setting but 1 and 2,
  // even when the pool is empty.
  const Case cases[] = {{0, 0, 18}, {1, 12, 2}, {2, 24, 4}, {3, 36, 18}, {std::nullopt, 36, 18}};
  for (const Case& c : cases) {
    TrafficWorld w;
    // Stored before the first frame, since that is when the starter builds the pool.
    if (c.density) platform::Preferences::instance().setInt("Traffic", *c.density);
    auto spawns = row(w, 6);
    // The full size of 36 is given here; the density scales it down at the build. No test code
    // calls LatStart, so built() below shows that the starter did the work.
    auto* pool = w.pool(spawns, 36);
    pool->gameObject().addComponent<TrafficPoolStarter>()->pool = pool;
    w.frames(1);
    const std::string what = c.density ? std::to_string(*c.density) : "absent";
    ASSERT_TRUE(pool->built()) << what;
    EXPECT_EQ(static_cast<int>(pool->CarsInPool.size()), c.cars) << what;
    EXPECT_EQ(pool->NoOfSpawnsOnTrigger, c.burst) << what;
    EXPECT_EQ(pool->checkInvariant(), "") << what;
  }
}
