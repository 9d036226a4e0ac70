#pragma once
// PhysicsWorld: the engine module that owns the Bullet world. Add it once to the engine:
//   engine.addModule(std::make_unique<PhysicsWorld>());
// Components reach it with engine().module<PhysicsWorld>(); RigidBody, the colliders and
// WheelCollider find it themselves.
//
// One fixed step (Engine calls fixedStep after the components' fixedUpdate), in order:
//   1. objects that were created, shown or hidden since the last step join or leave the world
//      (a collider re-parented under another body is noticed when it is next shown or
//      enabled); static colliders that moved and kinematic bodies follow their transforms; a
//      dynamic body whose transform was set from outside is teleported there;
//   2. linear and angular drag;
//   3. wheel ray casts and wheel forces (WheelCollider);
//   4. one Bullet step of dt seconds (gravity, forces, contacts);
//   5. dynamic bodies write their pose to their transforms;
//   6. events, delivered outside Bullet, to every awakened component of the objects involved
//      (the collider's object, and the body's object when that is another one), both sides:
//        onTriggerEnter once when an overlap starts, onTriggerStay each later step while it
//        lasts, onTriggerExit once when it ends; then onCollisionEnter once per new contact
//        pair of colliders (resting contact is not new; touching again after parting is).
//      The Collider& and Collision passed are valid only during the call.
//      As in the engine the game was made for, components that are disabled still receive
//      them; hidden or destroy-pending objects never do. Trigger events need a RigidBody
//      (kinematic counts) on at least one side; collision events need a dynamic body.
// Handlers may create, destroy, show or hide objects and change bodies freely. When a collider
// leaves the world (hidden, disabled, destroyed) each of its trigger partners gets
// onTriggerExit at once, from inside that hide or destroy call.
// With the time scale at 0 there are no fixed steps, so the physics stands still.
//
// Layers are 0..31 (others are taken as 0). A layer mask has one bit per layer.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/module.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace platform {

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kIgnoreRaycastLayer = 2;
// Every layer but "Ignore Raycast" (2).
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr float kMaxRayDistance = 100000.0f;  // metres; longer rays are cut to this

enum class QueryTriggers { Ignore, Collide };

struct PhysicsWorldImpl;

class PhysicsWorld : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const;
  void setGravity(const Vec3& metresPerSecond2);  // default (0, -9.81, 0)

  // Layer collision matrix: layers a and b neither collide nor report triggers or contacts.
  // Global for the life of the world; takes effect at the next step.
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool getIgnoreLayerCollision(int a, int b) const;

  // Queries. They see bodies where the last step left them, and every collider that is awake
  // and in the world now (a static collider moved since the last step is found at its old
  // place until the next step). direction need not be unit; maxDistance in metres. Hits on
  // colliders whose layer is not in layerMask are skipped, and triggers unless asked. A ray that
  // starts inside a shape does not hit that shape. May be called from any callback.
  bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
               float maxDistance = kMaxRayDistance, std::uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::Ignore) const;
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kMaxRayDistance,
               std::uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                     float maxDistance = kMaxRayDistance,
                                     std::uint32_t layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore) const;
  // The same into `out` (cleared first), reusing its storage: for callers every frame.
  void raycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                  float maxDistance = kMaxRayDistance,
                  std::uint32_t layerMask = kDefaultRaycastLayers,
                  QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Sweeps a sphere of the given radius from origin; hit.distance is how far its centre got.
  // Known weakness: Bullet's sweep loses precision against boxes hundreds of metres long (rays
  // are exact there); a road that must be swept against should be a mesh or shorter boxes.
  bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                  float maxDistance = kMaxRayDistance,
                  std::uint32_t layerMask = kDefaultRaycastLayers,
                  QueryTriggers triggers = QueryTriggers::Ignore) const;

  // Counters for tests and the diagnostics overlay.
  std::int64_t stepCount() const;
  int bodyCount() const;      // rigid bodies in the world
  int colliderCount() const;  // colliders in the world

  void fixedStep(Engine& engine, float dt) override;
  void shutdown(Engine& engine) override;

  PhysicsWorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace platform
