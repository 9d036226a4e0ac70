// Cost of one fixed physics step of the real city: a career route's gameplay scene, with the
// bus, the traffic cars, every static collider of the streets and buildings and every trigger
// zone, stepped through our layer (PhysicsWorld::fixedStep) and through raw Bullet holding the
// same census.
//
// How the raw side is made: each round, every object of our Bullet world (static colliders,
// triggers, bodies) is copied into a fresh btDiscreteDynamicsWorld with the same shape (shared,
// not rebuilt), pose, mass, inertia, velocities, flags and broadphase group and mask. Each step
// it casts the same rays our wheels cast (one per wheel of a body in the world, from the wheel's
// top down its travel plus radius, the car itself excluded) and holds the wheeled bodies at the
// speed they had, gravity off, as their springs would. So it pays for broadphase, narrowphase,
// rays and integration like ours, and for none of our bookkeeping: pose sync, static-collider
// checks, the wheel model and its sub-steps, write-back, trigger and contact events.
// Between rounds the game runs a few frames untimed, so that the traffic keeps driving; a fresh
// raw world takes a few untimed steps first, so that its pair cache is as warm as ours.
// The goal: our layer costs at most 1.5 times raw Bullet.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/gameplay_setup.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace {

constexpr float kStep = 0.02f;

struct NotSelf : btCollisionWorld::ClosestRayResultCallback {
  NotSelf(const btVector3& from, const btVector3& to, const btCollisionObject* self_)
      : ClosestRayResultCallback(from, to), self(self_) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self;
};

// A wheel ray in the frame of its car's Bullet body.
struct WheelRay {
  btRigidBody* body;
  btVector3 localTop;
  btVector3 localDown;  // unit
  float length;
};

struct Census {
  int statics = 0, triggers = 0, bodies = 0, wheels = 0;
};

class RawCity {
 public:
  RawCity(platform::PhysicsWorldImpl& ours, platform::Scene& scene) {
    world_.setGravity(ours.world.getGravity());
    world_.setForceUpdateAllAabbs(false);
    btCollisionObjectArray& objects = ours.world.getCollisionObjectArray();
    std::vector<std::pair<const btRigidBody*, btRigidBody*>> bodyMap;
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject* o = objects[i];
      btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      const int group = proxy ? proxy->m_collisionFilterGroup : 1;
      const int mask = proxy ? proxy->m_collisionFilterMask : -1;
      if (auto* rb = btRigidBody::upcast(o)) {
        const float mass = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
        const btVector3 invI = rb->getInvInertiaDiagLocal();
        const btVector3 inertia(invI.x() > 0 ? 1 / invI.x() : 0, invI.y() > 0 ? 1 / invI.y() : 0,
                                invI.z() > 0 ? 1 / invI.z() : 0);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rb->getCollisionShape(),
                                                      inertia);
        info.m_startWorldTransform = rb->getWorldTransform();
        info.m_friction = rb->getFriction();
        info.m_linearDamping = rb->getLinearDamping();
        info.m_angularDamping = rb->getAngularDamping();
        auto copy = std::make_unique<btRigidBody>(info);
        copy->setCollisionFlags(rb->getCollisionFlags());
        copy->setLinearVelocity(rb->getLinearVelocity());
        copy->setAngularVelocity(rb->getAngularVelocity());
        copy->forceActivationState(rb->getActivationState());
        world_.addRigidBody(copy.get(), group, mask);
        copy->setGravity(rb->getGravity());
        bodyMap.push_back({rb, copy.get()});
        bodies_.push_back(std::move(copy));
        ++census_.bodies;
      } else {
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(o->getCollisionShape());
        copy->setWorldTransform(o->getWorldTransform());
        copy->setCollisionFlags(o->getCollisionFlags());
        copy->forceActivationState(o->getActivationState());
        world_.addCollisionObject(copy.get(), group, mask);
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) {
          ++census_.triggers;
        } else {
          ++census_.statics;
        }
        statics_.push_back(std::move(copy));
      }
    }
    // The wheels, as our layer holds them: on a body in the world.
    for (auto& object : scene.objects()) {
      for (platform::WheelCollider* w : object->getComponents<platform::WheelCollider>()) {
        platform::RigidBody* home = w->gameObject().getComponentInParent<platform::RigidBody>();
        if (!home || !w->isActiveAndEnabled()) continue;
        const btRigidBody* theirs = nullptr;
        for (int i = 0; i < objects.size() && !theirs; ++i) {
          auto* rb = btRigidBody::upcast(objects[i]);
          if (rb && rb->getUserPointer() == home) theirs = rb;
        }
        auto it = std::find_if(bodyMap.begin(), bodyMap.end(),
                               [&](const auto& p) { return p.first == theirs; });
        if (it == bodyMap.end()) continue;
        const btTransform inv = it->first->getWorldTransform().inverse();
        const platform::Vec3 top = w->transform().position();
        const platform::Vec3 down = -w->transform().up();
        rays_.push_back({it->second, inv * btVector3(top.x, top.y, top.z),
                         inv.getBasis() * btVector3(down.x, down.y, down.z),
                         w->suspensionDistance + w->radius});
        ++census_.wheels;
      }
    }
    for (const WheelRay& r : rays_) {
      if (std::find_if(held_.begin(), held_.end(),
                       [&](const auto& h) { return h.first == r.body; }) == held_.end()) {
        held_.push_back({r.body, r.body->getLinearVelocity()});
        r.body->setGravity(btVector3(0, 0, 0));
        r.body->setFlags(r.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      }
    }
  }
  ~RawCity() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    for (auto& o : statics_) world_.removeCollisionObject(o.get());
  }

  void step() {
    for (const WheelRay& r : rays_) {
      const btTransform& t = r.body->getWorldTransform();
      const btVector3 from = t * r.localTop;
      const btVector3 to = from + (t.getBasis() * r.localDown) * r.length;
      NotSelf cb(from, to, r.body);
      world_.rayTest(from, to, cb);
      if (cb.hasHit()) ++hits_;
    }
    for (auto& [body, velocity] : held_) body->setLinearVelocity(velocity);
    world_.stepSimulation(kStep, 0, kStep);
  }
  const Census& census() const { return census_; }
  long hits() const { return hits_; }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<WheelRay> rays_;
  std::vector<std::pair<btRigidBody*, btVector3>> held_;
  Census census_;
  long hits_ = 0;
};

constexpr int kRounds = 12;
constexpr int kStepsPerRound = 50;
constexpr int kFramesBetween = 30;
constexpr int kSettleFrames = 1200;  // 20 s: the bus is under way and traffic has spread out
constexpr int kRawWarmUp = 5;        // steps that fill a fresh raw world's pair cache, untimed

void BM_CityOurLayer(benchmark::State& state) {
  benchsetup::Gameplay game("", 5, kSettleFrames);
  int n = 0;
  for (auto _ : state) {
    game.physics->fixedStep(game.engine, kStep);
    if (++n % kStepsPerRound == 0) {
      state.PauseTiming();
      for (int i = 0; i < kFramesBetween; ++i) game.engine.frame(benchsetup::kFrame);
      state.ResumeTiming();
    }
  }
  state.SetLabel("route 5's city through PhysicsWorld, per fixed step");
}

void BM_CityRawBullet(benchmark::State& state) {
  benchsetup::Gameplay game("", 5, kSettleFrames);
  auto raw = std::make_unique<RawCity>(game.physics->impl(), game.engine.activeScene());
  for (int i = 0; i < kRawWarmUp; ++i) raw->step();
  int n = 0;
  for (auto _ : state) {
    raw->step();
    if (++n % kStepsPerRound == 0) {
      state.PauseTiming();
      for (int i = 0; i < kFramesBetween; ++i) game.engine.frame(benchsetup::kFrame);
      raw = std::make_unique<RawCity>(game.physics->impl(), game.engine.activeScene());
      for (int i = 0; i < kRawWarmUp; ++i) raw->step();
      state.ResumeTiming();
    }
  }
  state.SetLabel("the same census in raw Bullet, per fixed step");
}

// The ratio: both stepped from the same state in alternating rounds, the fastest round of each
// kept, so that other work on the machine weighs on both sides alike.
void printRatio() {
  using Clock = std::chrono::steady_clock;
  benchsetup::Gameplay game("", 5, kSettleFrames);
  double bestOurs = 1e30, bestRaw = 1e30;
  Census census;
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < kFramesBetween; ++i) game.engine.frame(benchsetup::kFrame);
    RawCity raw(game.physics->impl(), game.engine.activeScene());
    for (int i = 0; i < kRawWarmUp; ++i) raw.step();
    census = raw.census();
    auto t0 = Clock::now();
    for (int i = 0; i < kStepsPerRound; ++i) raw.step();
    auto t1 = Clock::now();
    for (int i = 0; i < kStepsPerRound; ++i) game.physics->fixedStep(game.engine, kStep);
    auto t2 = Clock::now();
    bestRaw = std::min(bestRaw, std::chrono::duration<double, std::micro>(t1 - t0).count());
    bestOurs = std::min(bestOurs, std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  bestOurs /= kStepsPerRound;
  bestRaw /= kStepsPerRound;
  const double ratio = bestOurs / bestRaw;
  std::printf("census: %d static colliders, %d trigger zones, %d bodies, %d wheel rays a step\n",
              census.statics, census.triggers, census.bodies, census.wheels);
  std::printf("per fixed step: our layer %.0f us, raw Bullet %.0f us\n", bestOurs, bestRaw);
  std::printf("city physics: our layer / raw Bullet = %.2f (goal at most 1.50)\n", ratio);
}

}  // namespace

BENCHMARK(BM_CityOurLayer)->Iterations(kRounds* kStepsPerRound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityRawBullet)->Iterations(kRounds* kStepsPerRound)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  printRatio();
  benchmark::Shutdown();
  return 0;
}
