// Ray casts, sphere casts and the wheel rays, with layer masks and trigger filtering.

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace platform {

namespace {

// The more precise of Bullet's two ray tests against convex shapes; boxes, where both lose
// precision once they are hundreds of metres long, get an exact test of their own (rayBox).
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// The one filter shared by the ray and sweep callbacks. A null collider is refused because
// colliderOf yields null for a body without colliders. The layer is used as a bit index: with mask
// 0b101, layer 2 shifts down to 1 and passes, while layer 1 shifts to 0b10, whose low bit is 0,
// and fails. Clamping keeps a negative layer from becoming a shift count.
bool acceptCollider(const Collider* c, std::uint32_t mask, bool triggers) {
  if (!c) return false;
  if (c->isTrigger() && !triggers) return false;
  return (mask >> clampLayer(c->gameObject().layer())) & 1u;
}

// For a hit inside a compound, Bullet stores the child's index in m_triangleIndex. Without shape
// info the result is -1, which colliderOf answers with the body's first collider.
int shapeIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
  return info ? info->m_triangleIndex : -1;
}

// Exact ray against a box in its own frame. Bullet's general convex ray casts lose or miss hits
// far from the centre of very large boxes (roads and floors hundreds of metres long), so rays
// meet lone boxes here instead. Returns the fraction along from..to and the world normal; a
// ray that starts inside the box does not hit it (as with the other shapes).
bool rayBox(const btCollisionObject* o, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
  // The cast checks nothing, so callers must have tested isLoneBox first.
  const auto* box = static_cast<const btBoxShape*>(o->getCollisionShape());
  const btTransform& tr = o->getWorldTransform();
  // A rigid transform keeps ratios along a line, so a fraction found in the box's frame also holds
  // for the world ray.
  const btTransform inv = tr.inverse();
  const btVector3 a = inv(from);
  const btVector3 d = inv(to) - a;
  const btVector3 h = box->getHalfExtentsWithMargin();
  // The ray is clipped against three pairs of planes, and tmin..tmax is the part still inside all
  // those tested. For half extent 1 and x running from -5 to 5, d is 10, t0 is 0.4 and t1 is 0.6,
  // so the hit is at 0.4 with side -1, facing back towards the start.
  btScalar tmin = 0, tmax = 1;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of planes would divide by almost zero. It misses if it lies
    // outside them; otherwise this axis sets no limit.
    if (std::fabs(d[i]) < 1e-12f) {
      if (a[i] < -h[i] || a[i] > h[i]) return false;
      continue;
    }
    btScalar t0 = (-h[i] - a[i]) / d[i];
    btScalar t1 = (h[i] - a[i]) / d[i];
    btScalar s = -1;
    // A ray running towards negative coordinates enters through the positive face, so the two
    // fractions trade places and the normal flips to +1.
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > tmin) {
      tmin = t0;
      axis = i;
      side = s;
    }
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return false;
  }
  // No plane was crossed after the start, so the ray began inside the box or on its surface.
  if (axis < 0) return false;
  btVector3 n(0, 0, 0);
  n[axis] = side;
  normal = tr.getBasis() * n;
  fraction = tmin;
  return true;
}

// A box that is part of a body sits in that body's compound and is left to Bullet's own test.
bool isLoneBox(const btCollisionObject* o) {
  return o->getUserIndex() == kKindLoneCollider &&
         o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

// Finds the nearest accepted hit. Lone boxes are solved in needsCollision and other shapes arrive
// through addSingleResult; both paths compare against and lower m_closestHitFraction, so the
// nearer one wins in whatever order candidates come.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, std::uint32_t mask_, bool triggers_,
             const btCollisionObject* exclude_)
      : ClosestRayResultCallback(from, to), mask(mask_), triggers(triggers_), exclude(exclude_) {
    m_flags = kRayFlags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == exclude || o->getUserIndex() == kKindNone) return false;
    if (!isLoneBox(o)) return true;
    // Boxes are answered here; the broadphase hands us each candidate once.
    auto* self = const_cast<ClosestRay*>(this);
    Collider* c = PhysicsWorldImpl::colliderOf(o, -1);
    btScalar f;
    btVector3 n;
    // m_closestHitFraction starts at 1. If a mesh was hit at 0.5, a box at 0.3 replaces it and a
    // box at 0.7 is dropped.
    if (acceptCollider(c, mask, triggers) && rayBox(o, m_rayFromWorld, m_rayToWorld, f, n) &&
        f < m_closestHitFraction) {
      self->m_closestHitFraction = f;
      // hasHit() tests this pointer, so a box hit has to set it just as Bullet's own results do.
      self->m_collisionObject = o;
      self->m_hitNormalWorld = n;
      self->m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, f);
      self->hit = c;
    }
    // False keeps Bullet from running its own test on a box that has been dealt with already.
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c =
        PhysicsWorldImpl::colliderOf(r.m_collisionObject, shapeIndexOf(r.m_localShapeInfo));
    // Returning the fraction unchanged makes Bullet carry on as if nothing was met, so a filtered
    // collider does not hide what lies behind it.
    if (!acceptCollider(c, mask, triggers)) return m_closestHitFraction;
    hit = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  std::uint32_t mask;
  bool triggers;
  const btCollisionObject* exclude;
  Collider* hit = nullptr;
};

// Collects hits into a vector owned by the caller, which must outlive the callback.
// m_closestHitFraction is left alone, so a near hit does not cut off farther ones.
struct AllRays : btCollisionWorld::RayResultCallback {
  AllRays(const btVector3& from_, const btVector3& to_, std::uint32_t mask_, bool triggers_,
          std::vector<RayHitRecord>& hits_)
      : hits(hits_), from(from_), to(to_), mask(mask_), triggers(triggers_) {
    hits.clear();
    m_flags = kRayFlags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kKindNone) return false;
    if (!isLoneBox(o)) return true;
    Collider* c = PhysicsWorldImpl::colliderOf(o, -1);
    btScalar f;
    btVector3 n;
    if (acceptCollider(c, mask, triggers) && rayBox(o, from, to, f, n)) {
      const_cast<AllRays*>(this)->hits.push_back({c, static_cast<float>(f), n});
    }
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c =
        PhysicsWorldImpl::colliderOf(r.m_collisionObject, shapeIndexOf(r.m_localShapeInfo));
    if (!acceptCollider(c, mask, triggers)) return m_closestHitFraction;
    // Bullet may report the normal in the object's frame; the rotation then brings it into world
    // space.
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({c, r.m_hitFraction, n});
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep looking
  }
  std::vector<RayHitRecord>& hits;
  btVector3 from, to;
  std::uint32_t mask;
  bool triggers;
};

// The sphere's counterpart of ClosestRay. It has no separate path for boxes, so those go through
// Bullet's sweep as well.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweep(const btVector3& from, const btVector3& to, std::uint32_t mask_, bool triggers_)
      : ClosestConvexResultCallback(from, to), mask(mask_), triggers(triggers_) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o->getUserIndex() != kKindNone;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    Collider* c =
        PhysicsWorldImpl::colliderOf(r.m_hitCollisionObject, shapeIndexOf(r.m_localShapeInfo));
    if (!acceptCollider(c, mask, triggers)) return m_closestHitFraction;
    hit = c;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  std::uint32_t mask;
  bool triggers;
  Collider* hit = nullptr;
};

// Checks a query and clamps maxDistance in place, so the end point and the reported distance both
// use the clamped length. The negated comparison also rejects NaN.
bool validRay(const Vec3& direction, float& maxDistance) {
  if (!(maxDistance > 0)) return false;
  maxDistance = std::min(maxDistance, kMaxRayDistance);
  const float len = glm::length(direction);
  // Guards the glm::normalize calls that follow against zero, infinite and NaN directions.
  return std::isfinite(len) && len > 1e-9f;
}

}  // namespace

// Does not flush, so pending changes must be applied by the caller. length has to be the distance
// between from and to: a fraction of 0.25 over 40 units gives 10. On a miss hit is left untouched.
bool PhysicsWorldImpl::rayClosest(const btVector3& from, const btVector3& to, std::uint32_t mask,
                                  bool triggers, const btCollisionObject* exclude, RaycastHit& hit,
                                  float length) const {
  ClosestRay cb(from, to, mask, triggers, exclude);
  world.rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hit) return false;
  hit.collider = cb.hit;
  hit.rigidbody = cb.hit->attachedRigidBody();
  hit.point = toVec(cb.m_hitPointWorld);
  hit.normal = toVec(cb.m_hitNormalWorld.normalized());
  hit.distance = cb.m_closestHitFraction * length;
  return true;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers) const {
  if (!validRay(direction, maxDistance)) return false;
  // Colliders added or changed since the last flush get their Bullet objects here; without it the
  // ray would not see them.
  impl_->flush();
  const Vec3 to = origin + glm::normalize(direction) * maxDistance;
  return impl_->rayClosest(toBt(origin), toBt(to), layerMask, triggers == QueryTriggers::Collide,
                           nullptr, hit, maxDistance);
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) const {
  RaycastHit hit;
  return raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggers triggers) const {
  std::vector<RaycastHit> out;
  raycastAll(origin, direction, out, maxDistance, layerMask, triggers);
  return out;
}

// out is emptied even when the ray is rejected. The raw hits go into impl_->rayHits, a buffer
// shared by all calls on this world, so two calls must not overlap.
void PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                              std::vector<RaycastHit>& out, float maxDistance,
                              std::uint32_t layerMask, QueryTriggers triggers) const {
  out.clear();
  if (!validRay(direction, maxDistance)) return;
  impl_->flush();
  const Vec3 dir = glm::normalize(direction);
  const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
  AllRays cb(from, to, layerMask, triggers == QueryTriggers::Collide, impl_->rayHits);
  impl_->world.rayTest(from, to, cb);
  // Nearest first, equal fractions in the order found: an insertion sort (stable, and a ray
  // meets a handful of colliders) that needs no buffer.
  std::vector<RayHitRecord>& hits = impl_->rayHits;
  for (std::size_t i = 1; i < hits.size(); ++i) {
    const RayHitRecord h = hits[i];
    std::size_t j = i;
    // The strict comparison keeps ties in order: 0.5, 0.2a, 0.2b becomes 0.2a, 0.2b, 0.5.
    for (; j > 0 && h.fraction < hits[j - 1].fraction; --j) hits[j] = hits[j - 1];
    hits[j] = h;
  }
  for (const RayHitRecord& h : hits) {
    RaycastHit r;
    r.collider = h.collider;
    r.rigidbody = h.collider->attachedRigidBody();
    r.distance = h.fraction * maxDistance;
    r.point = origin + dir * r.distance;
    r.normal = toVec(h.normal.normalized());
    out.push_back(r);
  }
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                              QueryTriggers triggers) const {
  if (!validRay(direction, maxDistance) || !(radius > 0)) return false;
  impl_->flush();
  const Vec3 to = origin + glm::normalize(direction) * maxDistance;
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), toBt(origin));
  const btTransform end(btQuaternion::getIdentity(), toBt(to));
  ClosestSweep cb(from.getOrigin(), end.getOrigin(), layerMask, triggers == QueryTriggers::Collide);
  impl_->world.convexSweepTest(&sphere, from, end, cb);
  if (!cb.hasHit() || !cb.hit) return false;
  hit.collider = cb.hit;
  hit.rigidbody = cb.hit->attachedRigidBody();
  hit.point = toVec(cb.m_hitPointWorld);
  hit.normal = toVec(cb.m_hitNormalWorld.normalized());
  // This is how far the sphere's centre travelled before touching, not the distance from origin to
  // hit.point.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  return true;
}

}  // namespace platform
