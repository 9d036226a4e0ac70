#pragma once
// Vehicle_TrafficHandler: the driver of one pooled traffic car. Every frame, in this order:
//   sense     three look-ahead rays (middle first; the side ones only when the middle misses),
//             reaching SensorLength plus SenseAhead_s of travel at the car's pace: a
//             "TrafficVehicle" or "PlayerFollow" hit within SensorLength brakes hard, one
//             beyond it is followed (the car plans to reach it no faster than it moves, a gap
//             short of it); a "SignalEnemy" hit only clears the drag, anything else drives on;
//   read      the road ahead (road reading, vehicle_traffic_handler_road.cpp): the car plans
//             its nodes some way ahead (each a uniformly random successor, as before) and
//             takes the slowest of: its lane's pace (Traffic_Node::speed_kmh, MaxSpeed at
//             most), the pace each bend ahead allows at CornerAccel, and a stop at a red or
//             amber signal, or at an unlit junction where a vehicle is in it or coming from the
//             right, or at a line whose junction's way out a standing vehicle holds (for
//             kExitPatience_s at most), each reached braking at PlannedBrake;
//   drive     back wheels get torque x speed factor (5 below 7 km/h, 1 up to the planned pace,
//             0 at or above it), never more than the tyre puts down without spinning; above the
//             pace by more than a little all four wheels brake gently; front wheels steer
//             towards a point on the plan a little ahead (by the node rule, or by the angle
//             whose arc meets that point where that is larger);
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
// does a car right in front of the bus (another car of the ring goes instead; when every car of
// the ring is in front of the bus, it goes after kGiveWayInFrontOfBusAfter_s) -- with one
// exception: a car standing in front of the bus, braking for it, while the bus stands too (each
// waiting on the other, nose to nose or across a junction) goes back to the pool after
// kBusStandoff_s, so neither holds the other for more than 10 s.
//
// Also here: AISafetyCollider (the safety zone). Units: km/h, N m, degrees, metres, seconds.

#include <cstdint>
#include <vector>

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
class Traffic_Node;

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
  // Reading the road (set by the template).
  float CornerAccel = 3.5f;   // m/s^2 of sideways pull the driver allows in a bend
  float PlannedBrake = 3.0f;  // m/s^2: slowing for bends, lines and cars ahead
  float SenseAhead_s = 1.6f;  // the rays reach this much travel past SensorLength
  float HalfLength = 2.2f;    // m, middle to the front bumper
  float StopLineGap = 1.0f;   // m left between the bumper and a line it waits at
  float FollowGap = 4.0f;     // m left to a vehicle followed, at a standstill

  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;
  ~Vehicle_TrafficHandler() override;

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
  // ... and, when it is the car right in front of the bus, before it gives way all the same.
  static constexpr float kGiveWayInFrontOfBusAfter_s = 15;
  // How long a car and the bus may stand waiting on each other before the car gives way.
  static constexpr float kBusStandoff_s = 6;
  // How long a car waits at its line for the way out of the junction to clear before it goes
  // in all the same (round a block of queues, each waiting for the next, nothing would move).
  static constexpr float kExitPatience_s = 12;

  // The road as read this frame.
  float plannedSpeed() const { return plannedSpeed_kmh_; }  // km/h
  // Why the plan is below the lane's pace: none, a bend, a stop line, a vehicle ahead.
  // Exit: the way out of the junction ahead is held by a standing vehicle.
  enum class SlowFor { Nothing, Bend, Signal, GiveWay, Vehicle, Pace, Exit };
  SlowFor slowingFor() const { return slowFor_; }
  // The junction whose line the car is heading for (-1: none within its plan) and the
  // distance of its bumper from that line; the junction it is crossing (-1: none).
  int approachingJunction() const { return approachJunction_; }
  float distanceToLine() const { return lineDistance_m_; }
  int inJunction() const { return inJunction_; }
  float waitingAtLineTime() const { return lineWait_s_; }
  const std::vector<platform::ObjectHandle>& plannedNodes() const { return plan_; }

  // Every traffic car shown now, in the order they were shown.
  static const std::vector<Vehicle_TrafficHandler*>& shownCars();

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
  // Road reading (vehicle_traffic_handler_road.cpp).
  void resetPlan();
  void extendPlan(float ahead_m);
  void ReadTheRoad();
  float paceAt(const platform::GameObject& node) const;  // m/s
  bool mustStopAt(const Traffic_Node& line, const platform::GameObject& lineObject,
                  float bumperToLine_m, float speed_mps) const;
  bool mustGiveWayAt(const Traffic_Node& line, float headingDeg) const;
  bool comesFromRight(float myHeadingDeg, float theirHeadingDeg) const;
  bool exitHeld(std::size_t lineIndex, float alongToLine_m);
  platform::Vec3 steeringAim() const;
  void trackBusStandoff();
  float tractionLimit(const platform::WheelCollider& wheel) const;
  bool waitsAtLineOfMyJunction(const platform::GameObject& seen) const;
  static std::vector<Vehicle_TrafficHandler*>& shownList();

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

  std::vector<platform::ObjectHandle> plan_;  // plan_[0] is CurrentNode
  float plannedSpeed_kmh_ = 0;
  SlowFor slowFor_ = SlowFor::Nothing;
  float followLimit_mps_ = -1;  // from a vehicle the rays see beyond SensorLength; -1 none
  bool hardBrake_ = false;      // a vehicle within SensorLength
  int approachJunction_ = -1;
  float approachHeading_deg_ = 0;
  float lineDistance_m_ = 0;
  int inJunction_ = -1;
  int lastNodeJunction_ = -1;        // the junction of the node last reached
  platform::ObjectHandle lastNode_;  // the node last reached; none since the car was placed
  float lineWait_s_ = 0;             // seconds standing at the line of approachJunction_
  float exitWait_s_ = 0;             // seconds standing there for the way out to clear
  float busStandoff_s_ = 0;          // seconds counted standing off with the bus
  float standoffLapse_s_ = 0;        // seconds since the stand-off last held
  std::uint64_t serial_ = 0;
  float wheelbase_ = 0;  // m, front axle to back, read from the wheels on the first frame  // order
                         // of first showing: breaks ties between equal waits
};

// The spawn safety zone: a trigger on a child of the car, shown only during the safety period.
class AISafetyCollider : public platform::Component {
 public:
  platform::Ref<Vehicle_TrafficHandler> parent;
  void onTriggerEnter(platform::Collider& other) override;
};
