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
// Overtaking, the car pulls out at -8 degrees (-25 from a standstill close behind, where -8
// would run it into the other's corner) until it is overtakeOffset_m to the left of its lane,
// then holds that line (parallel to its own lane, one lane over). It keeps overtaking while its
// ray sees nothing, but only for passClear_s: a car that held -8 degrees until the ray next met
// something other than a vehicle would circle off the road on any open street. After that it
// steers back into its lane.
//
// Looking beside and behind. A car that swung out on the ray alone pushed whoever drove in the
// passing lane off the asphalt, so each step it also surveys the vehicles about it (the pooled
// and placed traffic and the bus), each placed in the frame of its own lane: how far ahead, how
// far left of the lane line, how fast along it.
//   pull out  past a vehicle slower than itself (seen by the ray, or by the survey when it
//             follows one farther off), on a straight with no junction for straightAhead_m
//             (more at speed), with the passing lane clear from pullOutRearGap_m behind its
//             tail (more for a faster car coming up: what that car gains in
//             closingLookBehind_s), beside it, and to pullOutAheadGap_m past the vehicle ahead
//             (more for one slower or coming the other way). Otherwise it follows: no torque,
//             then the brakes, to keep a gap behind it; it never drives into a car.
//   abort     while pulling out or passing: a vehicle coming the other way or slower in the
//             passing lane ahead, one beside it or coming up fast behind while it is still
//             pulling out, a junction or bend within reach, or maxPass_s gone by. It stops
//             overtaking, holds its line (no farther out) and drops back behind the car it was
//             passing, then tries again after retryAfter_s.
//   merge     back into its lane only when its lane beside it is clear and the car it passed
//             is mergeGapBehind_m behind its tail (more if that car is faster), and no slower
//             car is just ahead there; until then it holds the passing line and brakes for
//             anything ahead of it.
// It yields to the bus as pooled cars do: standing yieldToBus_s with the bus within
// yieldToBusWithin_m, or standing standingGiveUp_s anywhere, it goes home as from a dead end.

#include <array>
#include <utility>
#include <vector>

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
  float maxBrakeTorque = 2150;
  // Looking beside and behind (see the header comment).
  float laneWidth_m = 3.5f;
  float straightAhead_m = 70;
  float straightWithin_deg = 10;
  float pullOutRearGap_m = 10;
  float closingLookBehind_s = 4;
  float pullOutAheadGap_m = 30;
  float oncomingLookAhead_s = 3;
  float mergeGapBehind_m = 4;
  float followGapMin_m = 5;
  float followGap_s = 1;
  float retryAfter_s = 3;
  float maxPass_s = 14;
  float yieldToBus_s = 6;
  float yieldToBusWithin_m = 25;
  float standingGiveUp_s = 40;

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
  int overtakesStarted() const { return overtakes_; }
  int overtakesAborted() const { return aborts_; }
  bool droppingBack() const { return aborting_; }
  float currentBrakeTorque() const { return brakeTorque_; }
  int timesGoneHome() const { return wentHome_; }

  // A vehicle about the car, in the frame of the car's lane (previous node to currentNode).
  struct Neighbour {
    platform::GameObject* root = nullptr;
    float along = 0;          // its middle ahead of the car's middle, metres
    float left = 0;           // its middle left of the car's lane line, metres
    float speedAlong = 0;     // m/s along the lane (negative: coming the other way)
    float halfLength = 0;     // metres
    bool speedKnown = false;  // a body's own, or seen a step before
  };
  const std::vector<Neighbour>& neighbours() const { return neighbours_; }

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
  void survey();
  bool mayPullOut(const platform::GameObject* ahead, float distance) const;
  bool mustAbort() const;
  bool ownLaneClearToMerge() const;
  bool besideMoving() const;
  float myHalfLength() const;
  bool straightRoadAhead(float metres) const;
  // The nearest vehicle ahead in the lane the car is in now: the bumper-to-bumper gap and how
  // fast the car closes on it (m/s); a large gap and no vehicle when there is none.
  struct Ahead {
    float gap = 1000;
    float closing = 0;
    platform::GameObject* vehicle = nullptr;
  };
  Ahead gapAhead() const;
  void startOvertake();
  void holdBack(float gap, float closing);
  void watchStanding();
  float laneLeftOf(const platform::Vec3& p) const;
  platform::Vec3 laneDirection() const;
  bool inPassingLane(const Neighbour& n) const;
  bool inOwnLane(const Neighbour& n) const;
  void drive();
  void checkNode();
  void flipRecovery();
  void startBackOff();
  void takeNextNode();
  void waitAtDeadEnd();
  float steerTowardsNode(float targetLeft) const;

  float currentTorque_ = 0;
  float resetTime_ = 0;
  float clearFor_s_ = 0;  // seconds the ray has seen nothing while overtaking
  int backOffs_ = 0;
  int overtakes_ = 0;
  int aborts_ = 0;
  int wentHome_ = 0;
  bool aborting_ = false;  // stopped overtaking and dropping back behind the car it passed
  float passing_s_ = 0;    // seconds since it pulled out
  float retryIn_s_ = 0;    // no new pull-out until this runs out
  float standing_s_ = 0;
  float brakeTorque_ = 0;
  float rayDistance_ = -1;  // the ray's vehicle this step, or -1
  float mySpeedAlong_ = 0;
  bool outToPass_ = false;  // pulled out and not yet back on its lane line
  std::vector<Neighbour> neighbours_;
  std::vector<std::pair<platform::GameObject*, platform::Vec3>> lastSeen_;  // for speeds
  bool atDeadEnd_ = false;
  bool ghost_ = false;  // waiting to go home: see placed_traffic::setGhost
  platform::Vec3 previousNode_{0};
  platform::Ref<platform::RigidBody> body_;
};
