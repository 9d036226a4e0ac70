// PhysicsWorld: registration of bodies and colliders, keeping Bullet in step with the scene,
// the fixed step and the queries. Events are in physics_events.cpp, wheels in wheel_collider.cpp.
//
// Sections: helpers - module - registration - flush (attaching colliders to bodies) - step.
// Queries are in physics_queries.cpp.

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace platform {

// ---------------------------------------------------------------------------------- helpers

int clampLayer(int layer) {
  // Out-of-range layers, such as -1 or kLayerCount itself, count as layer 0, so the result can
  // index the collision matrix.
  return (layer < 0 || layer >= kLayerCount) ? 0 : layer;
}

// Stands in for bodies without solid colliders, since a Bullet body needs some shape. One instance
// is shared and never deleted, so a body cannot be left pointing at a freed placeholder.
btCollisionShape* placeholderShape() {
  static btEmptyShape* shape = new btEmptyShape();
  return shape;
}

// The table is symmetric, and must stay so because LayerPairFilter demands agreement from both
// sides. Static and kinematic objects, for example, leave each other out, while moving triggers,
// handled by the default case, accept all five groups.
int broadphaseMask(int group) {
  switch (group) {
    case kGroupDynamic:
      return kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTriggerStatic |
             kGroupTriggerMoving;
    case kGroupStatic:
      return kGroupDynamic | kGroupTriggerMoving;
    case kGroupKinematic:
      return kGroupDynamic | kGroupTriggerStatic | kGroupTriggerMoving;
    case kGroupTriggerStatic:
      return kGroupDynamic | kGroupKinematic | kGroupTriggerMoving;
    default:
      return kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTriggerStatic |
             kGroupTriggerMoving;
  }
}

// Maps a Bullet object back to a collider. The shape index works directly on children_ because
// rebuildBody adds compound children in that same order. An unknown index, such as -1, falls back
// to the first child, and a body without children gives null.
Collider* PhysicsWorldImpl::colliderOf(const btCollisionObject* object, int shapeIndex) {
  if (!object) return nullptr;
  switch (object->getUserIndex()) {
    case kKindLoneCollider:
      return static_cast<Collider*>(object->getUserPointer());
    case kKindBody: {
      auto* body = static_cast<RigidBody*>(object->getUserPointer());
      const auto& kids = body->children_;
      if (kids.empty()) return nullptr;
      if (shapeIndex < 0 || shapeIndex >= static_cast<int>(kids.size())) return kids.front();
      return kids[shapeIndex];
    }
    default:
      return nullptr;
  }
}

// In the layer matrix a body counts with the layer of its own game object, whatever layers its
// child colliders have. Queries differ: they filter by the collider's layer.
int PhysicsWorldImpl::layerOf(const btCollisionObject* object) {
  switch (object->getUserIndex()) {
    case kKindLoneCollider:
      return static_cast<Collider*>(object->getUserPointer())->gameObject().layer();
    case kKindBody:
      return static_cast<RigidBody*>(object->getUserPointer())->gameObject().layer();
    default:
      return 0;
  }
}

// Repeats the layer test when an existing pair is processed. Layers are read at that moment, so a
// pair cached before a layer change is judged by the new layer.
bool LayerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (!btCollisionDispatcher::needsCollision(a, b)) return false;
  return impl_->layersCollide(PhysicsWorldImpl::layerOf(a), PhysicsWorldImpl::layerOf(b));
}

// Decides whether a pair is created at all. The cheap group bits are tested before the layers are
// looked up.
bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  bool groups = (a->m_collisionFilterGroup & b->m_collisionFilterMask) &&
                (b->m_collisionFilterGroup & a->m_collisionFilterMask);
  if (!groups) return false;
  return impl->layersCollide(
      PhysicsWorldImpl::layerOf(static_cast<btCollisionObject*>(a->m_clientObject)),
      PhysicsWorldImpl::layerOf(static_cast<btCollisionObject*>(b->m_clientObject)));
}

GameObject* RaycastHit::gameObject() const {
  return collider ? &collider->gameObject() : nullptr;
}

namespace {

// Removes every occurrence and keeps the others in order; a value that is not present changes
// nothing.
template <class T>
void eraseValue(std::vector<T*>& v, T* value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

bool samePose(const Vec3& p0, const Quat& q0, const Vec3& p1, const Quat& q1) {
  const Vec3 d = p0 - p1;
  if (std::fabs(d.x) > 1e-5f || std::fabs(d.y) > 1e-5f || std::fabs(d.z) > 1e-5f) return false;
  // q and -q are the same rotation, hence the absolute value of the dot product.
  return std::fabs(glm::dot(q0, q1)) > 1.0f - 1e-7f;
}

// World pose of a transform; roots (most static geometry) are read without any arithmetic.
void objectPose(const Transform& t, Vec3& position, Quat& rotation) {
  if (!t.parent()) {
    position = t.localPosition();
    rotation = t.localRotation();
  } else {
    position = t.position();
    rotation = t.rotation();
  }
}

// The world pose of a collider's shape centre, from its object's pose.
btTransform shapePose(const Collider& c, const Vec3& objectPosition, const Quat& objectRotation) {
  // The centre is scaled before it is rotated: centre (0,1,0) under scale (1,2,1) lies 2 units
  // along the object's own up axis.
  return toBt(objectPosition + objectRotation * (c.center() * c.transform().lossyScale()),
              objectRotation);
}

void colliderPose(Collider& c, Vec3& position, Quat& rotation) {
  Transform& t = c.transform();
  objectPose(t, position, rotation);
  position += rotation * (c.center() * t.lossyScale());
}

}  // namespace

// ----------------------------------------------------------------------------------- module

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& owner_)
    : owner(owner_), dispatcher(&config, this), world(&dispatcher, &broadphase, &solver, &config) {
  // All bits set means that every layer starts out colliding with every other.
  std::fill(std::begin(collides), std::end(collides), 0xFFFFFFFFu);
  pairFilter.impl = this;
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Static geometry is moved by hand (syncBeforeStep), so only moving objects need new AABBs.
  world.setForceUpdateAllAabbs(false);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Whatever is still registered (an engine torn down without shutdown) lets go of Bullet now,
  // so that no component outlives the world holding pointers into it.
  shuttingDown = true;
  // Colliders go before bodies because detach still edits the lists of the body a collider belongs
  // to.
  for (Collider* c : std::vector<Collider*>(colliders)) {
    detach(c);
    c->inWorld_ = false;
    c->world_ = nullptr;
  }
  for (RigidBody* b : std::vector<RigidBody*>(bodies)) {
    removeFromBullet(b);
    b->inWorld_ = false;
    b->world_ = nullptr;
  }
  for (WheelCollider* w : std::vector<WheelCollider*>(wheels)) {
    w->registered_ = false;
    w->body_ = nullptr;
    w->world_ = nullptr;
  }
  colliders.clear();
  bodies.clear();
  wheels.clear();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
  return toVec(impl_->world.getGravity());
}
void PhysicsWorld::setGravity(const Vec3& g) {
  impl_->world.setGravity(toBt(g));
}

// Keeps the matrix symmetric by writing both rows: ignoring layers 3 and 5 clears bit 5 in row 3
// and bit 3 in row 5.
void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  a = clampLayer(a);
  b = clampLayer(b);
  // An unchanged setting returns early and so avoids the costly re-adding of all objects in
  // readdAll.
  if (getIgnoreLayerCollision(a, b) == ignore) return;
  if (ignore) {
    impl_->collides[a] &= ~(1u << b);
    impl_->collides[b] &= ~(1u << a);
  } else {
    impl_->collides[a] |= 1u << b;
    impl_->collides[b] |= 1u << a;
  }
  // Pairs that already exist are dealt with by the next flush, so several changes in a row cost
  // one pass.
  impl_->matrixChanged = true;
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
  return !impl_->layersCollide(a, b);
}

std::int64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}
int PhysicsWorld::bodyCount() const {
  return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::colliderCount() const {
  return static_cast<int>(impl_->colliders.size());
}

void PhysicsWorld::fixedStep(Engine&, float dt) {
  // step uses each body's Bullet object and its home lists, so pending registrations have to be
  // settled first.
  impl_->flush();
  impl_->step(dt);
}

void PhysicsWorld::shutdown(Engine&) {
  impl_->flush();
}

// ----------------------------------------------------------------------------- registration

void PhysicsWorldImpl::addCollider(Collider* c) {
  if (c->inWorld_) return;
  // Set before markDirty, which ignores colliders that are not in the world.
  c->inWorld_ = true;
  c->id_ = nextId++;
  colliders.push_back(c);
  markDirty(c);
}

// Only queues the collider; flush does the attaching. The flag keeps it from being queued twice,
// so several changes before a flush lead to one rebuild of its shape.
void PhysicsWorldImpl::markDirty(Collider* c) {
  if (!c->inWorld_ || c->dirty_) return;
  c->dirty_ = true;
  dirtyColliders.push_back(c);
}

void PhysicsWorldImpl::markDirty(WheelCollider* w) {
  if (!w->registered_ || w->dirty_) return;
  w->dirty_ = true;
  dirtyWheels.push_back(w);
}

void PhysicsWorldImpl::addBody(RigidBody* b) {
  if (b->inWorld_) return;
  b->inWorld_ = true;
  bodies.push_back(b);
  dirtyBodies.push_back(b);
  // Colliders and wheels below it may now belong to it instead of to a body further up.
  for (Collider* c : b->gameObject().getComponentsInChildren<Collider>()) markDirty(c);
  for (WheelCollider* w : b->gameObject().getComponentsInChildren<WheelCollider>()) markDirty(w);
}

// Whatever belonged to the body is orphaned and queued again, so the next flush finds it a body
// further up or, for colliders, a place of its own.
void PhysicsWorldImpl::removeBody(RigidBody* b) {
  if (!b->inWorld_) return;
  removeFromBullet(b);
  b->inWorld_ = false;
  eraseValue(bodies, b);
  eraseValue(dirtyBodies, b);
  // Solid children exist in Bullet only as part of the body's compound, so clearing their links is
  // enough.
  for (Collider* c : std::vector<Collider*>(b->children_)) {
    c->home_ = nullptr;
    c->childIndex_ = -1;
    markDirty(c);
  }
  // Triggers have Bullet objects of their own, which detach must take out. It also erases from
  // triggers_, hence the loop over a copy.
  for (Collider* c : std::vector<Collider*>(b->triggers_)) {
    detach(c);
    markDirty(c);
  }
  b->children_.clear();
  b->triggers_.clear();
  for (WheelCollider* w : b->wheels_) {
    w->body_ = nullptr;
    w->grounded_ = false;
    markDirty(w);
  }
  b->wheels_.clear();
}

void PhysicsWorldImpl::addWheel(WheelCollider* w) {
  if (w->registered_) return;
  w->registered_ = true;
  wheels.push_back(w);
  markDirty(w);
}

void PhysicsWorldImpl::removeWheel(WheelCollider* w) {
  if (!w->registered_) return;
  w->registered_ = false;
  w->dirty_ = false;
  eraseValue(wheels, w);
  // Also dropped from the queue, so that flush does not hold a pointer to a wheel that has gone.
  eraseValue(dirtyWheels, w);
  if (w->body_) eraseValue(w->body_->wheels_, w);
  w->body_ = nullptr;
  w->grounded_ = false;
}

// Queues a registered body for a full rebuild at the next flush. Bodies have no queued flag, so
// duplicates are found by searching the list.
void PhysicsWorldImpl::refreshBody(RigidBody* b) {
  if (!b->inWorld_) return;
  if (std::find(dirtyBodies.begin(), dirtyBodies.end(), b) == dirtyBodies.end()) {
    dirtyBodies.push_back(b);
  }
}

// ------------------------------------------------------------------------------------ flush

void PhysicsWorldImpl::removeFromBullet(RigidBody* b) {
  if (b->body_ && b->body_->isInWorld()) {
    // Must come before the removal, which destroys the contact manifolds that wakeTouching reads.
    // Otherwise a sleeping stack would hang in the air once its support is gone.
    wakeTouching(b->body_.get());
    world.removeRigidBody(b->body_.get());
  }
}

// Finds neighbours by scanning all of the dispatcher's manifolds, so the cost grows with the whole
// scene. A manifold can exist without contact points, so bodies that are merely close may wake
// too.
void PhysicsWorldImpl::wakeTouching(btCollisionObject* object) {
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = nullptr;
    if (m->getBody0() == object) other = m->getBody1();
    if (m->getBody1() == object) other = m->getBody0();
    if (other) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

// Takes a collider out of its current place: its Bullet object, its poll entry and its body's
// list. lone_ and shape_ themselves survive, and insertLone reuses the former.
void PhysicsWorldImpl::detach(Collider* c) {
  if (c->lone_ && c->lone_->getBroadphaseHandle()) {
    wakeTouching(c->lone_.get());
    world.removeCollisionObject(c->lone_.get());
  }
  if (c->pollIndex_ >= 0) {
    const int i = c->pollIndex_;
    // Removal by swapping with the last entry. With A, B, C at 0, 1, 2, removing A moves C to slot
    // 0 and sets its index to 0. If c is itself the last entry it is written over itself, so its
    // index may be cleared only afterwards.
    lonePolls[i] = lonePolls.back();
    lonePolls[i].collider->pollIndex_ = i;
    lonePolls.pop_back();
    c->pollIndex_ = -1;
  }
  if (RigidBody* home = c->home_) {
    if (c->isTrigger_ || c->childIndex_ < 0) {
      eraseValue(home->triggers_, c);
    } else {
      eraseValue(home->children_, c);
      // The compound still holds this shape until the next flush rebuilds it.
      home->shapeDirty_ = true;
    }
  }
  c->home_ = nullptr;
  c->childIndex_ = -1;
}

// Gives a collider its own Bullet object. rehome passes a home only for triggers; a solid collider
// with a body goes into that body's compound instead.
void PhysicsWorldImpl::insertLone(Collider* c, RigidBody* home) {
  if (!c->lone_) {
    c->lone_ = std::make_unique<btCollisionObject>();
    c->lone_->setUserPointer(c);
    c->lone_->setUserIndex(kKindLoneCollider);
    c->lone_->setFriction(0.6f);
  }
  btCollisionObject* o = c->lone_.get();
  o->setCollisionShape(c->shape_.get());
  // The object is reused, so bits from an earlier placement must go first, or a former trigger
  // would stay without contact response.
  int flags = o->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  int group = kGroupStatic;
  if (c->isTrigger_) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (home) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      group = kGroupTriggerMoving;
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      group = kGroupTriggerStatic;
    }
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  o->setCollisionFlags(flags);
  // Static objects sleep, so Bullet neither refreshes their bounds every step nor tests them
  // against sleeping bodies; syncBeforeStep moves them by hand.
  o->forceActivationState(home ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  // Stores the pose and stamp used for this placement, so syncBeforeStep leaves the object alone
  // until its transform chain is written.
  LonePoll poll{c, &c->transform(), o, Vec3(0), Quat(1, 0, 0, 0), c->transform().chainStamp()};
  objectPose(c->transform(), poll.position, poll.rotation);
  o->setWorldTransform(shapePose(*c, poll.position, poll.rotation));
  c->pollIndex_ = static_cast<int>(lonePolls.size());
  lonePolls.push_back(poll);
  o->setInterpolationWorldTransform(o->getWorldTransform());
  // Remembered so that readdAll can put the object back in the same group.
  c->bulletGroup_ = group;
  world.addCollisionObject(o, group, broadphaseMask(group));
  c->home_ = home;
  if (home) home->triggers_.push_back(c);
}

// Picks the nearest registered body, starting at the collider's own object and walking up through
// the parents, then places the collider anew.
void PhysicsWorldImpl::rehome(Collider* c) {
  RigidBody* home = nullptr;
  for (Transform* t = &c->transform(); t && !home; t = t->parent()) {
    for (RigidBody* b : t->gameObject().getComponents<RigidBody>()) {
      if (b->inWorld_) {
        home = b;
        break;
      }
    }
  }
  // Has to run before the new place is assigned, because it relies on the old home_ and
  // childIndex_.
  detach(c);
  // Rebuilt for the current size and scale. The old shape may still sit in a compound that is
  // rebuilt later in this flush, so it is kept until then.
  if (c->shape_) retiredShapes.push_back(std::move(c->shape_));
  c->shape_ = c->makeShape(c->transform().lossyScale());
  if (c->isTrigger_ || !home) {
    insertLone(c, home);
  } else {
    c->home_ = home;
    c->childIndex_ = static_cast<int>(home->children_.size());
    home->children_.push_back(c);
    home->shapeDirty_ = true;
  }
}

// Builds the compound afresh from children_ and returns the body to the world. It is taken out
// first and added last, so Bullet computes bounds and pairs from the new shape and group.
void PhysicsWorldImpl::rebuildBody(RigidBody* b) {
  btRigidBody* rb = b->body_.get();
  if (!rb) return;
  if (rb->isInWorld()) world.removeRigidBody(rb);
  const Vec3 com = b->centerOfMass();
  b->usedCom_ = com;
  Transform& bt = b->transform();
  const Vec3 bodyPos = bt.position();
  const Quat bodyRot = bt.rotation();
  const Quat inv = glm::inverse(bodyRot);

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->children_.size()));
  for (std::size_t i = 0; i < b->children_.size(); ++i) {
    Collider* c = b->children_[i];
    // Removals may have left gaps, so indices are renumbered to match the compound that colliderOf
    // looks into.
    c->childIndex_ = static_cast<int>(i);
    Vec3 p;
    Quat q;
    colliderPose(*c, p, q);
    // Bullet puts a body's origin at its centre of mass, so children are shifted by it. With com
    // at y -0.5, a collider 1 above the body's origin ends up at y 1.5 in the compound.
    const Vec3 local = inv * (p - bodyPos) - com;
    compound->addChildShape(toBt(local, inv * q), c->shape_.get());
  }
  btCollisionShape* shape = b->children_.empty() ? placeholderShape() : compound.get();
  rb->setCollisionShape(shape);
  b->compound_ = std::move(compound);  // the old one goes only now that Bullet let go of it
  b->shapeDirty_ = false;

  const btTransform pose = toBt(bodyPos + bodyRot * com, bodyRot);
  rb->setWorldTransform(pose);
  rb->setInterpolationWorldTransform(pose);
  b->motion_->m_graphicsWorldTrans = pose;
  // Recording the pose keeps the next syncBeforeStep from taking it for a move made by the game.
  b->lastPosition_ = bodyPos;
  b->lastRotation_ = bodyRot;
  b->applyMassProperties();
  b->applyFlags();
  b->bulletGroup_ = b->kinematic_ ? kGroupKinematic : kGroupDynamic;
  world.addRigidBody(rb, b->bulletGroup_, broadphaseMask(b->bulletGroup_));
  // addRigidBody gives a dynamic body the world's gravity, so zeroing it only works afterwards.
  if (!b->useGravity_) rb->setGravity(btVector3(0, 0, 0));
  rb->activate(true);
}

// Taking objects out and adding them again discards their cached pairs, so the pair filter judges
// each one by the changed matrix.
void PhysicsWorldImpl::readdAll() {
  for (RigidBody* b : bodies) {
    if (b->body_ && b->body_->isInWorld()) {
      world.removeRigidBody(b->body_.get());
      world.addRigidBody(b->body_.get(), b->bulletGroup_, broadphaseMask(b->bulletGroup_));
      if (!b->useGravity_) b->body_->setGravity(btVector3(0, 0, 0));
    }
  }
  for (Collider* c : colliders) {
    if (c->lone_ && c->lone_->getBroadphaseHandle()) {
      world.removeCollisionObject(c->lone_.get());
      world.addCollisionObject(c->lone_.get(), c->bulletGroup_, broadphaseMask(c->bulletGroup_));
    }
  }
}

// Applies queued changes in a fixed order: matrix, colliders, body shapes, wheels. It runs before
// each step and query, so with nothing pending it should return quickly.
void PhysicsWorldImpl::flush() {
  if (matrixChanged) {
    matrixChanged = false;
    readdAll();
  }
  if (dirtyBodies.empty() && dirtyColliders.empty() && dirtyWheels.empty()) {
    bool anyShape = false;
    // detach can mark a body's shape without queuing anything, for instance when a collider is
    // only taken away, so empty queues alone do not prove there is no work.
    for (RigidBody* b : bodies) anyShape |= b->shapeDirty_;
    if (!anyShape) return;
  }
  // Bodies first, so that colliders can find them.
  std::vector<RigidBody*> newBodies;
  newBodies.swap(dirtyBodies);
  for (RigidBody* b : newBodies) b->shapeDirty_ = true;
  while (!dirtyColliders.empty()) {
    // Working on a swapped-out batch keeps the loop valid if more colliders are queued meanwhile;
    // the outer loop then picks those up.
    std::vector<Collider*> batch;
    batch.swap(dirtyColliders);
    for (Collider* c : batch) {
      c->dirty_ = false;
      if (c->inWorld_) rehome(c);
    }
  }
  // Runs once all colliders have a home, so a body that gained ten colliders is rebuilt once, not
  // ten times.
  for (RigidBody* b : bodies) {
    if (b->shapeDirty_) rebuildBody(b);
  }
  // The compounds that referred to the old shapes have now been replaced, so the shapes can be
  // freed.
  retiredShapes.clear();
  std::vector<WheelCollider*> wheelBatch;
  wheelBatch.swap(dirtyWheels);
  for (WheelCollider* w : wheelBatch) {
    w->dirty_ = false;
    if (!w->registered_) continue;
    // Leaves the old body's list before the search, or a wheel that finds the same body again
    // would be listed twice.
    if (w->body_) eraseValue(w->body_->wheels_, w);
    w->body_ = nullptr;
    for (Transform* t = &w->transform(); t && !w->body_; t = t->parent()) {
      for (RigidBody* b : t->gameObject().getComponents<RigidBody>()) {
        if (b->inWorld_) {
          w->body_ = b;
          break;
        }
      }
    }
    if (w->body_) {
      w->body_->wheels_.push_back(w);
      w->body_->body_->activate(true);  // a parked body must notice its new wheel
    } else {
      log::warning("WheelCollider on '" + w->gameObject().name() +
                   "' has no RigidBody above it and does nothing");
    }
  }
}

// ------------------------------------------------------------------------------------- step

void PhysicsWorldImpl::syncBeforeStep(float dt) {
  for (RigidBody* b : bodies) {
    btRigidBody* rb = b->body_.get();
    Transform& t = b->transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (b->kinematic_) {
      // Bullet fetches a kinematic body's pose from its motion state during the step and derives a
      // velocity from the change, which lets it push other bodies.
      b->motion_->m_graphicsWorldTrans = toBt(p + q * b->usedCom_, q);
    } else {
      // A difference from the last recorded pose means the transform was written from outside the
      // simulation, so the body is moved there with its velocity kept. One NaN or infinite
      // component makes the sum non-finite, and such a pose is not handed to Bullet.
      if (!samePose(p, q, b->lastPosition_, b->lastRotation_) && std::isfinite(p.x + p.y + p.z) &&
          std::isfinite(q.x + q.y + q.z + q.w)) {
        const btTransform pose = toBt(p + q * b->usedCom_, q);
        rb->setWorldTransform(pose);
        rb->setInterpolationWorldTransform(pose);
        rb->activate(true);
      }
      if (rb->isActive()) {
        // Drag 0.5 at dt 0.02 keeps 0.99 of the velocity. Drag 100 would give -1 and reverse the
        // motion, so the factor stops at 0.
        const float lin = std::max(0.0f, 1.0f - b->drag_ * dt);
        const float ang = std::max(0.0f, 1.0f - b->angularDrag_ * dt);
        if (lin != 1.0f) rb->setLinearVelocity(rb->getLinearVelocity() * lin);
        if (ang != 1.0f) rb->setAngularVelocity(rb->getAngularVelocity() * ang);
      }
    }
    b->lastPosition_ = p;
    b->lastRotation_ = q;
  }
  for (LonePoll& poll : lonePolls) {
    const std::uint64_t stamp = poll.transform->chainStamp();
    if (stamp == poll.stamp) continue;  // nothing up the chain was written
    poll.stamp = stamp;
    // Exact comparison: a write of the same values moves nothing (and wakes nothing).
    Vec3 p;
    Quat q;
    objectPose(*poll.transform, p, q);
    if (p == poll.position && q == poll.rotation) continue;
    poll.position = p;
    poll.rotation = q;
    poll.object->setWorldTransform(shapePose(*poll.collider, p, q));
    // Needed because the constructor turned off the automatic bounds update for objects that are
    // not active.
    world.updateSingleAabb(poll.object);
    // Bodies asleep on moved static geometry must notice that it moved. Triggers with a home
    // travel along with their body and wake nothing.
    if (!poll.collider->home_) wakeTouching(poll.object);
  }
}

// Copies simulated poses to the scene. Kinematic bodies are skipped because the scene drives them,
// and sleeping ones because they have not moved.
void PhysicsWorldImpl::writeBack() {
  for (RigidBody* b : bodies) {
    btRigidBody* rb = b->body_.get();
    if (b->kinematic_ || !rb->isActive()) continue;
    const btTransform& pose = rb->getWorldTransform();
    const Quat q = glm::normalize(toQuat(pose.getRotation()));
    // Undoes the centre of mass shift, using the new rotation.
    const Vec3 p = toVec(pose.getOrigin()) - q * b->usedCom_;
    Transform& t = b->transform();
    t.setPositionAndRotation(p, q);
    // Read back from the transform instead of taken from p and q, since conversion through a
    // parent can round. The next syncBeforeStep then compares like with like.
    b->lastPosition_ = t.position();
    b->lastRotation_ = t.rotation();
  }
}

void PhysicsWorldImpl::step(float dt) {
  if (dt <= 0) return;
  syncBeforeStep(dt);
  for (RigidBody* b : bodies) {
    if (!b->wheels_.empty()) VehicleStepper::step(*this, *b, dt);
  }
  // Taken after drag and wheels have acted but before Bullet solves contacts, so these are the
  // velocities with which bodies enter the step.
  for (RigidBody* b : bodies) {
    b->preStepVelocity_ = toVec(b->body_->getLinearVelocity());
    b->preStepAngular_ = toVec(b->body_->getAngularVelocity());
  }
  // With zero substeps Bullet advances once by exactly dt, without accumulating time or
  // interpolating poses.
  world.stepSimulation(dt, 0, dt);
  writeBack();
  ++steps;
  // Comes last, so the transforms and the step count are already up to date when events go out.
  collectAndDeliverEvents();
}

}  // namespace platform
