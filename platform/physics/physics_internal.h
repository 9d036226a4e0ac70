#pragma once
// Inside of the physics module: the Bullet objects behind PhysicsWorld and the helpers the
// component sources share. Free to change; nothing outside platform/physics includes it.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics_world.h"

namespace platform {

inline btVector3 toBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 toVec(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion toBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat toQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform toBt(const Vec3& p, const Quat& q) {
  return btTransform(toBt(q), toBt(p));
}

// What a btCollisionObject's user index says its user pointer is.
enum ObjectKind : int { kKindNone = 0, kKindLoneCollider = 1, kKindBody = 2 };

// Broadphase groups. Static geometry never pairs with static geometry or kinematic bodies;
// triggers that move with a body pair with everything so that they can see static zones.
enum BroadphaseGroup : int {
  kGroupDynamic = 1,
  kGroupStatic = 2,
  kGroupKinematic = 4,
  kGroupTriggerStatic = 8,
  kGroupTriggerMoving = 16,
};
int broadphaseMask(int group);

int clampLayer(int layer);
// The shape of a body with no solid colliders (shared, never freed).
btCollisionShape* placeholderShape();

class LayerDispatcher : public btCollisionDispatcher {
 public:
  LayerDispatcher(btCollisionConfiguration* config, const PhysicsWorldImpl* impl)
      : btCollisionDispatcher(config), impl_(impl) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

 private:
  const PhysicsWorldImpl* impl_;
};

struct LayerPairFilter : public btOverlapFilterCallback {
  const PhysicsWorldImpl* impl = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// One overlapping or touching collider pair, a before b by id.
struct PairRecord {
  std::uint64_t key = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  bool entered = false;  // the enter event (trigger or collision) has gone out: an exit is owed
};

// A collider with a world object of its own, checked each step for having moved. Kept in one
// flat array (with the pose it was last placed at) so the check touches little memory; the
// pose is only recomputed when a transform of its chain was written since (Transform stamps).
struct LonePoll {
  Collider* collider;
  const Transform* transform;
  btCollisionObject* object;
  Vec3 position;
  Quat rotation;
  std::uint64_t stamp;  // the chain's stamp when the pose was last read
};

// One hit of a ray that looks for every hit (raycastAll).
struct RayHitRecord {
  Collider* collider;
  float fraction;
  btVector3 normal;
};

struct PhysicsWorldImpl {
  explicit PhysicsWorldImpl(PhysicsWorld& owner);
  ~PhysicsWorldImpl();

  // Collider hit on a world object; shapeIndex is the compound child index Bullet reports.
  static Collider* colliderOf(const btCollisionObject* object, int shapeIndex);
  static int layerOf(const btCollisionObject* object);
  // Velocity of a collider's body at a point, as it was before the last step.
  static Vec3 preStepPointVelocity(const Collider* c, const Vec3& point);

  bool layersCollide(int a, int b) const { return (collides[clampLayer(a)] >> clampLayer(b)) & 1u; }

  // Registration from the components' enable/disable hooks.
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void addBody(RigidBody* b);
  void removeBody(RigidBody* b);
  void addWheel(WheelCollider* w);
  void removeWheel(WheelCollider* w);
  void markDirty(Collider* c);
  void markDirty(WheelCollider* w);
  // A body's mass, flags or shape changed: re-enter it with the new settings.
  void refreshBody(RigidBody* b);

  // Brings Bullet up to date with what was registered since the last call.
  void flush();
  void step(float dt);

  // Queries (const for callers; flushing is bookkeeping).
  bool rayClosest(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
                  const btCollisionObject* exclude, RaycastHit& hit, float length) const;

  // Bullet's default pools keep room for 4096 contact manifolds and as many pair algorithms
  // (4 MB) from the start; a city drive uses a few hundred. Past its pool Bullet allocates
  // one at a time, so a pile-up costs a little speed, never a contact.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
  }

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config{poolSizes()};
  LayerDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  LayerPairFilter pairFilter;  // outlives the world that calls it
  btDiscreteDynamicsWorld world;

  std::uint32_t collides[kLayerCount];
  bool matrixChanged = false;
  std::uint32_t nextId = 1;
  std::int64_t steps = 0;
  bool shuttingDown = false;

  std::vector<Collider*> colliders;  // enabled colliders
  std::vector<LonePoll> lonePolls;   // colliders with their own world object
  std::vector<RigidBody*> bodies;    // enabled bodies
  std::vector<WheelCollider*> wheels;
  std::vector<Collider*> dirtyColliders;
  std::vector<WheelCollider*> dirtyWheels;
  std::vector<RigidBody*> dirtyBodies;

  std::vector<PairRecord> pairs;              // sorted by key: what touched after the last step
  mutable std::vector<RayHitRecord> rayHits;  // raycastAll's scratch, kept between calls
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;

 private:
  void rehome(Collider* c);
  void detach(Collider* c);
  void rebuildBody(RigidBody* b);
  void insertLone(Collider* c, RigidBody* home);
  void removeFromBullet(RigidBody* b);
  void wakeTouching(btCollisionObject* object);
  void readdAll();
  void syncBeforeStep(float dt);
  void writeBack();
  void collectAndDeliverEvents();
};

struct WheelScratch;
struct WheelBodyState;

// Runs the wheels of one body for a fixed step (wheel_collider.cpp), in named phases.
struct VehicleStepper {
  static void step(PhysicsWorldImpl& impl, RigidBody& body, float dt);

 private:
  // False when the body sleeps and nothing drives it: the step is skipped.
  static bool wakeIfDriven(RigidBody& body, btRigidBody& rb);
  static void castWheels(PhysicsWorldImpl& impl, RigidBody& body, btRigidBody& rb,
                         std::vector<WheelScratch>& scratch);
  static WheelScratch castWheel(PhysicsWorldImpl& impl, btRigidBody& rb, WheelCollider& w,
                                const Vec3& origin, const glm::mat3& axes, std::uint32_t mask,
                                const btVector3& com);
  static void describeContact(btRigidBody& rb, WheelCollider& w, WheelScratch& s,
                              const RaycastHit& hit, const glm::mat3& axes, const btVector3& com);
  static void rollWithGround(btRigidBody& rb, std::vector<WheelScratch>& scratch, float dt);
  static void solveContacts(RigidBody& body, btRigidBody& rb, std::vector<WheelScratch>& scratch,
                            float dt);
  static void solveWheel(WheelBodyState& state, WheelScratch& s, float h, float dt, int substeps);
  // The spring's push (and the bump stop's past the travel); jn is the impulse given.
  static float springImpulse(WheelBodyState& state, WheelScratch& s, float h, float dt,
                             btVector3& jn);
  // The tyre's forward and sideways impulse; spin is the wheel's, updated for what it takes.
  static btVector3 tyreImpulse(const WheelBodyState& state, WheelScratch& s, float h, float load,
                               bool held, float hold, float& spin);
  static void finishStep(std::vector<WheelScratch>& scratch, float dt);
};

}  // namespace platform
