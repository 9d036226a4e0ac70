#pragma once
// VehicleTrafficOverTake: the driver of an overtaking car, a physics car placed in a level
// scene (not pooled) that follows the lane graph and, instead of braking for a vehicle ahead,
// pulls out to the left and keeps its speed. Every physics step, in this order:
//   sense  one ray from frontMiddleSensor along its forward axis, sensorLength long:
//          - an object on backOffLayer nearer than 6 m: back off (unless already reversing);
//          - a vehicle (placed_traffic::isVehicleHit): overtake (steer -8 degrees); nearer
//            than 3 m: back off instead (unless already reversing);
//          - anything else: stop overtaking; nothing at all: no change.
//   drive  back wheels: maxTorque while under maxSpeed and neither braking nor slowing down
//          (backwards while reversing, with the wheels straight); front wheels steer towards
//          currentNode.
//   node   nearer than nodeReached_m (5 m) to currentNode, or past it: a random successor.
//   flip   more than 3 s in all spent rolled between 60 and 300 degrees: set upright, 3 m up.
// A back-off: top speed 5 km/h and the motor reversed for 1 s, then forwards with a top speed
// of 30 km/h for good.
//
// Overtaking, the car pulls out at -8 degrees until it is overtakeOffset_m to the left of its
// lane, then holds that line (parallel to its own lane, one lane over). It keeps overtaking
// while its ray sees nothing, but only for passClear_s: a car that held -8 degrees until the
// ray next met something other than a vehicle would circle off the road on any open street.
// After that it steers back into its lane.
//
// A dead end of the lane graph (the map edge): the car halts there and, once its spawn point
// is clear of vehicles and the bus is at least homeAwayFromPlayer_m away, is put back on it; it
// waits as a ghost (placed_traffic::setGhost), so it holds nobody up meanwhile. Units: km/h, N m,
// degrees, metres, seconds.

#include <array>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class WheelCollider;
class RigidBody;
}  // namespace platform

class VehicleTrafficOverTake : public platform::Component {
 public:
  platform::ObjectHandle currentNode;     // carries a Traffic_Node; set in the scene
  platform::ObjectHandle usedSpawnPoint;  // carries a Traffic_SpawnPoint: home at a dead end
  platform::ObjectHandle player;          // the bus, kept away from when going home
  float maxSteerAngle = 35;
  // 0 and 1 the front wheels (steered), 2 and 3 the back wheels (driven); 2 gives the speed.
  std::array<platform::Ref<platform::WheelCollider>, 4> wheelColliders;
  float maxTorque = 800;
  float currentSpeed = 0;
  float maxSpeed = 50;
  bool isBraking = false;
  bool isSlowingDown = false;
  bool reversing = false;
  bool isOverTaking = false;
  float steerInput = 0;
  float sensorLength = 14;
  platform::ObjectHandle frontMiddleSensor;  // the ray's origin and direction (forward axis)
  int backOffLayer = 14;
  // A node this near counts as reached: 5 m as designed; the city's scene sets less, as 5 m
  // short of each node of a junction turn the car cuts the corner over the kerb.
  float nodeReached_m = kNodeReached_m;
  float overtakeOffset_m = 3.5f;  // one lane
  float passClear_s = 2.5f;
  float homeClearance_m = 8;
  float homeAwayFromPlayer_m = 150;  // out of sight: not put standing in front of the bus

  void start() override;
  void fixedUpdate() override;

  // Back wheels get `torque` (negated while reversing), front wheels `steer`.
  void rpcRemoteVehicleMove(float torque, float steer);

  // Read-outs for tests and diagnostics.
  float currentTorque() const { return currentTorque_; }
  float accumulatedTiltTime() const { return resetTime_; }
  int backOffsStarted() const { return backOffs_; }
  bool waitingAtDeadEnd() const { return atDeadEnd_; }
  // Sideways distance to the left of the line from the previous node to currentNode.
  float offsetLeftOfLane() const;

  // The algorithm's fixed numbers.
  static constexpr float kOvertakeSteer_deg = -8;
  static constexpr float kBackOffObstacle_m = 6;
  static constexpr float kBackOffVehicle_m = 3;
  static constexpr float kBackOffTime_s = 1;
  static constexpr float kBackOffMaxSpeed_kmh = 5;
  static constexpr float kAfterBackOffMaxSpeed_kmh = 30;
  static constexpr float kNodeReached_m = 5;

 private:
  void sense();
  void drive();
  void checkNode();
  void flipRecovery();
  void startBackOff();
  void takeNextNode();
  void waitAtDeadEnd();
  float steerTowardsNode() const;

  float currentTorque_ = 0;
  float resetTime_ = 0;
  float clearFor_s_ = 0;  // seconds the ray has seen nothing while overtaking
  int backOffs_ = 0;
  bool atDeadEnd_ = false;
  bool ghost_ = false;  // waiting to go home: see placed_traffic::setGhost
  platform::Vec3 previousNode_{0};
  platform::Ref<platform::RigidBody> body_;
};
