#pragma once
// Vehicle_TrafficHandler: the driver of one pooled traffic car. Every frame, in this order:
//   sense     three look-ahead rays (middle first; the side ones only when the middle misses):
//             a "TrafficVehicle" or "PlayerFollow" hit brakes hard, a "SignalEnemy" hit only
//             clears the drag, anything else drives on at full torque;
//   drive     back wheels get torque x speed factor (5 below 7 km/h, 1 up to MaxSpeed, 0 at or
//             above it) and the brake; front wheels steer towards CurrentNode;
//   node      closer than 1 m to CurrentNode: a random successor, or back to the pool at a dead
//             end;
//   flip      more than 3 s in all spent rolled between 60 and 300 degrees: stood upright;
//   distance  at MaximumDistanceAtStart + 20 m or more from the player: back to the pool.
// A car shown again after its first frame gets a 0.3 s spawn safety period: body kinematic,
// wheels and shell off and its SafetyCollider zone shown; a traffic car already standing in
// that zone sends it straight back to the pool.
// Cars know no right of way, so two of them can brake for each other for good (head to head
// across a junction, or round a ring of cars turning across each other's paths). A car that
// has stood braking for another traffic car for kGiveWayAfter_s, where the cars it waits on
// wait on one another in a ring that every member stands in, gives way by going back to the
// pool. Nothing waiting on the player's bus, however indirectly, ever gives way, and neither
// does a car right in front of the bus (another car of the ring goes instead).
//
// Also here: AISafetyCollider (the safety zone). Units: km/h, N m, degrees, metres, seconds.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/collision.h"

namespace platform {
class AudioSource;
class Collider;
class RigidBody;
class WheelCollider;
}  // namespace platform

class AISafetyCollider;

class Vehicle_TrafficHandler : public platform::Component {
 public:
  platform::ObjectHandle Player;  // the player's bus; replaced on the first frame by GamePlay's
  platform::Ref<AISafetyCollider> SafetyCollider;
  platform::ObjectHandle CurrentNode;     // carries a Traffic_Node
  platform::ObjectHandle UsedSpawnPoint;  // carries a Traffic_SpawnPoint
  platform::Ref<platform::WheelCollider> WC_FL, WC_FR, WC_BL, WC_BR;
  int MaxTorque = 800;
  int MaxBrakeTorque = 2150;
  int MaxSteerAngle = 35;
  float SteerInput = 0;
  float CurrentSpeed = 0;
  int MaxSpeed = 60;
  int IndexInPool = 0;
  float SensorLength = 8;
  float AppliedDrag = 0;
  // Ray origins; each ray runs along its sensor's forward axis. Set by the template.
  platform::ObjectHandle F_MidSensor, F_LeftSensor, F_RightSensor;

  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;

  // Hides the car and queues it in the pool as free. A car that is already hidden, or that is
  // not the pool's car at IndexInPool, is not queued again, so a car handed back twice in one
  // frame still appears in AvailableCars once.
  void DisableThisCar();

  // Read-outs for tests and diagnostics.
  int currentTorque() const { return CurrentTorque; }
  int currentBrakeTorque() const { return CurrentBrakeTorque; }
  int torqueBySpeed() const { return TorqueBySpeed_val; }
  float accumulatedTiltTime() const { return resetTime; }
  bool inSafetyPeriod() const { return safetyPeriod_; }
  const platform::RaycastHit& lastHit() const { return Hit; }
  // The traffic car this one brakes for, or null (braking for the bus, or for nothing).
  Vehicle_TrafficHandler* waitingOn() const;
  bool waitingOnPlayer() const { return waitingOnPlayer_; }
  // Seconds in a row within a metre and a half of one spot while braking for a vehicle.
  float standingBrakedTime() const { return standingBraked_s_; }

  // How long a car stands braked in a ring of waiting cars before it gives way.
  static constexpr float kGiveWayAfter_s = 10;

 private:
  void CheckRayCastForDetection();
  void Move();
  void CheckForWayPoints();
  void FlipRecovery();
  void DistanceFromPlayer();
  bool castSensor(const platform::ObjectHandle& sensor);
  void beginSafetyPeriod();
  void endSafetyPeriod();
  void setSolid(bool solid);
  void restartNodeFromSpawnPoint();
  void trackStanding();
  void GiveWayIfDeadlocked();
  bool inRingOfWaitingCars() const;
  bool rightInFrontOfPlayer() const;

  int CurrentTorque = 0;
  int CurrentBrakeTorque = 0;
  int TorqueBySpeed_val = 1;
  platform::Vec3 relativeVector{0, 0, 1};
  float resetTime = 0;
  bool starthappened = false;
  float distance = 0;
  platform::RaycastHit Hit;
  platform::Ref<platform::AudioSource> engineSound_;
  platform::Ref<platform::RigidBody> body_;
  bool safetyPeriod_ = false;
  platform::ObjectHandle waitingOn_;  // the vehicle the last braking hit belongs to
  bool waitingOnPlayer_ = false;
  float standingBraked_s_ = 0;
  platform::Vec3 standingAt_{0};  // where the car has stood since the time began
};

// The spawn safety zone: a trigger on a child of the car, shown only during the safety period.
class AISafetyCollider : public platform::Component {
 public:
  platform::Ref<Vehicle_TrafficHandler> parent;
  void onTriggerEnter(platform::Collider& other) override;
};
