/*
 * Checks how rigid bodies move, rest, sleep, and enter or leave the physics world. The tests build
 * small scenes in a World, advance them in steps of 0.02 s, and compare transforms and velocities
 * with values worked out by hand. Tolerances leave room for stepwise integration and contact
 * softness, while exact comparisons mark states that must not change at all. Forces and velocities
 * are set between steps and show their effect after the next one, so the order of setter, step and
 * check matters.
 */
#include <cmath>

#include "physics_fixture.h"

using namespace platform;
using physicstest::World;

TEST(RigidBody, FallsAndComesToRestOnStaticFloor) {
  World w;
  w.floor();
  GameObject* box = w.dynamicBox("box", Vec3(0, 5, 0));
  // 20 steps are 0.4 s, enough for a free drop of about 0.78 m, to y near 4.2, at roughly 3.9 m/s.
  w.steps(20);
  EXPECT_LT(box->transform().position().y, 4.5f);  // it is falling
  EXPECT_LT(box->getComponent<RigidBody>()->velocity().y, -1.0f);
  w.steps(200);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(glm::length(box->getComponent<RigidBody>()->velocity()), 0.05f);
  // Sleep is checked after another 4 s, because a body has to lie still for a while before it is
  // put to sleep.
  w.steps(200);
  EXPECT_TRUE(box->getComponent<RigidBody>()->isSleeping());
}

TEST(RigidBody, FreeFallMatchesGravity) {
  World w;
  GameObject* box = w.dynamicBox("box", Vec3(0, 100, 0));
  w.steps(50);  // 1 s
  EXPECT_NEAR(box->getComponent<RigidBody>()->velocity().y, -9.81f, 0.01f);
  // Speed adds up exactly over the steps, but position does not: integrating at 0.02 s can miss
  // the ideal 4.905 m drop by about 9.81 * 0.02 / 2 = 0.098 m, hence the wider tolerance.
  EXPECT_NEAR(box->transform().position().y, 100 - 0.5f * 9.81f, 0.15f);
}

TEST(RigidBody, KinematicHoldsStillAgainstPushAndReleases) {
  World w;
  w.floor();
  GameObject* box = w.dynamicBox("box", Vec3(0, 0.5f, 0), Vec3(1), 10);
  auto* rb = box->getComponent<RigidBody>();
  w.steps(30);
  rb->setIsKinematic(true);
  for (int i = 0; i < 50; ++i) {
    // Both a continuous force and a direct velocity change are tried, since neither may move a
    // kinematic body nor be saved up for its release.
    rb->addForce(Vec3(500, 0, 0));
    rb->addForce(Vec3(5, 0, 0), ForceMode::VelocityChange);
    w.steps(1);
  }
  EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-4f);
  // A dynamic body thrown at it bounces off; the kinematic one does not budge.
  GameObject* ball = w.dynamicBox("ball", Vec3(-3, 0.5f, 0), Vec3(0.5f), 50);
  // The gap between the faces is 2.25 m, so at 10 m/s the hit comes after about 12 of the 40
  // steps.
  ball->getComponent<RigidBody>()->setVelocity(Vec3(10, 0, 0));
  w.steps(40);
  EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-4f);
  EXPECT_LT(ball->transform().position().x, -0.5f);

  rb->setIsKinematic(false);
  EXPECT_EQ(glm::length(rb->velocity()), 0.0f);  // starts at rest
  // 500 N on 10 kg is 50 m/s², or 6.25 m in 0.5 s without friction; the bound of 1 m leaves
  // friction plenty of room.
  for (int i = 0; i < 25; ++i) {
    rb->addForce(Vec3(500, 0, 0));
    w.steps(1);
  }
  EXPECT_GT(box->transform().position().x, 1.0f);
}

TEST(RigidBody, KinematicBodyFollowsItsTransformAndPushes) {
  World w;
  w.floor();
  GameObject* pusher = w.dynamicBox("pusher", Vec3(-2, 0.5f, 0), Vec3(1), 1);
  pusher->getComponent<RigidBody>()->setIsKinematic(true);
  GameObject* box = w.dynamicBox("box", Vec3(0, 0.5f, 0), Vec3(1), 1);
  w.steps(5);
  for (int i = 0; i < 100; ++i) {
    // The pusher moves 0.04 m per step, which is 2 m/s, and the last pass (i = 99) leaves it at -2
    // + 3.96 = 1.96. With half widths of 0.5 each, a box in front of it must end near 2.96 or
    // beyond.
    pusher->transform().setPosition(Vec3(-2 + 0.04f * i, 0.5f, 0));
    w.steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 1.96f, 1e-4f);
  EXPECT_GT(box->transform().position().x, 2.3f);
}

TEST(RigidBody, LinearDragScalesVelocityEachStep) {
  struct Case {
    float drag;
  };
  for (Case c : {Case{0.0f}, Case{0.5f}, Case{2.0f}, Case{10.0f}, Case{60.0f}}) {
    World w;
    GameObject* box = w.dynamicBox("box", Vec3(0, 10, 0));
    auto* rb = box->getComponent<RigidBody>();
    rb->setUseGravity(false);
    rb->setDrag(c.drag);
    rb->setVelocity(Vec3(10, 0, 0));
    w.steps(25);
    // Drag multiplies the velocity by 1 - drag * 0.02 in each step. Drag 2 gives 10 * 0.96^25,
    // about 3.6 m/s. Drag 60 would give a factor of -0.2 and turn the body round, so the factor is
    // held at zero and the body stops.
    const float expected = 10 * std::pow(std::max(0.0f, 1 - c.drag * 0.02f), 25.0f);
    EXPECT_NEAR(rb->velocity().x, expected, 1e-3f) << "drag " << c.drag;
  }
}

TEST(RigidBody, ForceModesGiveTheExpectedVelocityChange) {
  struct Case {
    ForceMode mode;
    Vec3 input;
    float expected;  // m/s after one step, mass 4
  };
  // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the step
  // length. For mass 4 the rows come to 0.2, 0.8, 10 and 3 m/s.
  const Case cases[] = {
      {ForceMode::Force, Vec3(40, 0, 0), 40.0f / 4 * 0.02f},
      {ForceMode::Acceleration, Vec3(40, 0, 0), 40.0f * 0.02f},
      {ForceMode::Impulse, Vec3(40, 0, 0), 10.0f},
      {ForceMode::VelocityChange, Vec3(3, 0, 0), 3.0f},
  };
  for (const Case& c : cases) {
    World w;
    GameObject* box = w.dynamicBox("box", Vec3(0, 10, 0), Vec3(1), 4);
    auto* rb = box->getComponent<RigidBody>();
    rb->setUseGravity(false);
    w.steps(1);
    rb->addForce(c.input, c.mode);
    w.steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    w.steps(1);  // continuous forces last one step only
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST(RigidBody, FrozenRotationKeepsUprightUnderOffCentreForce) {
  World w;
  GameObject* box = w.dynamicBox("box", Vec3(0, 10, 0));
  auto* rb = box->getComponent<RigidBody>();
  rb->setUseGravity(false);
  rb->setConstraints(kFreezeRotation | kFreezePositionY);
  for (int i = 0; i < 20; ++i) {
    // The offset gives the force a lever arm about all three axes, and its upward half would lift
    // the box. With rotation and Y frozen, only the push along X may show: 0.5 * 10 * 0.4² = 0.8 m
    // after 20 steps.
    rb->addForceAtPosition(Vec3(10, 10, 0), box->transform().position() + Vec3(0, 0.5f, 0.5f));
    w.steps(1);
  }
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-5f);
  EXPECT_NEAR(box->transform().position().y, 10.0f, 1e-4f);
  EXPECT_NEAR(box->transform().position().x, 0.5f * 10 * 0.4f * 0.4f, 0.05f);
}

TEST(RigidBody, TorqueAboutYTurnsTheWayAngleAxisDoes) {
  World w;
  GameObject* box = w.dynamicBox("box", Vec3(0, 10, 0));
  auto* rb = box->getComponent<RigidBody>();
  rb->setUseGravity(false);
  // Without this, angular drag would slow the spin and 25 steps at 1 rad/s would not add up to 0.5
  // rad.
  rb->setAngularDrag(0);
  rb->setAngularVelocity(Vec3(0, 1, 0));
  w.steps(25);  // 0.5 rad
  const Vec3 f = box->transform().forward();
  const Vec3 expected = glm::angleAxis(0.5f, Vec3(0, 1, 0)) * Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, expected.x, 1e-3f);
  EXPECT_NEAR(f.z, expected.z, 1e-3f);
  EXPECT_GT(f.x, 0);  // positive yaw turns forward towards +X (right)
}

TEST(RigidBody, CentreOfMassShiftsWhereItTips) {
  // A tall box on the edge of a ledge stays if its mass sits over the ledge.
  for (bool overLedge : {true, false}) {
    World w;
    w.staticBox("ledge", Vec3(-5, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* box = w.dynamicBox("box", Vec3(-0.4f, 1, 0), Vec3(1, 2, 1));
    // The ledge ends at x = 0 and the box stands at x = -0.4. The shifted centre of mass lies at
    // -0.85, above the ledge, or at 0.05, just past the edge, where the box must tip over.
    box->getComponent<RigidBody>()->setCenterOfMass(Vec3(overLedge ? -0.45f : 0.45f, -0.5f, 0));
    w.steps(150);
    if (overLedge) {
      EXPECT_GT(box->transform().position().y, 0.9f);
    } else {
      EXPECT_LT(box->transform().position().y, 0.0f);
    }
  }
}

TEST(RigidBody, ChildCollidersFormOneBody) {
  World w;
  w.floor();
  GameObject* root = w.scene().createObject("dumbbell");
  root->transform().setPosition(Vec3(0, 3, 0));
  for (float x : {-1.0f, 1.0f}) {
    GameObject* end = w.scene().createObject("end", &root->transform());
    end->transform().setLocalPosition(Vec3(x, 0, 0));
    end->addComponent<SphereCollider>()->setRadius(0.5f);
  }
  // The body is added after the spheres, so it has to collect colliders that already exist on its
  // children. ColliderAddedToALiveBodyJoinsIt covers the opposite order.
  auto* rb = root->addComponent<RigidBody>();
  rb->setMass(2);
  w.steps(150);
  EXPECT_EQ(rb->colliders().size(), 2u);
  EXPECT_NEAR(root->transform().position().y, 0.5f, 0.05f);  // resting on both spheres
  EXPECT_NEAR(root->transform().up().y, 1.0f, 1e-2f);
  EXPECT_EQ(w.physics->bodyCount(), 1);
}

TEST(RigidBody, TeleportBySettingTheTransform) {
  World w;
  GameObject* box = w.dynamicBox("box", Vec3(0, 10, 0));
  auto* rb = box->getComponent<RigidBody>();
  rb->setUseGravity(false);
  rb->setVelocity(Vec3(1, 0, 0));
  w.steps(5);
  // Writing the transform moves the body but keeps its velocity, so the next step adds 1 * 0.02 m
  // and ends at 50.02.
  box->transform().setPosition(Vec3(50, 10, 0));
  w.steps(1);
  EXPECT_NEAR(box->transform().position().x, 50.02f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST(RigidBody, HiddenBodyLeavesAndReturns) {
  World w;
  w.floor();
  GameObject* box = w.dynamicBox("box", Vec3(0, 3, 0));
  w.steps(5);
  box->setActive(false);
  const float y = box->transform().position().y;
  w.steps(20);
  // The position must be exactly the same, because a hidden body is out of the simulation. The
  // count is zero although the floor is still there: static colliders are not counted as bodies.
  EXPECT_EQ(box->transform().position().y, y);
  EXPECT_EQ(w.physics->bodyCount(), 0);
  box->setActive(true);
  w.steps(150);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
}

TEST(RigidBody, FloorHiddenUnderASleepingBodyLetsItFall) {
  World w;
  GameObject* floor = w.floor();
  GameObject* box = w.dynamicBox("box", Vec3(0, 0.5f, 0));
  w.steps(300);
  ASSERT_TRUE(box->getComponent<RigidBody>()->isSleeping());
  // A sleeping body is not simulated, so taking away its support has to wake it, or it would hang
  // in the air.
  floor->setActive(false);
  w.steps(50);
  EXPECT_LT(box->transform().position().y, -2.0f);
}

TEST(RigidBody, DestroyedMidContactIsSafe) {
  World w;
  w.floor();
  GameObject* a = w.dynamicBox("a", Vec3(0, 0.5f, 0));
  GameObject* b = w.dynamicBox("b", Vec3(0, 1.5f, 0));
  w.steps(30);
  // At this moment a touches both the floor and b, so its removal has to drop two contacts and let
  // b fall by one box height.
  w.scene().destroy(a);
  w.steps(60);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(w.physics->bodyCount(), 1);
}

TEST(RigidBody, TimeScaleZeroStopsPhysics) {
  World w;
  GameObject* box = w.dynamicBox("box", Vec3(0, 10, 0));
  w.steps(5);
  w.engine.time().setTimeScale(0);
  const float y = box->transform().position().y;
  const auto steps = w.physics->stepCount();
  w.steps(20);
  EXPECT_EQ(box->transform().position().y, y);
  // Frames still run at time scale zero, but no physics step may be taken in them.
  EXPECT_EQ(w.physics->stepCount(), steps);
}

TEST(RigidBody, WithoutPhysicsModuleComponentsDoNothing) {
  Engine engine;
  GameObject* o = engine.activeScene().createObject("lonely");
  o->addComponent<BoxCollider>();
  auto* rb = o->addComponent<RigidBody>();
  for (int i = 0; i < 5; ++i) engine.frame(0.02);
  rb->addForce(Vec3(1, 0, 0));
  rb->setVelocity(Vec3(1, 0, 0));
  for (int i = 0; i < 5; ++i) engine.frame(0.02);
  EXPECT_EQ(o->transform().position(), Vec3(0));
  // A world added later takes the object in when it is next shown.
  engine.addModule(std::make_unique<PhysicsWorld>());
  o->setActive(false);
  o->setActive(true);
  for (int i = 0; i < 10; ++i) engine.frame(0.02);
  // Ten frames are 0.2 s, a fall of about 0.2 m.
  EXPECT_LT(o->transform().position().y, -0.1f);
}

TEST(RigidBody, SameInputGivesSameTrajectoryBitForBit) {
  auto run = [] {
    World w;
    w.floor();
    std::vector<float> trace;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 6; ++i) {
      // Each box is shifted sideways from the one below, so the stack collides and topples, which
      // would bring out any dependence on order or leftover state.
      boxes.push_back(
          w.dynamicBox("b" + std::to_string(i), Vec3(0.3f * i, 1 + 1.1f * i, 0.1f * i)));
    }
    for (int s = 0; s < 120; ++s) {
      w.steps(1);
      for (GameObject* b : boxes) {
        const Vec3 p = b->transform().position();
        trace.insert(trace.end(), {p.x, p.y, p.z});
      }
    }
    return trace;
  };
  // Floats are compared for equality on purpose. Each run builds its own World, so nothing may
  // carry over from the first to the second.
  EXPECT_EQ(run(), run());
}

TEST(RigidBody, MakingAMovingBodyKinematicStopsItDead) {
  World w;
  w.floor();
  GameObject* box = w.dynamicBox("box", Vec3(0, 0.5f, 0), Vec3(1), 100);
  auto* rb = box->getComponent<RigidBody>();
  w.steps(10);
  rb->setVelocity(Vec3(10, 0, 0));
  w.steps(5);
  rb->setIsKinematic(false);  // already dynamic: nothing happens
  rb->setIsKinematic(true);
  // Taken after the switch with the body still at speed, so even one more step of sliding would
  // fail the exact comparison below.
  const Vec3 at = box->transform().position();
  w.steps(20);
  EXPECT_EQ(box->transform().position(), at);
  EXPECT_EQ(rb->velocity(), Vec3(0));
}

TEST(RigidBody, ColliderAddedToALiveBodyJoinsIt) {
  World w;
  w.floor();
  GameObject* root = w.scene().createObject("cart");
  root->transform().setPosition(Vec3(0, 0.5f, 0));
  root->addComponent<BoxCollider>();
  auto* rb = root->addComponent<RigidBody>();
  w.steps(50);
  GameObject* mast = w.scene().createObject("mast", &root->transform());
  mast->transform().setLocalPosition(Vec3(0, 0, 3));
  mast->addComponent<BoxCollider>();
  w.steps(100);
  EXPECT_EQ(rb->colliders().size(), 2u);
  EXPECT_NEAR(root->transform().position().y, 0.5f, 0.05f);  // resting on both boxes, level
  EXPECT_NEAR(root->transform().up().y, 1.0f, 1e-2f);
  RaycastHit hit;
  // The ray goes down at z = 3, where only the mast covers the floor. The hit names the mast as
  // its object but the root's body as its rigidbody.
  ASSERT_TRUE(w.physics->raycast(Vec3(0, 5, 3), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.gameObject(), mast);
  EXPECT_EQ(hit.rigidbody, rb);
  // The collider leaves the body and the ray queries at once; no step is run before the checks.
  mast->setActive(false);
  EXPECT_EQ(rb->colliders().size(), 1u);
  ASSERT_TRUE(w.physics->raycast(Vec3(0, 5, 3), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.gameObject()->name(), "floor");
}
