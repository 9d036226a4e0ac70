// A bus-sized four-wheeled vehicle on a flat floor: about 12 t, 12 m long, 7 m wheelbase,
// wheel radius 0.5 m, rear-wheel drive and brakes, front steering.

#include <cmath>

#include "physics_fixture.h"

using namespace platform;
using physicstest::World;

namespace {

constexpr float kMass = 12000;
constexpr float kWheelbase = 7.0f;
constexpr float kTrack = 2.2f;
constexpr float kRadius = 0.5f;

struct Bus {
  GameObject* root = nullptr;
  RigidBody* body = nullptr;
  WheelCollider* fl = nullptr;
  WheelCollider* fr = nullptr;
  WheelCollider* rl = nullptr;
  WheelCollider* rr = nullptr;

  float speedKmh() const { return glm::length(body->velocity()) * 3.6f; }
  float forwardSpeed() const { return glm::dot(body->velocity(), root->transform().forward()); }
  void drive(float torque, float brake = 0) {
    rl->setMotorTorque(torque);
    rr->setMotorTorque(torque);
    rl->setBrakeTorque(brake);
    rr->setBrakeTorque(brake);
  }
  void steer(float degrees) {
    fl->setSteerAngle(degrees);
    fr->setSteerAngle(degrees);
  }
  static float wheelKmh(const WheelCollider* w) {
    return w->radius * 2 * math::kPi * w->rpm() * 60 / 1000;
  }
};

Bus makeBus(World& w, const Vec3& at, float springTarget = 0.5f) {
  Bus b;
  b.root = w.scene().createObject("bus");
  b.root->setTag("PlayerFollow");
  b.root->transform().setPosition(at);
  GameObject* hull = w.scene().createObject("hull", &b.root->transform());
  auto* box = hull->addComponent<BoxCollider>();
  box->setSize(Vec3(2.5f, 2.0f, 12.0f));
  box->setCenter(Vec3(0, 1.3f, 0));
  auto make = [&](const char* name, float x, float z) {
    GameObject* o = w.scene().createObject(name, &b.root->transform());
    o->transform().setLocalPosition(Vec3(x, 0, z));
    auto* wc = o->addComponent<WheelCollider>();
    wc->radius = kRadius;
    wc->mass = 100;
    wc->suspensionDistance = 0.3f;
    wc->suspensionSpring = {250000, 20000, springTarget};
    return wc;
  };
  b.fl = make("fl", -kTrack / 2, kWheelbase / 2);
  b.fr = make("fr", kTrack / 2, kWheelbase / 2);
  b.rl = make("rl", -kTrack / 2, -kWheelbase / 2);
  b.rr = make("rr", kTrack / 2, -kWheelbase / 2);
  b.body = b.root->addComponent<RigidBody>();
  b.body->setMass(kMass);
  b.body->setCenterOfMass(Vec3(0, 0.6f, 0));
  b.body->configureVehicleSubsteps(55, 20, 30);
  return b;
}

// Runs until the body has settled on its springs.
void settle(World& w) {
  w.steps(150);
}

}  // namespace

TEST(Vehicle, RestsOnItsSpringsWithoutCreeping) {
  World w;
  w.floor(200);
  Bus bus = makeBus(w, Vec3(0, 1, 0));
  settle(w);
  for (WheelCollider* wc : {bus.fl, bus.fr, bus.rl, bus.rr}) {
    EXPECT_TRUE(wc->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(wc->getGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "floor");
    EXPECT_NEAR(hit.force, kMass * 9.81f / 4, kMass * 9.81f * 0.05f);  // a quarter each
    EXPECT_GT(wc->compression(), 0.5f);
    EXPECT_LT(wc->compression(), 1.0f);
  }
  const Vec3 start = bus.root->transform().position();
  w.steps(500);  // 10 s
  const Vec3 end = bus.root->transform().position();
  EXPECT_LT(glm::length(Vec3(end.x - start.x, 0, end.z - start.z)), 0.01f);
  EXPECT_NEAR(end.y, start.y, 0.005f);
  EXPECT_NEAR(bus.rl->rpm(), 0.0f, 0.5f);
  EXPECT_NEAR(bus.root->transform().up().y, 1.0f, 1e-3f);
}

TEST(Vehicle, RearMotorTorqueAcceleratesPast60) {
  World w;
  w.floor(1000);
  Bus bus = makeBus(w, Vec3(0, 1, -900));
  settle(w);
  const float z0 = bus.root->transform().position().z;
  bus.drive(4000);
  int steps = 0;
  while (bus.speedKmh() < 60 && steps < 50 * 40) {
    w.steps(1);
    ++steps;
  }
  const float distance = bus.root->transform().position().z - z0;
  EXPECT_GE(bus.speedKmh(), 60.0f);
  EXPECT_LT(distance, 250.0f);  // about 1.2 m/s^2 with this torque
  EXPECT_GT(distance, 60.0f);   // and not more than the tyres can give
  EXPECT_NEAR(bus.root->transform().position().x, 0.0f, 0.5f);  // straight on
  EXPECT_GT(bus.rl->rpm(), 0.0f);
  WheelHit hit;
  ASSERT_TRUE(bus.rl->getGroundHit(hit));
  EXPECT_GT(hit.forwardSlip, 0.0f);  // a driven wheel runs slightly ahead of the ground
  EXPECT_LT(hit.forwardSlip, 0.2f);
}

TEST(Vehicle, RearBrakeTorqueStopsItAndHoldsIt) {
  World w;
  w.floor(1000);
  Bus bus = makeBus(w, Vec3(0, 1, -900));
  settle(w);
  bus.body->setVelocity(bus.root->transform().forward() * (60 / 3.6f));
  for (WheelCollider* wc : {bus.fl, bus.fr, bus.rl, bus.rr}) wc->setMotorTorque(0);
  w.steps(5);
  const float z0 = bus.root->transform().position().z;
  bus.drive(0, 30000);
  int steps = 0;
  while (bus.speedKmh() > 0.1f && steps < 50 * 30) {
    w.steps(1);
    ++steps;
  }
  EXPECT_LT(bus.speedKmh(), 0.1f);
  const float distance = bus.root->transform().position().z - z0;
  EXPECT_LT(distance, 120.0f);
  EXPECT_GT(distance, 20.0f);  // rear brakes only: not a wall
  const Vec3 stopped = bus.root->transform().position();
  w.steps(100);
  EXPECT_LT(glm::length(bus.root->transform().position() - stopped), 0.01f);
  EXPECT_NEAR(bus.rl->rpm(), 0.0f, 0.1f);
}

TEST(Vehicle, SteeringThirtyDegreesAtTwentyFollowsTheSteerGeometry) {
  World w;
  w.floor(500);
  Bus bus = makeBus(w, Vec3(0, 1, 0));
  settle(w);
  bus.steer(30);
  float radiusSum = 0;
  int samples = 0;
  for (int i = 0; i < 50 * 25; ++i) {
    // Hold 20 km/h with a simple speed controller on the rear motors.
    const float error = 20 / 3.6f - bus.forwardSpeed();
    bus.drive(std::clamp(8000 * error, -2000.0f, 8000.0f));
    w.steps(1);
    if (i > 50 * 12) {
      const Vec3 rearAxle = bus.root->transform().transformPoint(Vec3(0, 0, -kWheelbase / 2));
      const Vec3 v = bus.body->pointVelocity(rearAxle);
      const float yawRate = std::fabs(bus.body->angularVelocity().y);
      radiusSum += glm::length(Vec3(v.x, 0, v.z)) / yawRate;
      ++samples;
    }
  }
  EXPECT_NEAR(bus.speedKmh(), 20.0f, 1.0f);
  const float radius = radiusSum / samples;
  const float geometric = kWheelbase / std::tan(30 * math::kDeg2Rad);
  EXPECT_NEAR(radius, geometric, 0.2f * geometric);
  EXPECT_GT(bus.body->angularVelocity().y, 0.0f);  // positive steer turns right
}

TEST(Vehicle, RpmAgreesWithBodySpeedWhenRolling) {
  World w;
  w.floor(1000);
  Bus bus = makeBus(w, Vec3(0, 1, -900));
  settle(w);
  bus.drive(3000);
  while (bus.speedKmh() < 40) w.steps(1);
  struct Case {
    const char* what;
    float torque;
  };
  for (Case c : {Case{"coasting", 0.0f}, Case{"gentle drive", 500.0f}}) {
    bus.drive(c.torque);
    w.steps(50);
    const float body = bus.speedKmh();
    for (WheelCollider* wc : {bus.fl, bus.fr, bus.rl, bus.rr}) {
      EXPECT_NEAR(Bus::wheelKmh(wc), body, 0.05f * body)
          << c.what << " " << wc->gameObject().name();
    }
  }
}

TEST(Vehicle, SpringTargetPositionChangesRideHeight) {
  struct Case {
    float target;
  };
  std::vector<float> heights;
  for (Case c : {Case{0.1f}, Case{0.5f}, Case{0.9f}}) {
    World w;
    w.floor();
    Bus bus = makeBus(w, Vec3(0, 1, 0), c.target);
    w.steps(250);
    heights.push_back(bus.root->transform().position().y);
  }
  // A higher target rests further along the travel: the body sits lower by target x travel.
  EXPECT_GT(heights[0], heights[1]);
  EXPECT_GT(heights[1], heights[2]);
  EXPECT_NEAR(heights[0] - heights[1], 0.4f * 0.3f, 0.02f);
}

TEST(Vehicle, WheelPoseFollowsSuspensionSteerAndSpin) {
  World w;
  w.floor(1000);
  Bus bus = makeBus(w, Vec3(0, 1, -900));
  settle(w);
  Vec3 p;
  Quat q;
  bus.fl->getWorldPose(p, q);
  EXPECT_NEAR(p.y, kRadius, 0.01f);  // the tyre touches the floor
  EXPECT_NEAR(p.x, -kTrack / 2, 0.01f);
  bus.steer(20);
  bus.fl->getWorldPose(p, q);
  const Vec3 heading = q * Vec3(0, 0, 1);
  EXPECT_NEAR(math::signedAngle(Vec3(0, 0, 1), heading, Vec3(0, 1, 0)), 20.0f, 0.5f);
  bus.steer(0);
  bus.body->setVelocity(Vec3(0, 0, 5));
  bus.rl->getWorldPose(p, q);
  const Vec3 upBefore = q * Vec3(0, 1, 0);
  w.steps(5);
  bus.rl->getWorldPose(p, q);
  const Vec3 upAfter = q * Vec3(0, 1, 0);
  EXPECT_GT(upAfter.z, upBefore.z + 0.1f);  // rolling forward tips the top forward
}

TEST(Vehicle, LiftedWheelsAreNotGroundedAndSpinFreely) {
  World w;
  w.floor();
  Bus bus = makeBus(w, Vec3(0, 5, 0));
  w.steps(2);
  EXPECT_FALSE(bus.rl->isGrounded());
  WheelHit hit;
  EXPECT_FALSE(bus.rl->getGroundHit(hit));
  Vec3 p;
  Quat q;
  bus.rl->getWorldPose(p, q);
  EXPECT_NEAR(p.y, bus.root->transform().position().y - 0.3f, 0.01f);  // hanging out fully
  bus.drive(500);
  w.steps(5);
  EXPECT_GT(bus.rl->rpm(), 10.0f);
}

TEST(Vehicle, DisabledWheelNoLongerCarriesItsCorner) {
  World w;
  w.floor();
  Bus bus = makeBus(w, Vec3(0, 1, 0));
  bus.body->setCenterOfMass(Vec3(-0.4f, 0.6f, 1.0f));  // leaning on the front left wheel
  settle(w);
  bus.fl->setEnabled(false);
  w.steps(100);
  EXPECT_FALSE(bus.fl->isGrounded());
  // The front left corner sinks onto the hull.
  const Vec3 corner = bus.root->transform().transformPoint(Vec3(-1.1f, 0, 3.5f));
  const Vec3 other = bus.root->transform().transformPoint(Vec3(1.1f, 0, -3.5f));
  EXPECT_LT(corner.y, other.y - 0.05f);
  bus.fl->setEnabled(true);
  w.steps(150);
  EXPECT_TRUE(bus.fl->isGrounded());
  EXPECT_NEAR(bus.root->transform().up().y, 1.0f, 1e-3f);
}

TEST(Vehicle, KinematicVehicleWheelsRollWithoutPushing) {
  World w;
  w.floor(1000);
  Bus bus = makeBus(w, Vec3(0, 1, 0));
  settle(w);
  bus.body->setIsKinematic(true);
  bus.drive(20000);
  const Vec3 start = bus.root->transform().position();
  for (int i = 1; i <= 50; ++i) {
    bus.root->transform().setPosition(start + Vec3(0, 0, 0.1f * i));  // 5 m/s
    w.steps(1);
  }
  EXPECT_NEAR(bus.root->transform().position().z, start.z + 5, 1e-3f);
  EXPECT_NEAR(Bus::wheelKmh(bus.fl), 18.0f, 0.5f);
}

TEST(Vehicle, SubstepCountFollowsSpeedThreshold) {
  World w;
  w.floor();
  Bus bus = makeBus(w, Vec3(0, 1, 0));
  settle(w);
  bus.body->configureVehicleSubsteps(5, 7, 2);
  EXPECT_EQ(bus.body->wheelSubsteps(), 7);
  bus.body->setVelocity(Vec3(0, 0, 10));
  EXPECT_EQ(bus.body->wheelSubsteps(), 2);
  bus.rl->configureVehicleSubsteps(5, 0, 500);  // clamped, shared by the body
  EXPECT_EQ(bus.body->wheelSubsteps(), 100);
}

TEST(Vehicle, SingleSubstepIsStableToo) {
  World w;
  w.floor(1000);
  Bus bus = makeBus(w, Vec3(0, 1, -900));
  bus.body->configureVehicleSubsteps(1, 1, 1);
  settle(w);
  bus.drive(4000);
  w.steps(50 * 10);
  EXPECT_GT(bus.speedKmh(), 30.0f);
  EXPECT_NEAR(bus.root->transform().up().y, 1.0f, 0.01f);
  bus.drive(0, 30000);
  w.steps(50 * 10);
  EXPECT_LT(bus.speedKmh(), 0.1f);
}

TEST(Vehicle, SameInputsGiveTheSameRunBitForBit) {
  auto run = [] {
    World w;
    w.floor(500);
    Bus bus = makeBus(w, Vec3(0, 1, 0));
    std::vector<float> trace;
    for (int i = 0; i < 400; ++i) {
      bus.drive(i < 200 ? 4000.0f : 0.0f, i < 300 ? 0.0f : 20000.0f);
      bus.steer(i > 100 ? 15.0f : 0.0f);
      w.steps(1);
      const Vec3 p = bus.root->transform().position();
      trace.insert(trace.end(), {p.x, p.y, p.z, bus.rl->rpm()});
    }
    return trace;
  };
  EXPECT_EQ(run(), run());
}

TEST(Vehicle, GroundHitForgetsADestroyedGround) {
  World w;
  GameObject* ground = w.floor();
  Bus bus = makeBus(w, Vec3(0, 1, 0));
  settle(w);
  bus.body->setIsKinematic(true);  // keep it where it is
  w.steps(1);
  w.scene().destroy(ground);
  w.settle();
  WheelHit hit;
  ASSERT_TRUE(bus.rl->getGroundHit(hit));  // as of the last step
  EXPECT_EQ(hit.collider, nullptr);
  w.steps(1);
  EXPECT_FALSE(bus.rl->isGrounded());
}

TEST(Vehicle, UnusableSettingsFallBackInsteadOfPoisoningTheWorld) {
  World w;
  w.floor();
  Bus bus = makeBus(w, Vec3(0, 1, 0));
  GameObject* box = w.dynamicBox("box", Vec3(10, 0.5f, 0));
  bus.fl->suspensionSpring = {NAN, INFINITY, NAN};
  bus.fr->radius = NAN;
  bus.rl->setMotorTorque(NAN);
  bus.rr->mass = -5;
  bus.body->setVelocity(Vec3(NAN, 0, 0));
  bus.body->addForce(Vec3(0, INFINITY, 0));
  w.steps(100);
  const Vec3 p = bus.root->transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);  // the rest of the world is fine
  EXPECT_TRUE(std::isfinite(bus.rl->rpm()));
}

TEST(Vehicle, HighCarTakesABriskCornerWithoutRollingOverAndSlidesWhenPushed) {
  // A 1.3 t hatchback with its centre of mass 0.8 m up on a 1.34 m track, steered at once onto
  // a 15 m circle: at 0.8 g it leans and holds; faster, its tail slides instead.
  struct Case {
    float speed;  // m/s
    bool slides;
  };
  for (Case c : {Case{11.0f, false}, Case{12.5f, true}}) {
    World w;
    w.floor(500);
    GameObject* root = w.scene().createObject("car");
    root->transform().setPosition(Vec3(0, 0.6f, 0));
    GameObject* hull = w.scene().createObject("hull", &root->transform());
    auto* box = hull->addComponent<BoxCollider>();
    box->setSize(Vec3(1.65f, 1.1f, 3.7f));
    box->setCenter(Vec3(0, 0.9f, 0));
    std::vector<WheelCollider*> wheels;
    for (Vec3 at : {Vec3(-0.67f, 0, 1.25f), Vec3(0.67f, 0, 1.25f), Vec3(-0.67f, 0, -1.25f),
                    Vec3(0.67f, 0, -1.25f)}) {
      GameObject* o = w.scene().createObject("wheel", &root->transform());
      o->transform().setLocalPosition(at);
      auto* wc = o->addComponent<WheelCollider>();
      wc->radius = 0.3f;
      wc->mass = 15;
      wc->suspensionDistance = 0.2f;
      wc->suspensionSpring = {60000, 5500, 0.5f};
      wheels.push_back(wc);
    }
    auto* rb = root->addComponent<RigidBody>();
    rb->setMass(1300);
    rb->setCenterOfMass(Vec3(0, 0.45f, 0));
    rb->configureVehicleSubsteps(5, 3, 1);
    w.steps(100);
    float worstRearSlip = 0, lowestUp = 1;
    for (int i = 0; i < 50 * 12; ++i) {
      const float v = glm::dot(rb->velocity(), root->transform().forward());
      const float torque = v < c.speed ? 1500.0f : 0.0f;
      wheels[2]->setMotorTorque(torque);
      wheels[3]->setMotorTorque(torque);
      if (i > 150) {
        wheels[0]->setSteerAngle(std::atan(2.5f / 15) * math::kRad2Deg);
        wheels[1]->setSteerAngle(std::atan(2.5f / 15) * math::kRad2Deg);
      }
      w.steps(1);
      WheelHit hit;
      if (wheels[2]->getGroundHit(hit)) {
        worstRearSlip = std::max(worstRearSlip, std::fabs(hit.sidewaysSlip));
      }
      lowestUp = std::min(lowestUp, root->transform().up().y);
    }
    EXPECT_GT(lowestUp, 0.95f) << c.speed;  // leaning a little, never on its side
    if (c.slides) {
      EXPECT_GT(worstRearSlip, 0.3f) << c.speed;
    } else {
      EXPECT_LT(worstRearSlip, 0.2f) << c.speed;
      const float radius = glm::length(rb->velocity()) / std::fabs(rb->angularVelocity().y);
      EXPECT_NEAR(radius, 15.0f, 2.0f);
    }
  }
}

// A parked vehicle given motor torque in the very step its body falls asleep (the moment a
// traffic car's way clears after it stood braking for two seconds): the body must wake and be
// pushed, not sleep on with its wheels frozen at the spin that one step gave them; a driver
// that reads its speed from the wheels would see them "spinning" above its top speed, give no
// torque, and never move again.
TEST(Vehicle, TorqueInTheStepTheBodyFallsAsleepWakesIt) {
  // Steps from a standstill on the brakes until the body sleeps (the run is deterministic).
  int fallsAsleepAt = 0;
  {
    World w;
    w.floor();
    Bus bus = makeBus(w, Vec3(0, 0.2f, 0));
    bus.drive(0, 20000);
    for (int i = 1; i <= 1000 && !bus.body->isSleeping(); ++i) {
      w.steps(1);
      fallsAsleepAt = i;
    }
    ASSERT_TRUE(bus.body->isSleeping());
  }
  for (int kick : {fallsAsleepAt - 1, fallsAsleepAt}) {
    World w;
    w.floor();
    Bus bus = makeBus(w, Vec3(0, 0.2f, 0));
    bus.drive(0, 20000);
    w.steps(kick);
    bus.drive(30000);  // the torque of one step only, as a driver cuts it above its top speed
    w.steps(1);
    bus.drive(0);
    const float z = bus.root->transform().position().z;
    w.steps(100);
    EXPECT_LT(std::fabs(bus.rl->rpm()), 5.0f) << "kick after " << kick << " steps";
    EXPECT_GT(bus.root->transform().position().z, z + 0.02f) << "kick after " << kick;
  }
}

// A surface's grip scales what the tyres can do on it: hard braking from 60 km/h takes about
// 1 / grip as far on snow, and a grip of 1 changes nothing at all.
TEST(Vehicle, SurfaceGripScalesTheStoppingDistance) {
  auto stoppingDistance = [](float grip) {
    World w;
    GameObject* floor = w.floor(1000);
    floor->getComponent<BoxCollider>()->surfaceGrip = grip;
    Bus bus = makeBus(w, Vec3(0, 1, -900));
    settle(w);
    bus.body->setVelocity(bus.root->transform().forward() * (60 / 3.6f));
    w.steps(5);
    const float z0 = bus.root->transform().position().z;
    for (WheelCollider* wc : {bus.fl, bus.fr, bus.rl, bus.rr}) wc->setBrakeTorque(1e6f);
    for (int i = 0; i < 50 * 30 && bus.speedKmh() > 0.1f; ++i) w.steps(1);
    EXPECT_LT(bus.speedKmh(), 0.1f) << "grip " << grip;
    return bus.root->transform().position().z - z0;
  };
  const float dry = stoppingDistance(1.0f);
  const float snow = stoppingDistance(0.5f);
  EXPECT_GT(dry, 5.0f);
  EXPECT_NEAR(snow / dry, 2.0f, 0.35f);
  EXPECT_EQ(stoppingDistance(1.0f), dry);  // bit for bit
}
