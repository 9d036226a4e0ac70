#pragma once
// VehicleController: the parking bus. A smaller sibling of SimpleCarController on the same bus
// physics (bus_physics.h): rear-wheel drive, rear brakes, front steering, a gear table, the three
// steering schemes; but it runs once per frame, reads CarsController::instance (or the arrow
// keys), measures speed as body velocity (m/s) x 10, keeps three sounds of its own, has no
// speed-dependent steering rate and no suspension effects.
//
// Units: CurrentSpeed, MaxSpeed and the gear speeds in m/s x 10; torques N m per rear wheel;
// angles degrees. The gear table and forces come from BusManualSetting::Instance when created.
//
// A held bus (parked or failed, see Triggering) takes no input: no drive, full brake, and it
// reads a speed of 0.

#include "game/vehicle/bus_controls.h"
#include "game/vehicle/bus_manual_setting.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace platform {
class AudioSource;
class SteeringWheel;
}  // namespace platform

class VehicleController : public platform::Component {
 public:
  static VehicleController* Instance;

  platform::ObjectHandle COM;
  platform::Ref<platform::WheelCollider> WheelColl_FR, WheelColl_FL, WheelColl_BR, WheelColl_BL;
  platform::ObjectHandle Wheel_FR, Wheel_FL, Wheel_BR, Wheel_BL;
  platform::Ref<platform::RigidBody> r_body;
  float MaxSteerAngle = 35;
  float MotorForce = 0;             // set from the gear table every frame
  float BrakeForce = 0;             // replaced by the setting's DefaultBrakeForce
  float TurnForce = 3;              // paddle steering per frame, before the sensitivity divisor
  float BackToNormalTurnForce = 6;  // return to centre, hundredths of input per frame
  platform::ObjectHandle Steering;  // the cab wheel
  platform::ObjectHandle BodyCar;   // the body that rolls
  int gearNumber = 0;
  float CurrentSpeed = 0;  // m/s x 10, never negative
  int MaxSpeed = 50;       // m/s x 10; the setting's UpgradedMaxSpeed is added when created
  float bodyTiltValue = 2;
  int xValueTilt = 3;
  float tilttime = 0.05f;
  float AppliedDrag = 2;      // coasting drag, 1/s (set to 2 when created)
  float brakingDrag = 5;      // 1/s while the brake is held
  float rollSpeed_mps = 2;    // paddle and negative-wheel roll only above this body speed
  float wheelLock_deg = 200;  // on-screen wheel angle for full steering input
  int direction = 1;
  Buse CurrentBusControleSetting;
  platform::Ref<platform::AudioSource> accelerateAudio, breakAudio, idleAudio;
  platform::Ref<platform::SteeringWheel> steeringWheel;
  bool held = false;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // Freezes the bus where it stands (parked or failed): kinematic, no input, roll undone.
  void hold();

  float horizontalInput() const { return m_horizontalInput; }
  float verticalInput() const { return m_verticalInput; }
  float maxMotorForce() const { return MaxMotorForce; }
  bool gearChangeCompleted() const { return isGearChangedCompleted; }
  int rollDirection() const { return zRot; }

  static constexpr const char* kGearChangeDelay = "GearChangeDelay";

 private:
  void calculateSpeed();
  void pedals();
  void steerByPaddles(const BusControls& in);
  void steerByWheel();
  void steerByTilt(const BusControls& in);
  void steer();
  void rollBody();
  void setRear(float brake, float motor);
  // The parking display merged with the arrow keys.
  BusControls controls() const;
  bool bodyFasterThan(float mps) const;
  void turnCabWheel(float degrees);

  float MaxMotorForce = 0;
  float MaxTurnForce = 0;
  float m_horizontalInput = 0;
  float m_verticalInput = 0;
  bool isGearChangedCompleted = true;
  float steeringRot = 0;
  int yRot = 0;
  int zRot = 0;
};
