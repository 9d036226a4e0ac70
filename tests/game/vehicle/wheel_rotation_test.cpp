// The wheels of a to-and-fro path vehicle: which way and how fast they roll at each waypoint of
// its path, and the hold while the player's bus stands in its zone, on a tiny street.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/vehicle/wheel_rotation.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/path_follower.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

namespace m = platform::math;
using platform::Vec3;
constexpr double kFrame = 1.0 / 60;

// A van that shuttles along a straight path with a trigger zone around it, and a player's bus
// parked far off. Tests move the bus by hand and read the van's path follower and wheels.
struct ShuttleScene {
  platform::Engine engine;
  platform::GameObject* van = nullptr;
  platform::GameObject* bus = nullptr;
  platform::PathFollower* follower = nullptr;
  WheelRotation* spin = nullptr;
  platform::GameObject* wheels[4] = {};

  // Waypoints every 20 m along +Z; the van walks at 5 m/s.
  explicit ShuttleScene(int waypoints = 2, platform::PathFollower::LoopType loop =
                                               platform::PathFollower::LoopType::PingPong) {
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
    engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, "off", 1));
    platform::Scene& s = engine.activeScene();
    van = s.createObject("Van");
    // Kinematic, so the path follower alone moves the van and gravity or contacts cannot disturb
    // its timing.
    van->addComponent<platform::RigidBody>()->setIsKinematic(true);
    // A child of the van, so the zone travels with it. The box reaches 2 m to each side and 5 m
    // ahead and behind.
    platform::GameObject* zone = s.createObject("Zone", &van->transform());
    zone->transform().setLocalPosition({0, 1, 0});
    auto* box = zone->addComponent<platform::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({4, 2, 10});
    const char* names[4] = {"FL", "FR", "BL", "BR"};
    for (int i = 0; i < 4; ++i) wheels[i] = s.createObject(names[i], &van->transform());
    follower = van->addComponent<platform::PathFollower>();
    follower->speed = 5;
    follower->loopType = loop;
    // The van does not turn with its path, so a sideways offset from it means the same thing on
    // the way out and on the way back.
    follower->orientToPath = false;
    std::vector<Vec3> path;
    // Two waypoints make a 20 m path that takes 4 s one way; four make 60 m and 12 s.
    for (int i = 0; i < waypoints; ++i) path.push_back({0, 0, 20.0f * float(i)});
    follower->setPath(path);
    spin = van->addComponent<WheelRotation>();
    spin->FL = wheels[0]->handle();
    spin->FR = wheels[1]->handle();
    spin->BL = wheels[2]->handle();
    spin->BR = wheels[3]->handle();
    bus = s.createObject("Bus");
    // The tag is what marks a collider as the player's bus for the zone.
    bus->setTag("PlayerFollow");
    bus->addComponent<platform::RigidBody>()->setIsKinematic(true);
    bus->addComponent<platform::BoxCollider>()->setSize({2.5f, 3, 12});
    // Far outside the zone, so the van starts out unheld.
    bus->transform().setPosition({300, 1.5f, 0});
    follower->startMove();
    // Runs one frame so that the components have started before a test takes its first reading.
    seconds(kFrame);
  }
  ~ShuttleScene() { engine.shutdown(); }
  void seconds(double s) {
    // Rounds to whole frames, so 3 * kFrame is exactly three.
    for (int i = 0; i < int(std::lround(s / kFrame)); ++i) engine.frame(kFrame);
  }
  // Turns each wheel made about its own x axis over `s` seconds (signed, degrees).
  std::array<float, 4> rollOver(double s) {
    platform::Quat before[4];
    for (int i = 0; i < 4; ++i) before[i] = wheels[i]->transform().localRotation();
    seconds(s);
    std::array<float, 4> out{};
    for (int i = 0; i < 4; ++i) {
      // The turn expressed in the wheel's own starting frame, which leaves out how the van or the
      // wheel was oriented before.
      const platform::Quat turn = glm::inverse(before[i]) * wheels[i]->transform().localRotation();
      const float degrees = glm::degrees(glm::angle(turn));
      if (degrees < 0.01f) continue;  // no turn has no axis
      const Vec3 axis = glm::axis(turn);
      EXPECT_LT(std::abs(axis.y) + std::abs(axis.z), 1e-3f) << "about the wheel's own x axis";
      // The angle comes without a sign: a turn of -90 degrees about x may appear as 90 about -x,
      // so the direction is read from the axis.
      out[i] = degrees * (axis.x < 0 ? -1.0f : 1.0f);
    }
    return out;
  }
  void busTo(const Vec3& at) { bus->transform().setPosition(at); }
};

TEST(WheelRotation, RollsForwardOnTheWayOutAndBackwardOnTheWayBack) {
  ShuttleScene s;
  ASSERT_EQ(s.follower->currentIndex(), 0);
  const auto out = s.rollOver(0.25);
  EXPECT_NEAR(out[0], 90, 1);    // FL: 360 degrees a second
  EXPECT_NEAR(out[1], 90, 1);    // FR
  // 350 x 0.25 = 87.5; the tolerance of 1 degree is narrow enough to tell this wheel from the
  // others at 90.
  EXPECT_NEAR(out[2], 87.5, 1);  // BL: 350
  EXPECT_NEAR(out[3], 90, 1);    // BR
  s.seconds(4);                  // past waypoint 1 at 4 s: on the way back
  ASSERT_EQ(s.follower->currentIndex(), 1);
  EXPECT_EQ(s.spin->point(), 1);
  const auto back = s.rollOver(0.25);
  EXPECT_NEAR(back[0], -90, 1);
  EXPECT_NEAR(back[2], -87.5, 1);
  // Brings the total to about 8.5 s, past the return to the start at 8 s.
  s.seconds(4);
  ASSERT_EQ(s.follower->currentIndex(), 0);
  EXPECT_NEAR(s.rollOver(0.25)[3], 90, 1) << "and forward again on the next way out";
}

TEST(WheelRotation, AtWaypointTwoOrLaterTheWheelsStandStillWhileItMoves) {
  // Four waypoints and no loop leave another 20 m after waypoint 2, so the van has somewhere to go
  // while its wheels are read.
  ShuttleScene s(4, platform::PathFollower::LoopType::None);
  s.seconds(8.5);  // past waypoint 2 at 8 s
  ASSERT_EQ(s.follower->currentIndex(), 2);
  const float z = s.van->transform().position().z;
  for (float turned : s.rollOver(0.5)) EXPECT_NEAR(turned, 0, 1e-3f);
  // Half a second at 5 m/s is 2.5 m, so more than 2 m means it kept its speed.
  EXPECT_GT(s.van->transform().position().z, z + 2) << "still moving";
}

TEST(WheelRotation, TheBusInTheZoneHoldsTheVanEachTimeAndItsLeavingLetsItGo) {
  ShuttleScene s;
  // A second visit shows that leaving the zone resets the hold fully and that entering works
  // again.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    s.seconds(0.5);
    // The bus is 2.5 m wide, so with its centre 3 m away its near side is at 1.75 m, just inside
    // the zone's edge at 2 m.
    s.busTo(s.van->transform().position() + Vec3(3, 1.5f, 0));  // alongside, in the zone
    // A few frames let physics notice the moved collider and pass the trigger event on to the
    // wheels.
    s.seconds(3 * kFrame);
    EXPECT_TRUE(s.follower->isPaused());
    EXPECT_TRUE(s.follower->isMoving()) << "paused, not stopped";
    EXPECT_FALSE(s.spin->rolling());
    const float z = s.van->transform().position().z;
    // A full second at rest; the follower and the wheels must both hold, since either could go on
    // without the other.
    for (float turned : s.rollOver(1)) EXPECT_NEAR(turned, 0, 1e-3f);
    EXPECT_NEAR(s.van->transform().position().z, z, 1e-3f);
    s.busTo({300, 1.5f, 0});
    s.seconds(3 * kFrame);
    EXPECT_FALSE(s.follower->isPaused());
    EXPECT_TRUE(s.spin->rolling());
    // Only the size of the turn is checked, as the direction is covered elsewhere; rolling on
    // gives about 90 degrees.
    EXPECT_GT(std::abs(s.rollOver(0.25)[0]), 80);
  }
}

TEST(WheelRotation, ABusOfTwoCollidersHoldsTheVanUntilTheLastHasLeft) {
  ShuttleScene s;
  // A second tagged collider on a child of the bus, so one bus can be in the zone twice.
  platform::GameObject* trailer = s.engine.activeScene().createObject("Rear", &s.bus->transform());
  trailer->setTag("PlayerFollow");
  trailer->addComponent<platform::BoxCollider>()->setSize({2.5f, 3, 4});
  trailer->transform().setLocalPosition({0, 0, -8});
  s.seconds(0.5);
  // Relative to the van, the front box spans about -4 to 8 m along the path and the rear one -8 to
  // -4, so both overlap the zone's -5 to 5.
  const Vec3 beside = s.van->transform().position() + Vec3(3, 1.5f, 2);
  s.busTo(beside);
  s.seconds(3 * kFrame);
  ASSERT_TRUE(s.follower->isPaused());
  // The front box now spans about 6 to 18 m and is out, while the rear spans 0 to 4. A hold that
  // ended at the first exit would let the van go here.
  s.busTo(beside + Vec3(0, 0, 10));  // the front has passed, the rear is still beside the van
  s.seconds(3 * kFrame);
  EXPECT_TRUE(s.follower->isPaused());
  s.busTo({300, 1.5f, 0});
  s.seconds(3 * kFrame);
  EXPECT_FALSE(s.follower->isPaused());
}

}  // namespace
