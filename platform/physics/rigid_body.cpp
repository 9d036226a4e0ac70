// RigidBody: the component's settings and how they map onto the btRigidBody behind it.

#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {
// Turns component settings into the state of one Bullet body and passes forces and velocities on
// to it. The member fields are the source of truth: setters store a value first, then applyFlags
// or applyMassProperties pushes the stored fields into body_. Velocity and force calls bypass the
// fields, go straight to body_ and wake it, and are dropped for kinematic bodies and non-finite
// input. World membership is separate: onEnable and onDisable ask PhysicsWorld to add or remove
// the body, and a change of kind or centre of mass asks it to refresh the body.
constexpr float kDefaultFriction = 0.6f;
// A non-finite value would poison the whole Bullet world, so such writes are dropped.
bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

RigidBody::RigidBody() {
  // The Bullet body exists from the start, so that values written before the object is first
  // active (velocity, sleep thresholds) are kept; it joins the world on enable.
  motion_ = std::make_unique<btDefaultMotionState>();
  // The zero inertia is provisional; applyMassProperties at the end of this constructor replaces
  // it.
  btRigidBody::btRigidBodyConstructionInfo info(mass_, motion_.get(), placeholderShape(),
                                                btVector3(0, 0, 0));
  info.m_friction = kDefaultFriction;
  info.m_linearDamping = 0;  // drag is ours: see PhysicsWorldImpl::syncBeforeStep
  info.m_angularDamping = 0;
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(kKindBody);
  applyFlags();
  applyMassProperties();
}

// Bullet's world holds raw pointers, so the body must leave it before body_ is freed.
RigidBody::~RigidBody() {
  if (world_ && inWorld_) world_->impl().removeBody(this);
}

void RigidBody::awake() {
  world_ = engine().module<PhysicsWorld>();
  if (!world_) {
    log::warning("RigidBody on '" + gameObject().name() +
                 "' found no PhysicsWorld module; it joins one added later when next shown");
  }
}

void RigidBody::onEnable() {
  if (!world_) world_ = engine().module<PhysicsWorld>();  // a world added after we woke
  if (world_ && body_) world_->impl().addBody(this);
}

// Only membership ends here; body_ lives on until the destructor, so setters keep working while
// disabled.
void RigidBody::onDisable() {
  if (world_) world_->impl().removeBody(this);
}

void RigidBody::onDestroy() {}

// Needed after any change of mass or kind. Bullet reads mass 0 as immovable, which is how contacts
// fail to push a kinematic body; mass_ itself is kept for the switch back to dynamic.
void RigidBody::applyMassProperties() {
  if (!body_) return;
  if (kinematic_) {
    body_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    // The compound counts only when it holds solid colliders and is the shape in use.
    if (!children_.empty() && compound_ && body_->getCollisionShape() == compound_.get()) {
      compound_->calculateLocalInertia(mass_, inertia);
    } else {
      // 2/5 m r² with r² = 0.25, so 10 kg gives 1 kg m². Zero inertia would make Bullet refuse to
      // turn the body.
      const float i = 0.4f * mass_ * 0.25f;  // a solid ball of radius 0.5 m
      inertia.setValue(i, i, i);
    }
    body_->setMassProps(mass_, inertia);
  }
  // setMassProps changes only the local inertia; the world-space tensor has to be recomputed from
  // it.
  body_->updateInertiaTensor();
}

// Rewrites every flag from the fields, so it can be called after any one changes. As a side effect
// a sleeping dynamic body wakes and its sleep timer restarts.
void RigidBody::applyFlags() {
  if (!body_) return;
  int flags = body_->getCollisionFlags();
  if (kinematic_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
    // Forced because a plain setActivationState cannot leave DISABLE_DEACTIVATION, the state a
    // formerly kinematic body is in.
    body_->forceActivationState(ACTIVE_TAG);
    body_->setDeactivationTime(0);
  }
  int bodyFlags = body_->getFlags();
  // The flag stops Bullet's world from overwriting this body's gravity when the body is added or
  // world gravity changes.
  if (useGravity_) {
    bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
  } else {
    bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  }
  body_->setFlags(bodyFlags);
  const btVector3 g =
      (useGravity_ && world_) ? world_->impl().world.getGravity() : btVector3(0, 0, 0);
  body_->setGravity(g);
  // A frozen axis gets factor 0, a free one 1: kFreezePositionY alone gives the linear factor (1,
  // 0, 1).
  auto factor = [this](std::uint32_t flag) { return (constraints_ & flag) ? 0.0f : 1.0f; };
  body_->setLinearFactor(
      btVector3(factor(kFreezePositionX), factor(kFreezePositionY), factor(kFreezePositionZ)));
  body_->setAngularFactor(
      btVector3(factor(kFreezeRotationX), factor(kFreezeRotationY), factor(kFreezeRotationZ)));
  body_->setSleepingThresholds(sleepLinear_, sleepAngular_);
}

void RigidBody::setMass(float kg) {
  // Zero and negative masses become 0.001 kg, since 0 would make a dynamic body immovable; NaN and
  // infinity become 1 kg.
  mass_ = std::isfinite(kg) ? std::max(0.001f, kg) : 1.0f;
  applyMassProperties();
}

void RigidBody::setDrag(float perSecond) {
  drag_ = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : 0.0f;
}

void RigidBody::setAngularDrag(float perSecond) {
  angularDrag_ = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : 0.0f;
}

// Setting the current value again changes nothing, so velocity survives. A real switch clears
// velocities and pending forces in both directions.
void RigidBody::setIsKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (!body_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  applyFlags();
  applyMassProperties();
  // The broadphase group changes with the kind, so the body re-enters the world.
  if (world_) world_->impl().refreshBody(this);
}

void RigidBody::setUseGravity(bool use) {
  useGravity_ = use;
  applyFlags();
}

void RigidBody::setConstraints(std::uint32_t flags) {
  constraints_ = flags;
  applyFlags();
}

// Works in the body's axes but in metres, without dividing by the body's scale. Volumes 1 at x = 0
// and 3 at x = 2 give (0 + 6) / 4 = 1.5. Triggers are not in children_, so they carry no weight;
// zero total volume gives the origin.
Vec3 RigidBody::automaticCenterOfMass() const {
  const Transform& t = transform();
  const Vec3 bodyPos = t.position();
  const Quat inv = glm::inverse(t.rotation());
  Vec3 sum(0);
  float total = 0;
  for (Collider* c : children_) {
    const Transform& ct = c->transform();
    const Vec3 scale = glm::abs(ct.lossyScale());
    const float w = c->volume() * scale.x * scale.y * scale.z;
    // The signed scale is used here, so mirroring moves the centre to the other side, while the
    // weight above takes absolute scale to stay positive.
    const Vec3 centre = ct.position() + ct.rotation() * (c->center() * ct.lossyScale());
    sum += (inv * (centre - bodyPos)) * w;
    total += w;
  }
  return total > 0 ? sum / total : Vec3(0);
}

Vec3 RigidBody::centerOfMass() const {
  return comSet_ ? com_ : automaticCenterOfMass();
}

// The compound is built around the centre of mass, so a new one marks the shape dirty before the
// refresh.
void RigidBody::setCenterOfMass(const Vec3& local) {
  if (!finite(local)) return;
  com_ = local;
  comSet_ = true;
  shapeDirty_ = true;
  if (world_) world_->impl().refreshBody(this);
}

void RigidBody::resetCenterOfMass() {
  comSet_ = false;
  shapeDirty_ = true;
  if (world_) world_->impl().refreshBody(this);
}

// In the world this is Bullet's own position, which is the centre of mass; otherwise it is worked
// out from the transform.
Vec3 RigidBody::worldCenterOfMass() const {
  if (body_ && body_->isInWorld()) return toVec(body_->getCenterOfMassPosition());
  const Transform& t = transform();
  return t.position() + t.rotation() * centerOfMass();
}

Vec3 RigidBody::velocity() const {
  return body_ ? toVec(body_->getLinearVelocity()) : Vec3(0);
}

void RigidBody::setVelocity(const Vec3& v) {
  if (!body_ || kinematic_ || !finite(v)) return;
  // The factor removes motion along frozen axes: with Y frozen, (3, 4, 0) becomes (3, 0, 0).
  body_->setLinearVelocity(toBt(v) * body_->getLinearFactor());
  body_->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
  return body_ ? toVec(body_->getAngularVelocity()) : Vec3(0);
}

void RigidBody::setAngularVelocity(const Vec3& w) {
  if (!body_ || kinematic_ || !finite(w)) return;
  body_->setAngularVelocity(toBt(w) * body_->getAngularFactor());
  body_->activate(true);
}

// Linear velocity plus angular velocity × offset from the centre of mass: spinning at (0, 2, 0), a
// point 1 m along x gains (0, 0, -2).
Vec3 RigidBody::pointVelocity(const Vec3& worldPoint) const {
  if (!body_) return Vec3(0);
  return toVec(body_->getVelocityInLocalPoint(toBt(worldPoint) - body_->getCenterOfMassPosition()));
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
  if (!body_ || kinematic_ || !finite(force)) return;
  body_->activate(true);
  const btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Multiplying by mass cancels Bullet's division: 5 m/s² on 10 kg is applied as 50 N.
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body_->applyCentralImpulse(f * mass_);
      break;
  }
}

void RigidBody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
  addForce(transform().rotation() * localForce, mode);
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
  if (!body_ || kinematic_ || !finite(torque)) return;
  body_->activate(true);
  // Mass-free modes scale by the world inertia, so they give the same angular change to any body.
  auto inertiaTimes = [this](const btVector3& w) {
    const btVector3 inv = body_->getInvInertiaDiagLocal();
    const btMatrix3x3& r = body_->getWorldTransform().getBasis();
    btVector3 local = w * r;  // into body axes
    // Dividing by the inverse inertia multiplies by the inertia; an axis with inverse 0 cannot
    // turn and yields 0 instead of a division by zero.
    local.setValue(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                   inv.z() > 0 ? local.z() / inv.z() : 0);
    return r * local;
  };
  const btVector3 t = toBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      body_->applyTorque(inertiaTimes(t));
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body_->applyTorqueImpulse(inertiaTimes(t));
      break;
  }
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (!body_ || kinematic_ || !finite(force) || !finite(worldPoint)) return;
  body_->activate(true);
  // Bullet wants the offset from the centre of mass in world axes. A force of (0, 0, 10) at offset
  // (2, 0, 0) also adds torque (0, -20, 0).
  const btVector3 rel = toBt(worldPoint) - body_->getCenterOfMassPosition();
  const btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force:
      body_->applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      // Only mass is cancelled here; the resulting turn still depends on the body's inertia.
      body_->applyForce(f * mass_, rel);
      break;
    case ForceMode::Impulse:
      body_->applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      body_->applyImpulse(f * mass_, rel);
      break;
  }
}

bool RigidBody::isSleeping() const {
  return body_ && !kinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::sleep() {
  if (!body_ || kinematic_) return;
  // Velocities are cleared first, or the body would resume its old motion on waking.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
  if (body_ && !kinematic_) body_->activate(true);
}

void RigidBody::setSleepThresholds(float linear, float angular) {
  // Bullet needs both speeds strictly below their thresholds, so a 0 in either keeps the body from
  // falling asleep by itself.
  sleepLinear_ = std::max(0.0f, linear);
  sleepAngular_ = std::max(0.0f, angular);
  if (body_) body_->setSleepingThresholds(sleepLinear_, sleepAngular_);
}

void RigidBody::configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
  substepThreshold_ = std::isfinite(speedThreshold) ? std::max(0.0f, speedThreshold) : 5.0f;
  substepsBelow_ = std::clamp(stepsBelow, 1, 100);
  substepsAbove_ = std::clamp(stepsAbove, 1, 100);
}

int RigidBody::wheelSubsteps() const {
  // Uses full 3D speed, so falling counts too. With the defaults, 4.9 m/s selects 5 sub-steps and
  // exactly 5 m/s selects 1.
  return glm::length(velocity()) < substepThreshold_ ? substepsBelow_ : substepsAbove_;
}

}  // namespace platform
