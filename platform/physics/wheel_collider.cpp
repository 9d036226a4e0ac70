// WheelCollider and the per-body wheel simulation.
//
// Why the tyre model looks the way it does: a wheel's spin inertia is tiny next to the body's
// mass, so an explicit slip-curve force would overshoot and oscillate at any usable step size.
// Each sub-step therefore (1) turns the wheel by motor, brake and resistance torques, (2) reads
// the slip and takes the force from the friction curve, and (3) clamps the impulse to what would
// bring the wheel surface and the ground to the same speed in that sub-step. The body's velocity
// is carried through the sub-steps in a local copy (so the four wheels see each other's impulses
// in turn, like a sequential-impulse solver) and handed back to Bullet once at the end.

#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

constexpr float kMinSlipSpeed = 0.5f;  // m/s; slip denominators never go below this
// Past full compression the wheel is a rigid stop: it lets the body come no closer and pushes
// it back out by this fraction of the overlap per fixed step, at most kMaxBumpSpeed.
constexpr float kBumpRecovery = 0.2f;
constexpr float kMaxBumpSpeed = 2.0f;  // m/s
constexpr float kMaxSpin = 1000;       // rad/s, so a wheel in the air cannot run away
constexpr float kSpinAtRest = 0.05f;   // rad/s; a wheel spinning slower lets its body sleep

float curvePeak(const WheelFrictionCurve& c) {
  return std::max(c.extremumValue, c.asymptoteValue) * std::max(0.0f, c.stiffness);
}

// Reduces |value| by amount without letting it change sign.
float towardsZero(float value, float amount) {
  if (std::fabs(value) <= amount) return 0;
  return value - std::copysign(amount, value);
}

float clampImpulse(float impulse, float lock) {
  return lock >= 0 ? std::clamp(impulse, 0.0f, lock) : std::clamp(impulse, lock, 0.0f);
}

float finiteOr(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}

float inverseEffectiveMass(const btRigidBody& rb, const btVector3& rel, const btVector3& dir) {
  const btVector3 dw = (rb.getInvInertiaTensorWorld() * rel.cross(dir)) * rb.getAngularFactor();
  const btVector3 dv = dir * rb.getLinearFactor() * rb.getInvMass() + dw.cross(rel);
  return std::max(1e-9f, static_cast<float>(dv.dot(dir)));
}

}  // namespace

// One wheel's contact for the step being solved.
struct WheelScratch {
  WheelCollider* wheel;
  btVector3 rel;  // application point relative to the body's centre of mass
  btVector3 up, fwd, right;
  btVector3 groundVelocity;
  btVector3 groundImpulse;
  float kx, ky, kn;  // inverse effective masses along fwd, right and up at the point
  float radius, inertia, travel, compression;
  float spring, damper, target;  // the wheel's spring, with unusable values replaced
  float grip;                    // the ground's surfaceGrip, 0 .. 1e3 (1 in the air)
};

float WheelFrictionCurve::evaluate(float slip) const {
  const float s = std::fabs(slip);
  const float es = std::max(1e-4f, extremumSlip);
  const float as = std::max(es + 1e-4f, asymptoteSlip);
  float v;
  if (s <= es) {
    const float x = s / es;
    v = extremumValue * x * (2 - x);
  } else if (s < as) {
    const float x = (s - es) / (as - es);
    v = extremumValue + (asymptoteValue - extremumValue) * x * x * (3 - 2 * x);
  } else {
    v = asymptoteValue;
  }
  return std::max(0.0f, v * stiffness);
}

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
  if (world_ && registered_) world_->impl().removeWheel(this);
}

void WheelCollider::awake() {
  world_ = engine().module<PhysicsWorld>();
  if (!world_) {
    log::warning("WheelCollider on '" + gameObject().name() +
                 "' found no PhysicsWorld module; it joins one added later when next shown");
  }
}

void WheelCollider::onEnable() {
  if (!world_) world_ = engine().module<PhysicsWorld>();  // a world added after we woke
  if (world_) world_->impl().addWheel(this);
}

void WheelCollider::onDisable() {
  if (world_) world_->impl().removeWheel(this);
}

void WheelCollider::onDestroy() {}

void WheelCollider::setMotorTorque(float t) {
  motorTorque_ = std::isfinite(t) ? t : 0.0f;
}
void WheelCollider::setBrakeTorque(float t) {
  brakeTorque_ = std::isfinite(t) ? std::max(0.0f, t) : 0.0f;
}
void WheelCollider::setSteerAngle(float deg) {
  steerAngle_ = std::isfinite(deg) ? deg : 0.0f;
}

float WheelCollider::rpm() const {
  return angularVelocity_ * 60.0f / (2.0f * math::kPi);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  if (!hitObject_) hit.collider = nullptr;
  return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  const Quat r = t.rotation();
  const Vec3 up = r * math::kUp;
  const float ext = body_ ? extension_ : std::max(0.0f, suspensionDistance);
  position = t.position() + r * center - up * ext;
  rotation = r * glm::angleAxis(steerAngle_ * math::kDeg2Rad, math::kUp) *
             glm::angleAxis(spinAngle_, math::kRight);
}

float WheelCollider::compression() const {
  if (suspensionDistance <= 0) return grounded_ ? 1.0f : 0.0f;
  const float ext = body_ ? extension_ : suspensionDistance;
  return math::clamp01(1.0f - ext / suspensionDistance);
}

void WheelCollider::configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
  if (RigidBody* b = body_ ? body_ : gameObject().getComponentInParent<RigidBody>()) {
    b->configureVehicleSubsteps(speedThreshold, stepsBelow, stepsAbove);
  }
}

// ------------------------------------------------------------------------------ simulation
//
// One fixed step of a body's wheels, in phases: wake the body if the wheels drive it, cast each
// wheel's ray and describe its contact, then either roll the wheels along (a kinematic body)
// or solve the contacts in sub-steps (spring and bump stop, brake and rolling resistance, tyre
// forces), and last turn the wheels and push back on what they stand on.

// The body's velocities while the contacts are solved; impulses go through apply().
struct WheelBodyState {
  btVector3 v, omega;
  float invMass;
  const btMatrix3x3& invI;
  btVector3 lf, af;

  void apply(const btVector3& j, const btVector3& rel) {
    v += j * lf * invMass;
    omega += (invI * rel.cross(j)) * af;
  }
  btVector3 pointVelocity(const WheelScratch& s) const {
    return v + omega.cross(s.rel) - s.groundVelocity;
  }
};

void VehicleStepper::step(PhysicsWorldImpl& impl, RigidBody& body, float dt) {
  btRigidBody* rb = body.body_.get();
  if (!rb || !rb->isInWorld()) return;
  if (!wakeIfDriven(body, *rb)) return;

  static thread_local std::vector<WheelScratch> scratch;
  scratch.clear();
  castWheels(impl, body, *rb, scratch);

  if (body.kinematic_) {
    rollWithGround(*rb, scratch, dt);
    return;
  }
  solveContacts(body, *rb, scratch, dt);
  finishStep(scratch, dt);
}

bool VehicleStepper::wakeIfDriven(RigidBody& body, btRigidBody& rb) {
  if (body.kinematic_) return true;
  // A parked vehicle sleeps until something drives it: motor torque, or a wheel still
  // spinning (it pushes on the ground until it rolls with it). Such a body is woken every
  // step, also one only about to fall asleep: Bullet would put it to sleep in this very step
  // and wipe what the wheels give it, leaving the wheels frozen at their spin.
  bool driven = false;
  for (WheelCollider* w : body.wheels_) {
    driven |= w->motorTorque_ != 0 || std::fabs(w->angularVelocity_) > kSpinAtRest;
  }
  if (driven) {
    rb.activate(true);
    return true;
  }
  return rb.isActive();
}

void VehicleStepper::castWheels(PhysicsWorldImpl& impl, RigidBody& body, btRigidBody& rb,
                                std::vector<WheelScratch>& scratch) {
  const std::uint32_t mask = impl.collides[clampLayer(body.gameObject().layer())];
  const btVector3 com = rb.getCenterOfMassPosition();
  // Wheels are usually direct children of the body: their pose then comes from the body's pose
  // read this step, without walking the hierarchy.
  const Transform& bodyTransform = body.transform();
  const Vec3 bodyScale = bodyTransform.lossyScale();
  const glm::mat3 bodyAxes = glm::mat3_cast(body.lastRotation_);
  for (WheelCollider* w : body.wheels_) {
    const Transform& t = w->transform();
    Vec3 origin;
    glm::mat3 axes;
    if (t.parent() == &bodyTransform) {
      origin = body.lastPosition_ + bodyAxes * (bodyScale * t.localPosition());
      axes = t.localRotation() == Quat(1, 0, 0, 0)
                 ? bodyAxes
                 : glm::mat3_cast(body.lastRotation_ * t.localRotation());
    } else {
      origin = t.position();
      axes = glm::mat3_cast(t.rotation());
    }
    scratch.push_back(castWheel(impl, rb, *w, origin, axes, mask, com));
  }
}

WheelScratch VehicleStepper::castWheel(PhysicsWorldImpl& impl, btRigidBody& rb, WheelCollider& w,
                                       const Vec3& origin, const glm::mat3& axes,
                                       std::uint32_t mask, const btVector3& com) {
  // One ray down through the wheel's travel to the tyre's lowest point.
  const float radius = std::max(0.01f, w.radius);
  const float travel = std::max(0.0f, w.suspensionDistance);
  const float length = travel + radius;
  w.up_ = axes[1];
  w.top_ = origin + axes * w.center;
  // The ray starts a radius above the top of the travel, so a wheel pushed into the ground
  // (a hard landing, a kerb) still finds it and the bump stop pushes it out.
  RaycastHit hit;
  const Vec3 from = w.top_ + w.up_ * radius;
  w.grounded_ = impl.rayClosest(toBt(from), toBt(w.top_ - w.up_ * length), mask, false, &rb, hit,
                                length + radius);
  hit.distance -= radius;  // measured from the top of the travel
  WheelScratch s{};
  s.wheel = &w;
  s.radius = radius;
  s.travel = travel;
  s.inertia = std::max(1e-3f, 0.5f * std::max(0.0f, w.mass) * radius * radius);
  const JointSpring defaults;
  s.spring = std::max(0.0f, finiteOr(w.suspensionSpring.spring, defaults.spring));
  s.damper = std::max(0.0f, finiteOr(w.suspensionSpring.damper, defaults.damper));
  s.target =
      math::clamp01(finiteOr(w.suspensionSpring.targetPosition, defaults.targetPosition)) * travel;
  s.grip = 1;
  s.groundVelocity = btVector3(0, 0, 0);
  s.groundImpulse = btVector3(0, 0, 0);
  w.groundBody_ = nullptr;
  if (!w.grounded_) {
    w.extension_ = travel;
    w.hit_ = WheelHit{};
    return s;
  }
  w.hitDistance_ = hit.distance;
  w.extension_ = std::clamp(hit.distance - radius, 0.0f, travel);
  s.compression = length - hit.distance;  // may pass the travel: then the bump stop works
  describeContact(rb, w, s, hit, axes, com);
  return s;
}

void VehicleStepper::describeContact(btRigidBody& rb, WheelCollider& w, WheelScratch& s,
                                     const RaycastHit& hit, const glm::mat3& axes,
                                     const btVector3& com) {
  // The tyre's own axes on the ground: forward turned by the steer angle, then laid flat.
  const Vec3 n = hit.normal;
  const Vec3 bodyForward = axes[2];
  Vec3 fwd = bodyForward;
  if (w.steerAngle_ != 0) {
    const float a = w.steerAngle_ * math::kDeg2Rad;
    fwd = std::cos(a) * bodyForward + std::sin(a) * axes[0];
  }
  fwd -= n * glm::dot(fwd, n);
  fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : bodyForward;
  const Vec3 right = glm::cross(n, fwd);
  w.forward_ = fwd;
  w.right_ = right;
  if (w.hit_.collider != hit.collider) w.hitObject_ = hit.collider->gameObject().handle();
  w.hit_.collider = hit.collider;
  s.grip = std::clamp(finiteOr(hit.collider->surfaceGrip, 1.0f), 0.0f, 1e3f);
  w.hit_.point = hit.point;
  w.hit_.normal = n;
  w.hit_.forwardDir = fwd;
  w.hit_.sidewaysDir = right;
  RigidBody* ground = hit.collider->home_;
  if (ground && ground->body_ && ground->body_->isInWorld()) {
    w.groundBody_ = ground;
    const btRigidBody& g = *ground->body_;
    s.groundVelocity = g.getVelocityInLocalPoint(toBt(hit.point) - g.getCenterOfMassPosition());
  }
  s.up = toBt(w.up_);
  s.fwd = toBt(fwd);
  s.right = toBt(right);
  const float lift =
      w.forceAppPointDistance < 0 ? s.radius : finiteOr(w.forceAppPointDistance, s.radius);
  s.rel = toBt(hit.point + w.up_ * lift) - com;
  s.kx = inverseEffectiveMass(rb, s.rel, s.fwd);
  s.ky = inverseEffectiveMass(rb, s.rel, s.right);
  s.kn = inverseEffectiveMass(rb, s.rel, s.up);
}

void VehicleStepper::rollWithGround(btRigidBody& rb, std::vector<WheelScratch>& scratch, float dt) {
  // Moved by its transform: the wheels only roll along with the ground.
  for (WheelScratch& s : scratch) {
    WheelCollider* w = s.wheel;
    if (w->grounded_) {
      const btVector3 vp = rb.getVelocityInLocalPoint(s.rel) - s.groundVelocity;
      w->angularVelocity_ = static_cast<float>(vp.dot(s.fwd)) / s.radius;
    }
    w->spinAngle_ = std::fmod(w->spinAngle_ + w->angularVelocity_ * dt, 2 * math::kPi);
  }
}

void VehicleStepper::solveContacts(RigidBody& body, btRigidBody& rb,
                                   std::vector<WheelScratch>& scratch, float dt) {
  const int substeps = body.wheelSubsteps();
  const float h = dt / static_cast<float>(substeps);
  WheelBodyState state{rb.getLinearVelocity(), rb.getAngularVelocity(),
                       rb.getInvMass(),        rb.getInvInertiaTensorWorld(),
                       rb.getLinearFactor(),   rb.getAngularFactor()};
  for (WheelScratch& s : scratch) s.wheel->hit_.force = 0;
  for (int step = 0; step < substeps; ++step) {
    for (WheelScratch& s : scratch) solveWheel(state, s, h, dt, substeps);
  }
  rb.setLinearVelocity(state.v);
  rb.setAngularVelocity(state.omega);
}

void VehicleStepper::solveWheel(WheelBodyState& state, WheelScratch& s, float h, float dt,
                                int substeps) {
  WheelCollider* w = s.wheel;
  float spin = w->angularVelocity_;
  spin += h * w->motorTorque_ / s.inertia;
  if (!std::isfinite(spin)) spin = 0;
  if (!w->grounded_) {
    const float resist = w->brakeTorque_ + w->wheelDampingRate * std::fabs(spin);
    w->angularVelocity_ =
        std::clamp(towardsZero(spin, h * resist / s.inertia), -kMaxSpin, kMaxSpin);
    return;
  }
  btVector3 jn;
  const float normalImpulse = springImpulse(state, s, h, dt, jn);
  const float load = normalImpulse / h;

  // Brake, rolling resistance and bearing drag. When they can stop the wheel within this
  // sub-step the wheel is held, and what is left of them holds it against the tyre force.
  const float resist = w->brakeTorque_ + w->rollingResistance * load * s.radius +
                       w->wheelDampingRate * std::fabs(spin);
  const float resistImpulse = h * resist;  // N m s
  float hold = 0;
  const bool held = std::fabs(spin) * s.inertia <= resistImpulse;
  if (held) {
    hold = resistImpulse - std::fabs(spin) * s.inertia;
    spin = 0;
  } else {
    spin = towardsZero(spin, resistImpulse / s.inertia);
  }

  const btVector3 j = tyreImpulse(state, s, h, load, held, hold, spin);
  w->angularVelocity_ = std::clamp(spin, -kMaxSpin, kMaxSpin);
  state.apply(j, s.rel);
  s.groundImpulse -= j + jn;
  w->hit_.force += load / static_cast<float>(substeps);
}

float VehicleStepper::springImpulse(WheelBodyState& state, WheelScratch& s, float h, float dt,
                                    btVector3& jn) {
  const float vn = static_cast<float>(state.pointVelocity(s).dot(s.up));
  const float fs = s.spring * (s.compression - s.target) - s.damper * vn;
  float normalImpulse = std::max(0.0f, fs) * h;
  // The spring first, so the tyre sees (and can hold) what the spring's slant adds.
  jn = s.up * normalImpulse;
  state.apply(jn, s.rel);
  if (s.compression > s.travel) {
    // Past the travel: the bump stop pushes the wheel back out, at a bounded speed.
    const float pushOut = std::min(kMaxBumpSpeed, kBumpRecovery * (s.compression - s.travel) / dt);
    const float approach = static_cast<float>(state.pointVelocity(s).dot(s.up));
    if (approach < pushOut) {
      const float stop = (pushOut - approach) / s.kn;
      const btVector3 js = s.up * stop;
      state.apply(js, s.rel);
      normalImpulse += stop;
      jn += js;
    }
  }
  return normalImpulse;
}

btVector3 VehicleStepper::tyreImpulse(const WheelBodyState& state, WheelScratch& s, float h,
                                      float load, bool held, float hold, float& spin) {
  WheelCollider* w = s.wheel;
  const btVector3 vp = state.pointVelocity(s);
  const float vx = static_cast<float>(vp.dot(s.fwd));
  const float vy = static_cast<float>(vp.dot(s.right));
  const float u = spin * s.radius;
  const float slipX = (u - vx) / std::max({std::fabs(vx), std::fabs(u), kMinSlipSpeed});
  const float slipY = vy == 0 ? 0.0f : std::atan2(vy, std::max(std::fabs(vx), kMinSlipSpeed));
  const float gripLoad = load * s.grip;
  float fx = std::copysign(w->forwardFriction.evaluate(slipX), slipX) * gripLoad;
  float fy = -std::copysign(w->sidewaysFriction.evaluate(slipY), slipY) * gripLoad;
  const float limit =
      gripLoad * std::max(curvePeak(w->forwardFriction), curvePeak(w->sidewaysFriction));
  const float magnitude = std::sqrt(fx * fx + fy * fy);
  if (magnitude > limit && magnitude > 0) {
    fx *= limit / magnitude;
    fy *= limit / magnitude;
  }
  const float r2 = s.radius * s.radius;
  float jx = 0;
  if (held) {
    // A held wheel does not turn: the tyre can at most stop the contact point.
    jx = clampImpulse(fx * h, -vx / s.kx);
    if (std::fabs(jx) * s.radius > hold) {
      // Too much for the brake: the wheel turns, slowed by what the brake still gives.
      jx = clampImpulse(fx * h, (u - vx) / (r2 / s.inertia + s.kx));
      spin = towardsZero(-jx * s.radius, hold) / s.inertia;
    }
  } else {
    jx = clampImpulse(fx * h, (u - vx) / (r2 / s.inertia + s.kx));
    spin -= jx * s.radius / s.inertia;
  }
  const float jy = clampImpulse(fy * h, -vy / s.ky);
  w->hit_.forwardSlip = slipX;
  w->hit_.sidewaysSlip = slipY;
  return s.fwd * jx + s.right * jy;
}

void VehicleStepper::finishStep(std::vector<WheelScratch>& scratch, float dt) {
  for (WheelScratch& s : scratch) {
    WheelCollider* w = s.wheel;
    w->spinAngle_ = std::fmod(w->spinAngle_ + w->angularVelocity_ * dt, 2 * math::kPi);
    RigidBody* ground = w->groundBody_;
    if (ground && !ground->kinematic_ && !s.groundImpulse.fuzzyZero()) {
      btRigidBody& g = *ground->body_;
      g.activate(true);
      g.applyImpulse(s.groundImpulse, toBt(w->hit_.point) - g.getCenterOfMassPosition());
    }
  }
}

}  // namespace platform
