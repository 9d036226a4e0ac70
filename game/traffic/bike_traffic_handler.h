#pragma once
// BikeTrafficHandler: the rider of a motorbike, a physics vehicle on four wheel colliders
// placed in a level scene (not pooled) that rides the lane graph from its spawn point. Every
// physics step, in this order:
//   sense  brakeDistance = 5; three rays (middle, left, right), each sensorLength long along
//          its sensor's forward axis. Every ray that hits a vehicle (placed_traffic::
//          isVehicleHit) starts a 1 s slow-down (no throttle, top speed 5 km/h, then 30 km/h;
//          a new one replaces the one running, so it lasts 1 s from the last sighting);
//          one nearer than brakeDistance, with no stop running, also starts a 1 s stop.
//   drive  back wheels: maxTorque while under maxSpeed and neither braking nor slowing down;
//          front wheels steer towards currentNode.
//   node   nearer than nodeReached_m (5 m) to currentNode and no stop running: at a Stop node a 5 s
//   stop that
//          then takes a random successor; otherwise a random successor at once.
// A stop brakes all four wheels with maxTorque and shows the brake lights (backLights) for
// its length. There is no flip recovery: the template keeps the bike from rolling over. A bike
// that a car has knocked round, so that its node lies more than kTurnedAroundAbove_deg off its
// heading, would stand for good facing the car that hit it (the car in view cuts the
// throttle), often knocked onto the kerb: after kTurnedAroundFor_s it goes home as from a
// dead end.
// A bike held kGiveWayAfter_s in one place by a vehicle other than the bus (a car that waits on
// it in turn, head to head) gives way: it goes home as from a dead end. Cars know nothing of
// bikes' right of way, so without this the two would wait on each other for good.
//
// A dead end of the lane graph (the map edge): the bike halts there and, once its spawn point
// is clear of vehicles and the bus is at least homeAwayFromPlayer_m away, is put back on it; it
// waits as a ghost (placed_traffic::setGhost), so it holds nobody up meanwhile. Units: km/h, N m,
// degrees, metres, seconds.

#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class WheelCollider;
}  // namespace platform

class BikeTrafficHandler : public platform::Component {
 public:
  platform::ObjectHandle currentNode;     // carries a Traffic_Node
  platform::ObjectHandle usedSpawnPoint;  // carries a Traffic_SpawnPoint; set in the scene
  platform::ObjectHandle player;          // the bus, kept away from when going home
  float maxSteerAngle = 35;
  // 0 and 1 steered, 2 and 3 driven; 2 gives the speed; all four brake.
  std::array<platform::Ref<platform::WheelCollider>, 4> wheelColliders;
  float maxTorque = 800;  // also the brake torque of a stop
  float currentSpeed = 0;
  float maxSpeed = 40;
  bool isBraking = false;
  bool isSlowingDown = false;
  std::vector<platform::ObjectHandle> backLights;
  float sensorLength = 10;
  platform::ObjectHandle frontMiddleSensor, frontLeftSensor, frontRightSensor;
  // A node this near counts as reached (5 m as designed; the city's scene sets less, see
  // placed_traffic_parts). A node beside or behind the bike within kNodePassed_m counts too,
  // so a bike that runs wide of one never turns back for it.
  float nodeReached_m = kNodeReached_m;
  float homeClearance_m = 8;
  float homeAwayFromPlayer_m = 150;  // out of sight: not put standing in front of the bus

  void start() override;
  void fixedUpdate() override;

  // Back wheels get `torque`, front wheels `steer`.
  void rpcRemoteVehicleMove(float torque, float steer);
  // All four wheels brake with `brakeTorque`; the brake lights are shown or hidden.
  void rpcRemoteStopVehicle(float brakeTorque, bool backLight);

  // Read-outs for tests and diagnostics.
  float currentTorque() const { return currentTorque_; }
  float currentBrakeTorque() const { return currentBrakeTorque_; }
  float brakeDistance() const { return brakeDistance_; }
  int stopsStarted() const { return stops_; }
  bool waitingAtDeadEnd() const { return atDeadEnd_; }

  // The algorithm's fixed numbers.
  static constexpr float kBrakeDistance_m = 5;
  static constexpr float kSlowDownTime_s = 1;
  static constexpr float kVehicleStopTime_s = 1;
  static constexpr float kStopNodeTime_s = 5;
  static constexpr float kSlowMaxSpeed_kmh = 5;
  static constexpr float kAfterSlowMaxSpeed_kmh = 30;
  static constexpr float kNodeReached_m = 5;
  static constexpr float kNodePassed_m = 6;
  static constexpr float kTurnedAroundAbove_deg = 100;
  static constexpr float kTurnedAroundFor_s = 3;
  static constexpr float kGiveWayAfter_s = 15;
  static constexpr float kHeldWithin_m = 1.5f;

 private:
  void sense();
  void senseRay(const platform::ObjectHandle& sensor);
  void drive();
  void checkNode();
  void startSlowDown(float seconds);
  void startStop(float seconds, bool takeNewNode);
  void takeNextNode();
  void waitAtDeadEnd();
  void turnRoundIfKnockedRound();
  void giveWayIfHeldTooLong();

  float currentTorque_ = 0;
  float currentBrakeTorque_ = 0;
  float brakeDistance_ = kBrakeDistance_m;
  int stops_ = 0;
  bool atDeadEnd_ = false;
  bool ghost_ = false;  // waiting to go home: see placed_traffic::setGhost
  platform::SequenceId slowDown_ = 0;
  float turnedAround_s_ = 0;
  bool atStopNode_ = false;
  bool sawPlayer_ = false;  // this step, one of the rays saw the bus
  float held_s_ = 0;
  platform::Vec3 heldAt_{0};
};
