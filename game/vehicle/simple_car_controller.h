#pragma once
// SimpleCarController: the player's route bus in the gameplay scene.
//
// Every 0.01 s of game time (the drive tick, a repeating call named "AAUpdate" started when the
// component is created) it reads the driver's BusControls from its control source (the level's
// controls, which merge the driving display, the keys, a pad and the autopilot), sets motor and
// brake torque
// on the rear wheels and the steer angle on the front ones, measures the road speed, picks the
// gear from the bus's gear table, cuts the drive above MaxSpeed, drives the engine and
// transmission sounds. The visible wheels ride on the physics wheels by themselves
// (WheelColliderToTransform on each physics wheel; the Wheel_* fields name them). The bus has
// rear-wheel drive and rear brakes; the front wheels steer. Ticks stop while the time scale is 0.
//
// Units: speeds km/h (CurrentSpeed, MaxSpeed, gear speeds); torques N m per wheel; angles
// degrees; spring targets are fractions of the suspension travel (0 extended .. 1 compressed).
//
// Scene set-up: the bus object carries a RigidBody (see bus_physics.h), this component, and the
// references below. CurrentBusSetting::Instance must hold an entry for the "SelectedVehicle" bus.
// Every reference is null-checked: a missing one skips its step.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/vehicle/bus_controls.h"
#include "game/vehicle/bus_door_animator.h"
#include "game/vehicle/bus_settings.h"
#include "game/vehicle/engine_revs.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace platform {
class Material;
class SteeringWheel;
}  // namespace platform

class SimpleCarController : public platform::Component {
 public:
  // The bus of the current level; set when created, cleared when destroyed.
  static SimpleCarController* Instance;

  // --- Drive model ---------------------------------------------------------------------------
  platform::ObjectHandle COM;  // its local position becomes the body's centre of mass
  platform::Ref<platform::WheelCollider> WheelColl_FR, WheelColl_FL, WheelColl_BR, WheelColl_BL;
  platform::ObjectHandle Wheel_FR, Wheel_FL, Wheel_BR, Wheel_BL;  // visible wheels
  platform::Ref<platform::RigidBody> r_body;  // taken from the bus's own object when created

  float MotorForce = 1500;  // N m per rear wheel; the scene value is the reverse base
  float BrakeForce = 0;     // N m per rear wheel; replaced by the bus's DefaultBrakeForce
  float Drag = 0.3f;        // body linear drag while braking, 1/s
  // Body linear drag while coasting, 1/s. Linear drag slows in proportion to speed (0.1 would
  // take 1.1 m/s^2 off at 40 km/h, a brake rather than a roll), so the scene keeps it small and
  // the wheels' rolling resistance does most of the coasting slow-down.
  float AppliedDrag = 0.01f;
  float TurnForce = 25;  // paddle steering rate (per tick, before the sensitivity divisor)
  float BackToNormalTurnForce = 10;  // return-to-centre rate, hundredths of input per tick
  float MaxSteerAngle = 35;          // front-wheel steer angle at input 1, degrees
  int MaxSpeed = 70;                 // km/h; the bus's UpgradedMaxSpeed is added when created
  float CurrentSpeed = 0;            // km/h, never negative
  int gearNumber = 0;                // row of the gear table
  float m_horizontalInput = 0;       // steering input, -1 (left) .. 1 (right)
  ::Buses CurrentBusControleSetting;
  float steeringSensitivity = 0;  // the "Steer" preference; no steering formula reads it
  EngineRevsTuning engineRevs;    // the rev read-out's engine (see engine_revs.h)

  // --- Equipment -----------------------------------------------------------------------------
  platform::ObjectHandle Steering;  // the steering-wheel model in the cab
  platform::ObjectHandle BodyCar;   // the body that rolls in turns
  float bodyTiltValue = 2;          // roll degrees per unit of roll direction; scales roll speed
  int xValueTilt = 3;               // pitch per unit of roll direction, before / 3
  float tilttime = 0.05f;           // roll speed factor
  platform::ObjectHandle LeftLights, RightLights;
  platform::ObjectHandle HeadLights, BrakeLights, ReverseLights;
  // The light the head lamps throw on the road after dark; it goes out with them.
  platform::ObjectHandle HeadBeam;
  platform::Ref<BusDoorAnimator> DoorAnimator;
  std::vector<platform::ObjectHandle> PickCams;  // bus-stop camera objects
  int pickCamindex = 0;
  platform::ObjectHandle PassengerAndSeats, BusMesh, HudPanel;
  platform::ObjectHandle CabCam;  // the driver's-seat camera of the cab view (camera disabled)
  platform::ObjectHandle p1, p2, p3, p4, p5, p6, p7;
  std::shared_ptr<platform::Material> currentGlass;
  // The passengers' walking paths at this bus, each the root object of a waypoint path.
  std::vector<platform::ObjectHandle> WaypointsForPassengers;
  platform::ObjectHandle OvertakeCollider;
  // The on-screen steering wheel of the Steering scheme; its angle is the scheme's wheelAngle.
  // When not wired, the first SteeringWheel of the scene (shown or not) is taken on the first
  // frame.
  platform::Ref<platform::SteeringWheel> steeringWheel;
  // Where the driver's controls come from. When not wired, the first component of the scene
  // that is a BusControlSource is taken (looked for again whenever the scene changed shape);
  // with none the bus reads released controls.
  void setControlSource(BusControlSource* source, platform::Component* owner);
  // This moment's controls (released, forwards, paddles without a source).
  BusControls controls() const;

  // --- Callbacks -----------------------------------------------------------------------------
  void awake() override;
  void start() override;
  void lateUpdate() override;  // body roll and the airborne sound
  void onDestroy() override;

  // --- Drive tick and its steps --------------------------------------------------------------
  void AAUpdate();
  void GetInput();
  void CalculateSpeed();
  void Steer();
  void SetBusControleSetting();
  void GearChangeDelay();

  // Kneeling: called when the bus-stop camera opens and again when it closes.
  void BusSit();
  void BusSitInvoke();

  // --- Steering schemes (one runs each tick, chosen by the controls' scheme) ----------------
  void Steer_By_PaddleControl();
  void Steer_By_SteeringWheel();
  void Steer_By_Tilt();

  // --- Equipment operations ------------------------------------------------------------------
  void ToggleLeftIndicator(bool flag);
  void ToggleRightIndicator(bool flag);
  void ToggleDoubleIndicator(bool flag);
  void ToggleHeadLights(bool flag);
  // Whether the head lamps are lit now: by a switch, or after dark on their own.
  bool headLightsShown() const;
  void OpenDoors();
  void CloseDoors();
  void TogglePickCam(bool flag);
  void PauseAllSounds();
  void ResumeAllSounds();

  // --- Read-only views of the private state (read-outs, tests) -------------------------------
  float maxMotorForce() const { return MaxMotorForce; }
  float maxTurnForce() const { return MaxTurnForce; }
  float verticalInput() const { return m_verticalInput; }
  float steeringAngle() const { return m_steeringAngle; }
  float targetDistance() const { return WC_targetDistance; }
  float restTargetDistance() const { return WC_targetDistance2; }
  float springDamper() const { return WC_damper; }
  bool gearChangeCompleted() const { return isGearChangedCompleted; }
  bool brakeSoundOn() const { return isBrakeSoundOn; }
  bool busSitting() const { return isBusSit; }
  float enginePitch() const { return pitch; }
  int carIndex() const { return CarIndex; }
  int rollDirection() const { return zRot; }
  bool blinkPhase() const { return lightcheck; }
  // Engine speed for the rev read-out, rpm: 0 with the engine off, idle and up once started.
  float engineRpm() const { return revs_.rpm(); }
  const EngineRevs& revs() const { return revs_; }
  // The gear read-out: "N" in neutral, "R" in reverse, else the gear table's gearNo.
  std::string gearReadout() const;
  bool doorsOpen() const;

  // Names of the repeating and delayed calls.
  static constexpr const char* kDriveTick = "AAUpdate";
  static constexpr const char* kGearChangeDelay = "GearChangeDelay";
  static constexpr const char* kBusSitInvoke = "BusSitInvoke";
  static constexpr const char* kLeftBlinker = "LeftIndicator";
  static constexpr const char* kRightBlinker = "RightIndicator";
  static constexpr const char* kDoubleBlinker = "DoubleIndicator";

 private:
  BusControlSource* controlSource() const;
  // The pad's stick overrides the scheme's steering while it is pushed past its dead zone.
  void steerByPad(const BusControls& in);
  void setRearBrake(float torque);
  void setFrontSpring(float targetPosition);
  void setBodyDrag(float drag);
  void rollTowards(int candidate);
  void turnCabWheel(float input);
  void stepEngineRevs(const BusControls& in);
  void LeftBlink();
  void RightBlink();
  void DoubleBlink();

  float MaxMotorForce = 0;
  float MaxTurnForce = 0;
  float m_verticalInput = 0;
  float m_steeringAngle = 0;
  int CarIndex = 0;
  bool isGearChangedCompleted = true;
  bool isBrakeSoundOn = false;
  float WC_targetDistance = 0.5f;
  float WC_targetDistance2 = 0.5f;
  float WC_actualdamper = 0;
  float WC_damper = 0;
  platform::JointSpring WC_suspensionSpring;
  bool isBusSit = false;
  float pitch = 0;
  float temppitch = 0;
  float steeringRot = 0;
  int yRot = 0;
  int zRot = 0;
  int direction = 1;
  bool lightcheck = false;
  EngineRevs revs_;
  platform::Ref<platform::Component> sourceOwner_;
  BusControlSource* source_ = nullptr;
  mutable std::uint64_t sourceLookStamp_ = 0;
  mutable bool sourceLooked_ = false;
};
