// Cost of one fixed physics step: 100 four-wheeled cars driving down streets lined with 2,000
// static boxes, through our layer (PhysicsWorld with RigidBody, BoxCollider and WheelCollider)
// and through raw Bullet stepping the same bodies.
//
// How the two compare: both worlds hold the same road (a triangle mesh, so both sides use
// Bullet's own ray test against it), the same 2,000 static boxes and 100
// bodies with the same compound hull, mass and height above the road, moving at the same speed.
// The raw side casts the same four wheel rays per car per step (Bullet's closest-hit callback)
// and keeps its cars moving by setting their velocity, so it pays for broadphase, rays and
// integration like ours does, but for none of our bookkeeping: transform sync, static-collider
// polling, the wheel model and its sub-steps, pose write-back and contact events. Our side is
// timed through PhysicsWorld::fixedStep, so the engine's own frame loop is not counted.
// The target is that our layer costs at most 30 % more than raw Bullet.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace {

using platform::Vec3;

constexpr int kStreets = 20;
constexpr int kCarsPerStreet = 5;
constexpr float kStreetSpacing = 25;  // m
constexpr int kBoxesPerRow = 100;
constexpr float kBoxSpacing = 20;  // m along a street
constexpr float kCruise = 14;      // m/s
constexpr float kStep = 0.02f;
constexpr int kSteps = 1500;  // 30 s of driving, well inside the 2 km streets

constexpr float kCarMass = 1200;
const Vec3 kHullSize(1.8f, 1.2f, 4.0f);
const Vec3 kHullCentre(0, 0.9f, 0);
constexpr float kWheelRadius = 0.35f;
constexpr float kTravel = 0.2f;
const Vec3 kWheelPositions[4] = {Vec3(-0.8f, 0, 1.3f), Vec3(0.8f, 0, 1.3f), Vec3(-0.8f, 0, -1.3f),
                                 Vec3(0.8f, 0, -1.3f)};
// The road: one flat quad under all streets, a triangle mesh on both sides.
const Vec3 kRoad[4] = {Vec3(-250, 0, -1100), Vec3(-250, 0, 1100), Vec3(750, 0, 1100),
                       Vec3(750, 0, -1100)};
// Root height of a car resting on its springs (found by running our side).
constexpr float kRideHeight = 0.375f;

Vec3 carStart(int street, int n) {
  return Vec3(street * kStreetSpacing, kRideHeight, -900 + 40.0f * n);
}

Vec3 boxPosition(int row, int n) {
  return Vec3(row * kStreetSpacing + kStreetSpacing / 2, 5, -1000 + kBoxSpacing * n);
}

// ------------------------------------------------------------------------------ our layer

struct OurWorld {
  platform::Engine engine;
  platform::PhysicsWorld* physics;
  struct Car {
    platform::RigidBody* body;
    platform::WheelCollider* wheels[4];
  };
  std::vector<Car> cars;

  OurWorld() : physics(engine.addModule(std::make_unique<platform::PhysicsWorld>())) {
    platform::Scene& scene = engine.activeScene();
    auto* floor = scene.createObject("road");
    floor->addComponent<platform::MeshCollider>()->setMesh({kRoad[0], kRoad[1], kRoad[2], kRoad[3]},
                                                           {0, 1, 2, 0, 2, 3});
    for (int row = 0; row < kStreets; ++row) {
      for (int n = 0; n < kBoxesPerRow; ++n) {
        auto* b = scene.createObject("building");
        b->transform().setPosition(boxPosition(row, n));
        b->addComponent<platform::BoxCollider>()->setSize(Vec3(8, 10, 8));
      }
    }
    for (int street = 0; street < kStreets; ++street) {
      for (int n = 0; n < kCarsPerStreet; ++n) {
        auto* root = scene.createObject("car");
        root->setTag("TrafficVehicle");
        root->transform().setPosition(carStart(street, n));
        auto* hull = scene.createObject("hull", &root->transform());
        auto* box = hull->addComponent<platform::BoxCollider>();
        box->setSize(kHullSize);
        box->setCenter(kHullCentre);
        Car car{};
        for (int w = 0; w < 4; ++w) {
          auto* wo = scene.createObject("wheel", &root->transform());
          wo->transform().setLocalPosition(kWheelPositions[w]);
          auto* wc = wo->addComponent<platform::WheelCollider>();
          wc->radius = kWheelRadius;
          wc->suspensionDistance = kTravel;
          wc->suspensionSpring = {40000, 4000, 0.5f};
          car.wheels[w] = wc;
        }
        car.body = root->addComponent<platform::RigidBody>();
        car.body->setMass(kCarMass);
        car.body->setCenterOfMass(Vec3(0, 0.5f, 0));
        cars.push_back(car);
      }
    }
    engine.frame(0);                      // wake everything
    for (int i = 0; i < 50; ++i) step();  // settle on the springs
    for (Car& c : cars) c.body->setVelocity(Vec3(0, 0, kCruise));
  }
  void drive() {
    // A cruise control, as the traffic driver would: torque on the rear wheels below the speed.
    for (Car& c : cars) {
      const float torque = c.body->velocity().z < kCruise ? 300.0f : 0.0f;
      c.wheels[2]->setMotorTorque(torque);
      c.wheels[3]->setMotorTorque(torque);
    }
  }
  void step() { physics->fixedStep(engine, kStep); }
};

// ------------------------------------------------------------------------------ raw Bullet

// A wheel ray never hits its own car.
struct NotSelf : btCollisionWorld::ClosestRayResultCallback {
  NotSelf(const btVector3& from, const btVector3& to, const btCollisionObject* self_)
      : ClosestRayResultCallback(from, to), self(self_) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self;
};

struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<btRigidBody*> cars;
  float rayHits = 0;
  std::vector<float> roadVertices;
  int roadIndices[6] = {0, 1, 2, 0, 2, 3};
  std::unique_ptr<btTriangleIndexVertexArray> road;

  btRigidBody* add(btCollisionShape* shape, float mass, const Vec3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    motions.push_back(std::make_unique<btDefaultMotionState>(
        btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z))));
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, motions.back().get(), shape, inertia)));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }
  RawWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Tuned as our world is: static bounds are not refreshed every step.
    world.setForceUpdateAllAabbs(false);
    for (const Vec3& v : kRoad) roadVertices.insert(roadVertices.end(), {v.x, v.y, v.z});
    road = std::make_unique<btTriangleIndexVertexArray>(2, roadIndices, 3 * sizeof(int), 4,
                                                        roadVertices.data(), 3 * sizeof(float));
    shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(road.get(), true));
    add(shapes.back().get(), 0, Vec3(0));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(4, 5, 4)));
    btCollisionShape* building = shapes.back().get();
    for (int row = 0; row < kStreets; ++row) {
      for (int n = 0; n < kBoxesPerRow; ++n) add(building, 0, boxPosition(row, n));
    }
    shapes.push_back(
        std::make_unique<btBoxShape>(btVector3(kHullSize.x / 2, kHullSize.y / 2, kHullSize.z / 2)));
    btCollisionShape* hullBox = shapes.back().get();
    for (int street = 0; street < kStreets; ++street) {
      for (int n = 0; n < kCarsPerStreet; ++n) {
        auto compound = std::make_unique<btCompoundShape>();
        const Vec3 c = kHullCentre - Vec3(0, 0.5f, 0);  // around the centre of mass
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)),
                                hullBox);
        btRigidBody* car = add(compound.get(), kCarMass, carStart(street, n) + Vec3(0, 0.5f, 0));
        shapes.push_back(std::move(compound));
        car->setGravity(btVector3(0, 0, 0));
        car->setFlags(car->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        car->setLinearVelocity(btVector3(0, 0, kCruise));
        car->setActivationState(DISABLE_DEACTIVATION);
        cars.push_back(car);
      }
    }
  }
  void step() {
    for (btRigidBody* car : cars) {
      const btTransform& t = car->getWorldTransform();
      for (const Vec3& w : kWheelPositions) {
        const btVector3 top = t * btVector3(w.x, w.y - 0.5f, w.z);
        const btVector3 up = t.getBasis().getColumn(1);
        const btVector3 from = top + up * kWheelRadius;
        const btVector3 to = top - up * (kTravel + kWheelRadius);
        NotSelf cb(from, to, car);
        world.rayTest(from, to, cb);
        if (cb.hasHit()) rayHits += 1;
      }
      car->setLinearVelocity(btVector3(0, 0, kCruise));
    }
    world.stepSimulation(kStep, 0, kStep);
  }
};

void BM_OurLayer(benchmark::State& state) {
  OurWorld w;
  for (auto _ : state) {
    w.drive();
    w.step();
  }
  state.SetLabel("100 wheeled cars, 2000 static boxes, per fixed step");
}

void BM_RawBullet(benchmark::State& state) {
  RawWorld w;
  for (auto _ : state) w.step();
  benchmark::DoNotOptimize(w.rayHits);
  state.SetLabel("same bodies and rays, no layer of ours, per fixed step");
}

// The ratio: both worlds stepped in alternating rounds, the fastest round of each kept, so that
// other work on the machine weighs on both sides alike.
void printRatio() {
  using Clock = std::chrono::steady_clock;
  OurWorld ours;
  RawWorld raw;
  constexpr int kRounds = 10;
  constexpr int kStepsPerRound = kSteps / kRounds;
  double bestOurs = 1e30, bestRaw = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    auto t0 = Clock::now();
    for (int i = 0; i < kStepsPerRound; ++i) {
      ours.drive();
      ours.step();
    }
    auto t1 = Clock::now();
    for (int i = 0; i < kStepsPerRound; ++i) raw.step();
    auto t2 = Clock::now();
    bestOurs = std::min(bestOurs, std::chrono::duration<double, std::micro>(t1 - t0).count());
    bestRaw = std::min(bestRaw, std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  bestOurs /= kStepsPerRound;
  bestRaw /= kStepsPerRound;
  const double ratio = bestOurs / bestRaw;
  std::printf("per fixed step: our layer %.0f us, raw Bullet %.0f us\n", bestOurs, bestRaw);
  std::printf("our layer / raw Bullet = %.2f (%+.0f %%; target at most +30 %%)\n", ratio,
              (ratio - 1) * 100);
}

}  // namespace

BENCHMARK(BM_OurLayer)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBullet)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  printRatio();
  benchmark::Shutdown();
  return 0;
}
