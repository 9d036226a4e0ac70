#pragma once
// WheelCollider: a ray-cast wheel with suspension and slip-based tyre friction, acting on the
// RigidBody above it in the hierarchy. Put it on a child object of the body, at the top of the
// wheel's travel: the wheel centre sits at (object position + center) when the suspension is
// fully compressed and hangs suspensionDistance lower, along the object's down axis, when fully
// extended. The wheel rolls about the object's right (X) axis and steers about its up (Y) axis;
// positive steer angles turn right.
//
// Each fixed step, before the world steps, the world casts one ray per wheel (skipping the own
// body and triggers, honouring the layer collision matrix) and then runs the wheels of one body
// together in its sub-steps (RigidBody::configureVehicleSubsteps): spring and damper push the
// body up along the suspension (past full compression the wheel is a rigid stop), motor and
// brake torque turn the wheel (a brake strong enough holds it still), and the tyre forces
// follow the forward and sideways slip through the friction curves. Tyre impulses are limited
// to what would stop the slip within the sub-step, so the model stays stable at any step size
// and a vehicle with no torque comes to rest instead of creeping. Every value written here takes
// effect at the next fixed step.
//
// Units: metres, kg, N m (torques), N/m and N s/m (spring), degrees (steer), rev/min (rpm).

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class Collider;
class RigidBody;
class PhysicsWorld;

// Tyre force per newton of load as a function of slip: rises from 0 to extremumValue at
// extremumSlip, falls to asymptoteValue at asymptoteSlip and stays there; the whole curve is
// multiplied by stiffness. Forward slip is (wheel surface speed - ground speed) / max(|ground
// speed|, |wheel surface speed|, 0.5 m/s); sideways slip is the slip angle in radians.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  float evaluate(float slip) const;  // |slip| is used; result >= 0
};

// Spring of the suspension. targetPosition is where along the travel the spring is at rest, as
// a fraction: 0 at full extension (the body rides highest), 1 at full compression (lowest).
// The load then compresses it further by weight / spring.
struct JointSpring {
  float spring = 35000;  // N/m
  float damper = 4500;   // N s/m
  float targetPosition = 0.5f;
};

struct WheelHit {
  Collider* collider = nullptr;
  Vec3 point{0};           // world contact point
  Vec3 normal{0};          // ground normal
  Vec3 forwardDir{0};      // rolling direction on the ground
  Vec3 sidewaysDir{0};     // to the wheel's right on the ground
  float force = 0;         // suspension force, N
  float forwardSlip = 0;   // signed: positive when the wheel spins faster than the ground
  float sidewaysSlip = 0;  // signed slip angle, rad: positive when sliding to the right
};

class WheelCollider : public Component {
 public:
  WheelCollider();
  ~WheelCollider() override;

  float radius = 0.5f;              // m
  float mass = 20;                  // kg; the wheel's spin inertia is 0.5 * mass * radius^2
  float suspensionDistance = 0.3f;  // m of travel
  // Height above the contact point at which the tyre and spring forces act, m. The default,
  // kAtWheelCentre, is one radius up: the body then leans in corners but a car with a high
  // centre of mass does not roll over at the first brisk turn. 0 is the contact patch itself
  // (the most roll); heights near the centre of mass take the roll out altogether.
  static constexpr float kAtWheelCentre = -1;
  float forceAppPointDistance = kAtWheelCentre;
  float wheelDampingRate = 0.25f;    // N m of spin friction per rad/s
  float rollingResistance = 0.012f;  // rolling-resistance torque = this * load * radius
  Vec3 center{0};                    // object space, m
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  float motorTorque() const { return motorTorque_; }
  void setMotorTorque(float newtonMetres);
  float brakeTorque() const { return brakeTorque_; }
  void setBrakeTorque(float newtonMetres);  // negative taken as 0
  float steerAngle() const { return steerAngle_; }
  void setSteerAngle(float degrees);

  // Spin of the wheel, rev/min; radius * 2 pi * rpm * 60 / 1000 is the rolling speed in km/h.
  float rpm() const;
  bool isGrounded() const { return grounded_; }
  // False (and hit left alone) when the wheel is in the air. hit.collider is nullptr if the
  // ground's object has been destroyed since the last step.
  bool getGroundHit(WheelHit& hit) const;
  // World pose of the wheel's centre with its steer and spin, for the visible wheel.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  // Suspension compression as a fraction of the travel (0 extended .. 1 compressed).
  float compression() const;
  RigidBody* attachedRigidBody() const { return body_; }

  // Forwarded to the wheel's body; all wheels of one body share the setting.
  void configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  friend struct VehicleStepper;

  float motorTorque_ = 0;
  float brakeTorque_ = 0;
  float steerAngle_ = 0;

  // Simulation state.
  PhysicsWorld* world_ = nullptr;
  RigidBody* body_ = nullptr;
  bool registered_ = false;
  bool dirty_ = false;
  bool grounded_ = false;
  float angularVelocity_ = 0;  // rad/s, positive rolling forward
  float spinAngle_ = 0;        // rad
  float extension_ = 0;        // m below the top of the travel
  WheelHit hit_;
  ObjectHandle hitObject_;  // the ground collider's object, so a stale hit reads as no collider
  // Per-step scratch used by the vehicle stepper.
  Vec3 top_{0}, up_{0}, forward_{0}, right_{0};
  float hitDistance_ = 0;
  RigidBody* groundBody_ = nullptr;
};

}  // namespace platform
