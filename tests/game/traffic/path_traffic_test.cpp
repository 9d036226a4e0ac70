// Path traffic: the progress markers, the spawner's routines and their window, a spawned
// vehicle's hold behind the bus, the turning-back vehicle and the wheel spin.

#include <gtest/gtest.h>

#include <cmath>

#include "game/state/global_values.h"
#include "game/traffic/path_traffic.h"
#include "game/traffic/path_vehicles.h"
#include "platform/physics/collider.h"
#include "platform/physics/path_follower.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "traffic_fixture.h"

using platform::Vec3;
using traffic_test::TrafficWorld;

namespace {

// A straight path along +Z, one waypoint every `step` metres.
std::vector<Vec3> straightPath(int count, float step = 10, float x = 0) {
  std::vector<Vec3> out;
  // Waypoint i lies at z = step * i, so with the default step index 60 means z = 600. The tests
  // use this to turn indices into positions.
  for (int i = 0; i < count; ++i) out.push_back({x, 0, step * static_cast<float>(i)});
  return out;
}

// World for the path tests. The bus's progress is a global that outlives any one world, so it is
// zeroed both on construction and on destruction; a test must set its own value after building
// this.
struct PathWorld {
  TrafficWorld w;
  platform::GameObject* bus = nullptr;
  PathWorld() {
    GlobalValues::current = 0;
    // A stand-in for the bus that zones can see: a box moved by hand.
    bus = w.scene().createObject("Bus");
    bus->setTag("PlayerFollow");
    bus->addComponent<platform::RigidBody>()->setIsKinematic(true);
    bus->addComponent<platform::BoxCollider>()->setSize({2.5f, 3, 12});
    // 300 m to the side, the bus is clear of the paths at x = 0, 20 and -20 until a test moves it.
    // At y = 1.5 its 3 m high box rests on the floor.
    bus->transform().setPosition({300, 1.5f, 0});
  }
  ~PathWorld() { GlobalValues::current = 0; }
  // Rounds instead of truncating, so a product that falls just below a whole number doesn't lose a
  // frame.
  void seconds(double s) { w.frames(static_cast<int>(std::lround(s * 60))); }
  // The three paths differ only in x, which lets a test tell from a vehicle's position which path
  // it was put on. A speed of 0 leaves vehicles standing where they spawned.
  TrafficSystem* spawner(float speed_mps = 10) {
    auto* s = w.scene().createObject("TrafficSystem")->addComponent<TrafficSystem>();
    s->vehicles = pathVehicleTemplates(PathDriver::Spawned, speed_mps);
    s->vehicles2 = s->vehicles;
    s->test = straightPath(200);
    s->path1 = straightPath(200, 10, 20);
    s->test2 = straightPath(200, 10, -20);
    return s;
  }
};

TEST(PathTraffic, MarkerRecordsTheBusProgressOnly) {
  PathWorld p;
  platform::GameObject* marker = p.w.scene().createObject("Marker");
  marker->transform().setPosition({0, 1, 100});
  auto* zone = marker->addComponent<platform::BoxCollider>();
  zone->setIsTrigger(true);
  zone->setSize({10, 4, 2});
  marker->addComponent<AI2>()->value = 12;
  // The car starts 20 m to the side and is moved in after two frames, so that the zone sees it
  // enter. It goes before the bus, while the progress is still 0, because a value already set to
  // 12 would hide a wrong write.
  platform::GameObject* car = p.w.block({-20, 1, 100}, {2, 2, 4}, "TrafficVehicle");
  car->addComponent<platform::RigidBody>()->setIsKinematic(true);
  p.w.frames(2);
  car->transform().setPosition({0, 1, 100});
  p.w.frames(3);
  EXPECT_EQ(GlobalValues::current, 0) << "a traffic car set the progress";
  p.bus->transform().setPosition({0, 1.5f, 100});
  p.w.frames(3);
  EXPECT_EQ(GlobalValues::current, 12);
}

TEST(PathTraffic, NothingSpawnsBeforeTheFirstMarkerButTheRoutinesKeepRescheduling) {
  PathWorld p;
  TrafficSystem* s = p.spawner();
  p.seconds(80);
  EXPECT_TRUE(s->spawned().empty());
  EXPECT_TRUE(s->isInvoking("Spawn1"));
  EXPECT_TRUE(s->isInvoking("Spawn2"));
  EXPECT_TRUE(s->isInvoking("Spawn3"));
}

TEST(PathTraffic, WritesChunkInfoOnlyWhenAbsent) {
  {
    PathWorld p;
    p.spawner();
    p.w.frames(2);
    EXPECT_TRUE(platform::Preferences::instance().hasKey("chunkInfo"));
    EXPECT_EQ(platform::Preferences::instance().getInt("chunkInfo", -1), 0);
  }
  {
    PathWorld p;
    // Stored before the spawner exists, so the spawner finds the key present and must leave the 7
    // alone.
    platform::Preferences::instance().setInt("chunkInfo", 7);
    p.spawner();
    p.w.frames(2);
    EXPECT_EQ(platform::Preferences::instance().getInt("chunkInfo", -1), 7);
  }
}

TEST(PathTraffic, SpawnsTwentyWaypointsAheadOnEachRoutinesPath) {
  PathWorld p;
  GlobalValues::current = 40;
  TrafficSystem* s = p.spawner(0);  // standing still, to read where they were put
  // Long enough for each of the three routines to spawn once.
  p.seconds(6.5);
  const auto made = s->spawned();
  ASSERT_EQ(made.size(), 3u);
  const float lanes[3] = {0, 20, -20};  // test, path1, test2 in routine order
  for (std::size_t i = 0; i < 3; ++i) {
    auto* follower = made[i]->getComponent<platform::PathFollower>();
    // Progress 40 plus 20 is waypoint 60, which at 10 m a waypoint is z = 600.
    EXPECT_EQ(follower->currentIndex(), 60);
    EXPECT_NEAR(made[i]->transform().position().z, 600, 0.01f);
    EXPECT_NEAR(made[i]->transform().position().x, lanes[i], 0.01f);
  }
}

TEST(PathTraffic, SpawnIsSkippedPastThePathEndOrWhereSomethingStands) {
  PathWorld p;
  // 190 + 20 = 210, while the last index is 199.
  GlobalValues::current = 190;  // 190 + 20 is past the 200 waypoints
  TrafficSystem* s = p.spawner(0);
  p.seconds(7);
  EXPECT_TRUE(s->spawned().empty());
  GlobalValues::current = 40;
  p.bus->transform().setPosition({0, 1.5f, 600});  // the bus on waypoint 60 of the first path
  p.seconds(40);
  for (platform::GameObject* v : s->spawned()) {
    // At speed 0, a vehicle put on the first path would stand right at this point. Those on the
    // other two paths are 20 m to the side and pass the check.
    EXPECT_GT(glm::distance(v->transform().position(), Vec3(0, 0, 600)), 3) << v->name();
  }
}

TEST(PathTraffic, VehicleLeavesTheWindowOfThirtyAheadAndTenBehind) {
  PathWorld p;
  GlobalValues::current = 40;
  TrafficSystem* s = p.spawner(10);  // a waypoint a second
  // By now only the first routine has spawned, so there is a single vehicle to follow.
  p.seconds(1.2);
  ASSERT_EQ(s->spawned().size(), 1u);
  platform::ObjectHandle first = s->spawned()[0]->handle();
  auto* follower = first.get()->getComponent<platform::PathFollower>();
  // Waypoint 70 is still inside; the check after passing it destroys the vehicle.
  for (int i = 0; i < 60 * 40 && first; ++i) {
    p.w.frames(1);
    // The handle turns false once the vehicle is destroyed. The raw follower pointer dies with the
    // vehicle, so the handle must be tested after each frame before the pointer is used.
    if (first) {
      // The window is checked at intervals, not each frame, so the vehicle may run a few waypoints
      // past 70 before it is removed.
      ASSERT_LE(follower->currentIndex(), 74) << "kept beyond the window";
    }
  }
  EXPECT_FALSE(first) << "never destroyed";

  // Behind: the bus's progress moves on past the vehicle's waypoint + 10.
  PathWorld q;
  // Has to follow the construction of q, whose constructor sets the progress back to 0.
  GlobalValues::current = 40;
  TrafficSystem* s2 = q.spawner(0);
  q.seconds(1.2);
  ASSERT_EQ(s2->spawned().size(), 1u);
  platform::ObjectHandle standing = s2->spawned()[0]->handle();
  // With progress 40 the window runs from 30 to 70, so a vehicle standing at 60 must survive
  // however long it stays.
  q.seconds(10);
  EXPECT_TRUE(standing);
  GlobalValues::current = 70;  // its waypoint 60 is now exactly 10 behind: kept
  q.seconds(4);
  EXPECT_TRUE(standing);
  // 71 - 10 = 61, so waypoint 60 is now one step outside. The wait below leaves time for the next
  // check to run.
  GlobalValues::current = 71;
  q.seconds(3.5);
  EXPECT_FALSE(standing);
}

TEST(PathTraffic, VehicleBehindTheBusWaitsTenSecondsAfterTheBusLeaves) {
  PathWorld p;
  platform::GameObject* v =
      p.w.scene().instantiate(pathVehicleTemplate(PathVehicleModel{}, PathDriver::Spawned));
  auto* follower = v->getComponent<platform::PathFollower>();
  follower->speed = 10;
  follower->setPath(straightPath(100));
  follower->startMove();
  // The bus is 12 m long, so with its centre at 25 the tail is at 25 - 6 = 19.
  p.bus->transform().setPosition({0, 1.5f, 25});  // its tail 19 m up the path
  // At 10 m/s the vehicle would cover 30 m in this time and run into the bus if nothing held it.
  p.seconds(3);
  auto* driver = v->getComponent<AIMovement>();
  ASSERT_TRUE(follower->isPaused()) << "drove into the bus";
  EXPECT_FALSE(driver->tyresTurning());
  const float heldAt = v->transform().position().z;
  // The vehicle's origin is 2.2 m behind its nose, so it must stop by 19 - 2.2 = 16.8, with half a
  // metre of tolerance.
  EXPECT_LT(heldAt, 19 - 2.2f + 0.5f);
  p.bus->transform().setPosition({300, 1.5f, 0});  // drives off
  // 9.5 s is just under the ten-second wait, and the further second below takes it just over.
  p.seconds(9.5);
  EXPECT_TRUE(follower->isPaused());
  EXPECT_NEAR(v->transform().position().z, heldAt, 0.01f);
  p.seconds(1);
  EXPECT_FALSE(follower->isPaused());
  EXPECT_TRUE(driver->tyresTurning());
  p.seconds(1);
  EXPECT_GT(v->transform().position().z, heldAt + 5);
}

TEST(PathTraffic, VehicleAlsoWaitsForATrafficCarInItsWay) {
  PathWorld p;
  platform::GameObject* v =
      p.w.scene().instantiate(pathVehicleTemplate(PathVehicleModel{}, PathDriver::Spawned));
  auto* follower = v->getComponent<platform::PathFollower>();
  follower->speed = 10;
  follower->setPath(straightPath(100));
  follower->startMove();
  platform::GameObject* car = p.w.block({0, 1, 30}, {1.8f, 1.5f, 4.4f}, "TrafficVehicle");
  car->addComponent<platform::RigidBody>()->setIsKinematic(true);
  p.seconds(5);
  EXPECT_TRUE(follower->isPaused());
  // Both half lengths are 2.2 m, so origins more than 4.4 m apart mean no overlap: the vehicle
  // must stand below z = 25.6. Unhindered, 5 s would have taken it to about 50.
  EXPECT_LT(v->transform().position().z, 30 - 2.2f - 2.2f);
}

// Adds a vehicle with the TurnBack driver to the path world. Unlike the Spawned vehicles above, it
// gets no startMove() from the test, yet it is under way once the two frames have run.
struct KingWorld : PathWorld {
  platform::GameObject* king = nullptr;
  platform::PathFollower* follower = nullptr;
  KingWorld() {
    king = w.scene().instantiate(pathVehicleTemplate(PathVehicleModel{}, PathDriver::TurnBack));
    follower = king->getComponent<platform::PathFollower>();
    follower->speed = 5;
    follower->setPath(straightPath(30));
    w.frames(2);
  }
};

TEST(PathTraffic, TurningBackVehicleReversesWhenTheBusStaysInFrontFiveSeconds) {
  KingWorld k;
  ASSERT_TRUE(k.follower->isMoving());
  EXPECT_EQ(k.follower->rotationLock, platform::PathFollower::RotationLock::Y);
  k.seconds(2);
  const float z = k.king->transform().position().z;
  // 2.2 is the vehicle's half length, and the bus reaches 6 m back from its centre, which leaves
  // 0.3 + 7 - 6 = 1.3 m between nose and tail. For z = 10 the nose is at 12.2 and the tail at
  // 13.5.
  k.bus->transform().setPosition({0, 1.5f, z + 2.2f + 0.3f + 7});
  k.w.frames(3);
  auto* driver = k.king->getComponent<KingAI>();
  EXPECT_TRUE(driver->turnBackPending());
  EXPECT_TRUE(k.follower->isPaused());
  // Together with the 3 frames above this is 4.85 s, so the turn-back must still be pending; 0.4 s
  // more makes 5.25 s.
  k.seconds(4.8);
  EXPECT_FALSE(k.follower->reversed());
  EXPECT_NEAR(k.king->transform().position().z, z, 0.2f);
  k.seconds(0.4);
  EXPECT_TRUE(k.follower->reversed());
  EXPECT_FALSE(k.follower->isPaused());
  k.seconds(1);
  EXPECT_LT(k.king->transform().position().z, z - 2);
}

TEST(PathTraffic, TurningBackVehicleDrivesOnASecondAfterTheBusLeaves) {
  KingWorld k;
  k.seconds(2);
  const float z = k.king->transform().position().z;
  k.bus->transform().setPosition({0, 1.5f, z + 2.2f + 0.3f + 7});
  // Only 2 of the 5 seconds pass before the bus leaves, so the pending turn-back has to be
  // dropped.
  k.seconds(2);
  k.bus->transform().setPosition({300, 1.5f, 0});
  // The pause outlasts the bus by a second: 0.9 s is still inside it, and 0.2 s more is past it.
  k.seconds(0.9);
  EXPECT_TRUE(k.follower->isPaused());
  k.seconds(0.2);
  EXPECT_FALSE(k.follower->isPaused());
  k.seconds(5);  // well past the 5 s a turn-back would have taken
  EXPECT_FALSE(k.follower->reversed());
  EXPECT_GT(k.king->transform().position().z, z + 2);
}

TEST(PathTraffic, WheelSpinIsFiftyDegreesPlus360PerSecondOfFrameTime) {
  // Two frame lengths separate the fixed part from the timed one: 50 + 6 = 56 degrees at 1/60 s
  // and 50 + 12 = 62 at 1/30 s. One rate alone couldn't tell them apart.
  for (double dt : {1.0 / 60, 1.0 / 30}) {
    PathWorld p;
    platform::GameObject* v =
        p.w.scene().instantiate(pathVehicleTemplate(PathVehicleModel{}, PathDriver::Spawned));
    auto* follower = v->getComponent<platform::PathFollower>();
    follower->setPath(straightPath(100));
    follower->startMove();
    platform::Transform* wheel = v->transform().find("Wheel_FL");
    ASSERT_NE(wheel, nullptr);
    p.w.frames(2, dt);
    const platform::Quat before = wheel->localRotation();
    p.w.frames(1, dt);
    // Undoing the earlier rotation leaves just the turn made in the one frame between the two
    // readings.
    const platform::Quat step = glm::inverse(before) * wheel->localRotation();
    const float turned = glm::degrees(glm::angle(step));
    EXPECT_NEAR(turned, 50 + 360 * dt, 0.05) << dt;
  }
}

}  // namespace
