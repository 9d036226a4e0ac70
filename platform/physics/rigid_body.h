#pragma once
// RigidBody: makes its object (and the colliders on it and its children) a simulated body.
//
// Units: mass kg, positions metres (world), velocities m/s, angular velocities rad/s (world
// axes, turning the same way as math::angleAxis), forces N, torques N m.
//
// Dynamic bodies move under gravity, forces and contacts; after each fixed step their pose is
// written to the object's transform. Setting the transform of a dynamic body teleports it
// (velocity kept). Kinematic bodies are moved only by their transform: the world reads it before
// each step and pushes dynamic bodies out of the way; forces and velocity writes are ignored.
// The kinematic flag may be switched at any time; a body made dynamic starts at rest.
//
// Linear drag has the game-engine meaning: before each step velocity *= max(0, 1 - drag * dt),
// likewise angular velocity with angularDrag. Forces added with ForceMode::Force or
// Acceleration act over the next fixed step only; Impulse and VelocityChange act at once.
// Values may be written before the object is first active; forces need the body in the world.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class btRigidBody;
class btCompoundShape;
struct btDefaultMotionState;

namespace platform {

class Collider;
class PhysicsWorld;
class WheelCollider;

enum class ForceMode {
  Force,           // N, over one step, divided by mass
  Acceleration,    // m/s^2, over one step, mass ignored
  Impulse,         // N s, at once, divided by mass
  VelocityChange,  // m/s, at once, mass ignored
};

// Bit flags; world axes.
enum RigidbodyConstraints : std::uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass() const { return mass_; }
  void setMass(float kg);  // values below 1 g are taken as 1 g
  float drag() const { return drag_; }
  void setDrag(float perSecond);  // negative taken as 0
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float perSecond);
  bool isKinematic() const { return kinematic_; }
  void setIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  std::uint32_t constraints() const { return constraints_; }
  void setConstraints(std::uint32_t flags);

  // Centre of mass in the object's local space (metres, unscaled). Until set it follows the
  // colliders: the volume-weighted mean of their centres.
  Vec3 centerOfMass() const;
  void setCenterOfMass(const Vec3& local);
  void resetCenterOfMass();
  Vec3 worldCenterOfMass() const;

  // Velocity of the centre of mass.
  Vec3 velocity() const;
  void setVelocity(const Vec3& metresPerSecond);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& radiansPerSecond);
  // Velocity of the body's material at a world point.
  Vec3 pointVelocity(const Vec3& worldPoint) const;

  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);

  // Sleeping: a body that has moved slower than the thresholds for 2 s stops being simulated
  // until something touches it, a force or velocity is given, or wakeUp is called.
  bool isSleeping() const;
  void sleep();
  void wakeUp();
  void setSleepThresholds(float linearMetresPerSecond, float angularRadiansPerSecond);

  // Wheel sub-steps of all WheelColliders on this body: below speedThreshold (m/s) the wheels
  // are simulated in stepsBelow sub-steps per fixed step, above it in stepsAbove (each 1..100).
  void configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);
  int wheelSubsteps() const;  // the count the current speed selects

  // The object is in the world as a body now.
  bool inWorld() const { return inWorld_; }
  const std::vector<Collider*>& colliders() const { return children_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  friend class Collider;
  friend class WheelCollider;
  friend struct VehicleStepper;

  void applyMassProperties();
  void applyFlags();
  Vec3 automaticCenterOfMass() const;

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  std::uint32_t constraints_ = kConstraintsNone;
  bool comSet_ = false;
  Vec3 com_{0};
  float sleepLinear_ = 0.05f;
  float sleepAngular_ = 0.05f;
  float substepThreshold_ = 5.0f;
  int substepsBelow_ = 5;
  int substepsAbove_ = 1;

  // World bookkeeping.
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btDefaultMotionState> motion_;
  std::vector<Collider*> children_;  // solid colliders, in compound order
  std::vector<Collider*> triggers_;  // trigger colliders that move with this body
  std::vector<WheelCollider*> wheels_;
  Vec3 usedCom_{0};       // centre of mass the compound was built around
  Vec3 lastPosition_{0};  // transform pose we last wrote or read
  Quat lastRotation_{1, 0, 0, 0};
  Vec3 preStepVelocity_{0};
  Vec3 preStepAngular_{0};
  bool inWorld_ = false;
  bool shapeDirty_ = false;
  int bulletGroup_ = 0;
};

}  // namespace platform
