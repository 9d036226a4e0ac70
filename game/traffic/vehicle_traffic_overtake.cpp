#include "game/traffic/vehicle_traffic_overtake.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/traffic/placed_traffic.h"
#include "game/traffic/traffic_node.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

using platform::Vec3;

namespace {

constexpr float kTiltedAbove_deg = 60;
constexpr float kTiltedBelow_deg = 300;
constexpr float kTiltedTooLong_s = 3;
constexpr float kRightingLift_m = 3;
// A node whose cross line the car is past, within this much of it sideways, is passed: more
// than the overtaking line's offset.
constexpr float kNodePassed_m = 8;
constexpr float kNodeAbeam_m = 1;
// Once this far over, the car stops pulling out and holds the passing line.
constexpr float kPulledOutShare = 0.9f;
// Steering back to (or along) a lane line: aim this far ahead, in seconds of travel, at least
// kAimAheadMin_m.
constexpr float kAimAhead_s = 1.6f;
constexpr float kAimAheadMin_m = 10;
constexpr float kOnLaneLine_m = 0.6f;
// Looking about: vehicles this far off are not surveyed.
constexpr float kSurveyRadius_m = 90;
// A vehicle whose middle is within this much of a lane's line is in that lane (half a lane
// and most of a car's width: one straddling the line is in both).
constexpr float kInLaneShare = 0.75f;
constexpr float kBusHalfLength_m = 6;
constexpr float kCarHalfLength_m = 2.4f;
constexpr float kDropBackBrakeShare = 0.5f;
constexpr float kTightPullOut_m = 9;
constexpr float kTightPullOutBelow_kmh = 15;
constexpr float kTightPullOutSteer_deg = -25;
constexpr float kMovingAbove_mps = 2;
constexpr float kStandingBelow_kmh = 2;

Vec3 flat(Vec3 v) {
  v.y = 0;
  return v;
}

bool isVehicleRoot(const platform::GameObject& o) {
  return o.compareTag("AICar") || o.compareTag("PlayerFollow");
}

// The vehicle a collider belongs to: the nearest object up its chain tagged as a vehicle's
// root, or the object itself when none is (a stand-alone body tagged "TrafficVehicle").
const platform::GameObject* vehicleRootOf(const platform::GameObject* o) {
  for (const platform::GameObject* at = o; at;) {
    if (isVehicleRoot(*at)) return at;
    const platform::Transform* parent = at->transform().parent();
    at = parent ? &parent->gameObject() : nullptr;
  }
  return o;
}

}  // namespace

void VehicleTrafficOverTake::start() {
  placed_traffic::findPlayer(player);
  body_ = gameObject().getComponent<platform::RigidBody>();
  previousNode_ = transform().position();
}

void VehicleTrafficOverTake::fixedUpdate() {
  if (atDeadEnd_) {
    if (!ghost_) {
      placed_traffic::setGhost(gameObject(), true);
      ghost_ = true;
    }
    waitAtDeadEnd();
    return;
  }
  survey();
  sense();
  drive();
  checkNode();
  flipRecovery();
  watchStanding();
}

void VehicleTrafficOverTake::sense() {
  const float dt = time().fixedDeltaTime();
  retryIn_s_ = std::max(0.0f, retryIn_s_ - dt);
  if (isOverTaking) passing_s_ += dt;
  rayDistance_ = -1;
  platform::GameObject* sensor = frontMiddleSensor.get();
  auto* physics = engine().module<platform::PhysicsWorld>();
  if (!sensor || !physics) return;
  const platform::Transform& t = sensor->transform();
  platform::RaycastHit hit;
  if (!physics->raycast(t.position(), t.forward(), hit, sensorLength)) {
    if (isOverTaking) {
      clearFor_s_ += dt;
      if (clearFor_s_ >= passClear_s) isOverTaking = false;
    }
  } else {
    clearFor_s_ = 0;
    platform::GameObject* other = hit.gameObject();
    const float distance = glm::distance(hit.point, t.position());
    if (other && other->layer() == backOffLayer && distance < kBackOffObstacle_m && !reversing) {
      startBackOff();
    }
    if (placed_traffic::isVehicleHit(other)) {
      rayDistance_ = distance;
      if (distance < kBackOffVehicle_m && !reversing) {
        isOverTaking = false;
        startBackOff();
      } else if (!isOverTaking && !aborting_ && !reversing && mayPullOut(other, distance)) {
        startOvertake();
      }
    } else {
      isOverTaking = false;
    }
  }
  // Following a slower car farther off than the ray reaches: the lane survey sees it.
  if (!isOverTaking && !aborting_ && !reversing && rayDistance_ < 0) {
    const Ahead ahead = gapAhead();
    if (ahead.vehicle && ahead.gap < sensorLength * 2 && mayPullOut(ahead.vehicle, ahead.gap)) {
      startOvertake();
    }
  }
  if (isOverTaking && mustAbort()) {
    isOverTaking = false;
    aborting_ = true;
    ++aborts_;
    retryIn_s_ = retryAfter_s;
  }
  // Back in its lane (or standing mostly in it, behind what it gave up passing): a new
  // pull-out may come, after a pause.
  const float off = std::abs(offsetLeftOfLane());
  const bool standing = std::abs(currentSpeed) < kStandingBelow_kmh;
  if (!isOverTaking && (off < kOnLaneLine_m || (standing && off < laneWidth_m * 0.5f))) {
    if (outToPass_) retryIn_s_ = std::max(retryIn_s_, retryAfter_s * 0.5f);
    aborting_ = false;
    outToPass_ = false;
  }
}

void VehicleTrafficOverTake::startOvertake() {
  steerInput = kOvertakeSteer_deg;
  isOverTaking = true;
  passing_s_ = 0;
  clearFor_s_ = 0;
  ++overtakes_;
  outToPass_ = true;
}

void VehicleTrafficOverTake::startBackOff() {
  reversing = true;
  ++backOffs_;
  startSequence([](VehicleTrafficOverTake* self, float seconds) -> platform::Sequence {
    self->maxSpeed = kBackOffMaxSpeed_kmh;
    co_await platform::WaitSeconds{seconds};
    self->isSlowingDown = false;
    self->reversing = false;
    self->maxSpeed = kAfterBackOffMaxSpeed_kmh;
  }(this, kBackOffTime_s));
}

platform::Vec3 VehicleTrafficOverTake::laneDirection() const {
  platform::GameObject* node = currentNode.get();
  const Vec3 along = node ? flat(node->transform().position() - previousNode_) : Vec3(0);
  if (glm::length(along) > platform::math::kEpsilon) return glm::normalize(along);
  const Vec3 forward = flat(transform().forward());
  return glm::length(forward) > platform::math::kEpsilon ? glm::normalize(forward) : Vec3(0, 0, 1);
}

float VehicleTrafficOverTake::laneLeftOf(const Vec3& p) const {
  const Vec3 dir = laneDirection();
  const Vec3 right{dir.z, 0, -dir.x};
  return -glm::dot(flat(p - previousNode_), right);
}

float VehicleTrafficOverTake::offsetLeftOfLane() const {
  if (!currentNode.get()) return 0;
  return laneLeftOf(transform().position());
}

float VehicleTrafficOverTake::steerTowardsNode(float targetLeft) const {
  platform::GameObject* node = currentNode.get();
  if (!node) return 0;
  Vec3 target = node->transform().position();
  const float offset = offsetLeftOfLane();
  const Vec3 along = flat(target - previousNode_);
  const float length = glm::length(along);
  // Off its lane line (holding the passing line, or coming back from it) the car aims at a
  // point on the line it wants well ahead, not at the node: from a lane over, the node a few
  // metres on is a sharp turn that throws a fast car across its own lane and off the road.
  if ((targetLeft != 0 || std::abs(offset) > kOnLaneLine_m) && length > platform::math::kEpsilon) {
    const Vec3 dir = along / length;
    const Vec3 left = -Vec3{dir.z, 0, -dir.x};
    const float ahead = std::max(kAimAheadMin_m, std::abs(currentSpeed) / 3.6f * kAimAhead_s);
    const Vec3 onLine =
        previousNode_ + dir * glm::dot(flat(transform().position() - previousNode_), dir);
    target = onLine + dir * ahead + left * targetLeft;
    target.y = transform().position().y;
  }
  const Vec3 local = transform().inverseTransformPoint(target);
  const float l = glm::length(local);
  return l > platform::math::kEpsilon ? local.x / l * maxSteerAngle : 0.0f;
}

void VehicleTrafficOverTake::drive() {
  if (platform::WheelCollider* speedWheel = wheelColliders[2].get()) {
    currentSpeed = placed_traffic::wheelSpeedKmh(*speedWheel);
  }
  currentTorque_ = maxSpeed > currentSpeed && !isBraking && !isSlowingDown ? maxTorque : 0.0f;
  brakeTorque_ = 0;
  const float offset = offsetLeftOfLane();
  // Out in the passing lane and not (or no longer) overtaking: back into its lane only once
  // that is clear beside it and the car it passed is well behind; until then it holds its line.
  const bool out = offset > kOnLaneLine_m;
  const bool holdLine = isOverTaking || (outToPass_ && out && !ownLaneClearToMerge());
  // Holding the passing line; or, having given up a pass half pulled out, the line it has
  // (never farther out, where the vehicle it gave way to is).
  float targetLeft = holdLine ? overtakeOffset_m : 0.0f;
  if (holdLine && !isOverTaking && aborting_) targetLeft = std::min(offset, overtakeOffset_m);
  if (!reversing) {
    const Ahead ahead = gapAhead();
    holdBack(rayDistance_ >= 0 && !isOverTaking ? std::min(ahead.gap, rayDistance_) : ahead.gap,
             ahead.closing);
    // Given up passing a moving car still beside it: drop back behind it.
    if (aborting_ && holdLine && besideMoving()) {
      currentTorque_ = 0;
      brakeTorque_ = std::max(brakeTorque_, maxBrakeTorque * kDropBackBrakeShare);
    }
  }
  if (reversing) {
    // Backing up with the wheels turned towards the node would swing the tail the other way,
    // across the lane and over the kerb: a back-off goes straight back.
    steerInput = 0;
  } else if (isOverTaking && offset < overtakeOffset_m * kPulledOutShare) {
    // From a standstill close behind, -8 degrees would run it into the other's corner.
    const bool tight = rayDistance_ >= 0 && rayDistance_ < kTightPullOut_m &&
                       currentSpeed < kTightPullOutBelow_kmh;
    steerInput = tight ? kTightPullOutSteer_deg : kOvertakeSteer_deg;
  } else {
    steerInput = steerTowardsNode(targetLeft);
  }
  rpcRemoteVehicleMove(currentTorque_, steerInput);
  for (auto& wheel : wheelColliders) {
    if (platform::WheelCollider* w = wheel.get()) w->setBrakeTorque(brakeTorque_);
  }
}

void VehicleTrafficOverTake::holdBack(float gap, float closing) {
  const float v = std::max(0.0f, currentSpeed / 3.6f);
  const float wanted = followGapMin_m + v * followGap_s;
  if (gap >= wanted * 1.6f) return;
  if (closing > 0 || gap < wanted) currentTorque_ = 0;
  if (gap < wanted && (closing > 0 || gap < wanted * 0.5f)) {
    const float share = std::clamp((wanted - gap) / wanted + closing / 5.0f, 0.2f, 1.0f);
    brakeTorque_ = v > 0.3f ? maxBrakeTorque * share : 0.0f;
  }
}

void VehicleTrafficOverTake::rpcRemoteVehicleMove(float torque, float steer) {
  const float motor = reversing ? -torque : torque;
  for (int i : {2, 3}) {
    if (platform::WheelCollider* wheel = wheelColliders[static_cast<std::size_t>(i)].get()) {
      wheel->setMotorTorque(motor);
    }
  }
  for (int i : {0, 1}) {
    if (platform::WheelCollider* wheel = wheelColliders[static_cast<std::size_t>(i)].get()) {
      wheel->setSteerAngle(steer);
    }
  }
}

void VehicleTrafficOverTake::checkNode() {
  platform::GameObject* node = currentNode.get();
  if (!node || isBraking) return;
  const Vec3 at = node->transform().position();
  const bool reached = glm::distance(transform().position(), at) < nodeReached_m;
  // Past the node's cross line, near enough to be on this road: a car one lane over, or one
  // that ran wide on a turn, would otherwise turn back for it.
  bool passed = false;
  const Vec3 along = flat(at - previousNode_);
  if (glm::length(along) > platform::math::kEpsilon) {
    const Vec3 dir = glm::normalize(along);
    const Vec3 off = flat(transform().position() - at);
    passed = glm::dot(off, dir) > -kNodeAbeam_m &&
             std::abs(glm::dot(off, Vec3(dir.z, 0, -dir.x))) < kNodePassed_m;
  }
  if (reached || passed) takeNextNode();
}

void VehicleTrafficOverTake::takeNextNode() {
  platform::GameObject* node = currentNode.get();
  auto* graphNode = node ? node->getComponent<Traffic_Node>() : nullptr;
  std::vector<platform::GameObject*> ways;
  if (graphNode) {
    for (const platform::ObjectHandle& next : graphNode->NextNodes) {
      if (platform::GameObject* n = next.get()) ways.push_back(n);
    }
  }
  if (ways.empty()) {
    atDeadEnd_ = true;
    return;
  }
  previousNode_ = node->transform().position();
  currentNode =
      ways[static_cast<std::size_t>(random().range(0, static_cast<int>(ways.size())))]->handle();
}

void VehicleTrafficOverTake::waitAtDeadEnd() {
  rpcRemoteVehicleMove(0, 0);
  for (auto& wheel : wheelColliders) {
    if (platform::WheelCollider* w = wheel.get()) w->setBrakeTorque(maxTorque * 4);
  }
  if (!placed_traffic::mayGoHome(gameObject(), usedSpawnPoint, player, homeAwayFromPlayer_m,
                                 homeClearance_m)) {
    return;
  }
  const Vec3 at = usedSpawnPoint.get()->transform().position();
  currentNode = placed_traffic::moveHome(gameObject(), usedSpawnPoint);
  placed_traffic::setGhost(gameObject(), false);
  ghost_ = false;
  previousNode_ = at;
  for (auto& wheel : wheelColliders) {
    if (platform::WheelCollider* w = wheel.get()) w->setBrakeTorque(0);
  }
  isOverTaking = false;
  aborting_ = false;
  outToPass_ = false;
  standing_s_ = 0;
  ++wentHome_;
  atDeadEnd_ = !currentNode;
}

void VehicleTrafficOverTake::flipRecovery() {
  const float roll = transform().eulerAngles().z;
  if (!(roll > kTiltedAbove_deg && roll < kTiltedBelow_deg)) return;
  resetTime_ += time().fixedDeltaTime();
  if (resetTime_ <= kTiltedTooLong_s) return;
  const float yaw = transform().eulerAngles().y;
  Vec3 position = transform().position();
  position.y += kRightingLift_m;
  transform().setPositionAndRotation(position, platform::math::euler(0, yaw, 0));
  resetTime_ = 0;
}

bool VehicleTrafficOverTake::inPassingLane(const Neighbour& n) const {
  return std::abs(n.left - overtakeOffset_m) < laneWidth_m * kInLaneShare;
}

bool VehicleTrafficOverTake::inOwnLane(const Neighbour& n) const {
  return std::abs(n.left) < laneWidth_m * kInLaneShare;
}

void VehicleTrafficOverTake::survey() {
  const float dt = time().fixedDeltaTime();
  const Vec3 me = transform().position();
  const Vec3 dir = laneDirection();
  if (body_) mySpeedAlong_ = glm::dot(flat(body_->velocity()), dir);
  std::vector<std::pair<platform::GameObject*, Vec3>> seen;
  neighbours_.clear();
  const platform::Scene& scene = gameObject().scene();
  // Vehicles by their roots: pooled and placed ones carry "AICar" on the root (a ghost is
  // untagged) with a sensed "TrafficVehicle" child, the bus "PlayerFollow"; a stand-alone body
  // tagged "TrafficVehicle" counts as well.
  for (const char* tag : {"AICar", "PlayerFollow", "TrafficVehicle"}) {
    const bool sensedTag = std::string_view(tag) == "TrafficVehicle";
    for (platform::GameObject* root : scene.objectsTagged(tag)) {
      if (!root || root == &gameObject() || !root->activeInHierarchy()) continue;
      if (sensedTag && root->transform().parent()) continue;
      const Vec3 at = root->transform().position();
      const Vec3 off = flat(at - me);
      if (glm::dot(off, off) > kSurveyRadius_m * kSurveyRadius_m) continue;
      Vec3 velocity{0};
      bool speedKnown = false;
      auto* body = root->getComponent<platform::RigidBody>();
      if (body && !body->isKinematic()) {
        velocity = body->velocity();
        speedKnown = true;
      } else if (dt > 0) {
        // Moved by its path or its transform: its speed from where it was a step ago.
        for (const auto& [who, was] : lastSeen_) {
          if (who != root) continue;
          velocity = (at - was) / dt;
          speedKnown = true;
        }
      }
      seen.emplace_back(root, at);
      Neighbour n;
      n.root = root;
      n.along = glm::dot(off, dir);
      n.left = laneLeftOf(at);
      n.speedAlong = glm::dot(flat(velocity), dir);
      n.speedKnown = speedKnown;
      if (auto* shell = root->getComponent<platform::BoxCollider>()) {
        n.halfLength = shell->size().z / 2;
      } else {
        n.halfLength = root->compareTag("PlayerFollow") ? kBusHalfLength_m : kCarHalfLength_m;
      }
      neighbours_.push_back(n);
    }
  }
  lastSeen_ = std::move(seen);
}

float VehicleTrafficOverTake::myHalfLength() const {
  auto* shell = gameObject().getComponent<platform::BoxCollider>();
  return shell ? shell->size().z / 2 : kCarHalfLength_m;
}

bool VehicleTrafficOverTake::straightRoadAhead(float metres) const {
  platform::GameObject* node = currentNode.get();
  if (!node) return false;
  const Vec3 dir = laneDirection();
  const float within = std::cos(glm::radians(straightWithin_deg));
  // The way from node to node (from the car itself, one lane over, the first node is at an
  // angle on any straight).
  Vec3 from = node->transform().position();
  float walked = glm::length(flat(from - transform().position()));
  while (node && walked < metres) {
    auto* graphNode = node->getComponent<Traffic_Node>();
    if (!graphNode) return false;
    // A junction's curve or its waiting line: no pulling out across a junction.
    if (graphNode->junction >= 0 || graphNode->stopLine) return false;
    const Vec3 at = node->transform().position();
    const Vec3 step = flat(at - from);
    const float length = glm::length(step);
    if (length > 1 && glm::dot(step / length, dir) < within) return false;
    walked += length;
    from = at;
    if (graphNode->NextNodes.size() > 1) return false;
    // A dead end is the map edge: the car waits there out of everyone's way.
    node = graphNode->NextNodes.empty() ? nullptr : graphNode->NextNodes.front().get();
  }
  return true;
}

bool VehicleTrafficOverTake::mayPullOut(const platform::GameObject* ahead, float distance) const {
  if (retryIn_s_ > 0 || isBraking) return false;
  const platform::GameObject* aheadRoot = vehicleRootOf(ahead);
  // Only past something slower: a car keeping pace is followed, not raced.
  const float v = std::max(0.0f, currentSpeed / 3.6f);
  for (const Neighbour& n : neighbours_) {
    if (n.root == aheadRoot && n.speedAlong > maxSpeed / 3.6f * 0.85f) return false;
  }
  if (!straightRoadAhead(std::max(straightAhead_m, distance + pullOutAheadGap_m + v * 3))) {
    return false;
  }
  const float mine = myHalfLength();
  for (const Neighbour& n : neighbours_) {
    if (!inPassingLane(n)) continue;
    if (!n.speedKnown) return false;  // first seen this step: how fast it comes is not known
    const float tail = n.along + n.halfLength;  // its front, from the car's middle
    const float nose = n.along - n.halfLength;  // its back
    // Behind: clear of the car's tail, more for one coming up faster.
    const float gaining = std::max(0.0f, n.speedAlong - mySpeedAlong_);
    if (tail < -mine && tail > -mine - pullOutRearGap_m - gaining * closingLookBehind_s) {
      return false;
    }
    // Beside.
    if (tail >= -mine && nose <= mine) return false;
    // Ahead: clear past the vehicle to pass, more for one slower or coming the other way.
    const float closing = std::max(0.0f, mySpeedAlong_ - n.speedAlong);
    if (nose > mine && nose < mine + distance + pullOutAheadGap_m + closing * oncomingLookAhead_s) {
      return false;
    }
  }
  return true;
}

bool VehicleTrafficOverTake::mustAbort() const {
  if (passing_s_ > maxPass_s) return true;
  const float offset = offsetLeftOfLane();
  const bool pullingOut = offset < overtakeOffset_m * kPulledOutShare;
  const float mine = myHalfLength();
  const float v = std::max(0.0f, currentSpeed / 3.6f);
  // Still beside or behind the car it passes, with a junction or a bend coming: back in line.
  if (!straightRoadAhead(followGapMin_m + v * 2)) return true;
  for (const Neighbour& n : neighbours_) {
    if (!inPassingLane(n)) continue;
    const float front = n.along + n.halfLength, back = n.along - n.halfLength;
    if (pullingOut && front >= -mine && back <= mine) return true;  // beside: do not push it
    // Still pulling out with one coming up fast behind: it would be cut off.
    const float gaining = n.speedAlong - mySpeedAlong_;
    if (pullingOut && front < -mine && gaining > kMovingAbove_mps &&
        front > -mine - gaining * closingLookBehind_s * 0.5f) {
      return true;
    }
    const float closing = mySpeedAlong_ - n.speedAlong;
    // Coming the other way, or slower ahead and near: no room to finish.
    if (back > mine && closing > 0 &&
        back - mine < followGapMin_m + closing * oncomingLookAhead_s &&
        (n.speedAlong < 0 || closing > kMovingAbove_mps)) {
      return true;
    }
  }
  return false;
}

bool VehicleTrafficOverTake::ownLaneClearToMerge() const {
  const float mine = myHalfLength();
  for (const Neighbour& n : neighbours_) {
    if (!inOwnLane(n)) continue;
    const float front = n.along + n.halfLength, back = n.along - n.halfLength;
    const float gaining = std::max(0.0f, n.speedAlong - mySpeedAlong_);
    const bool behindTooNear = front < -mine && front > -mine - mergeGapBehind_m - gaining * 1.5f;
    const bool beside = front >= -mine && back <= mine;
    // Coming in just behind a slower car would mean braking hard in its lane: it passes that
    // one too. Giving a pass up, it drops in behind whatever is ahead.
    const float closing = std::max(0.0f, mySpeedAlong_ - n.speedAlong);
    const bool aheadTooNear =
        !aborting_ && back > mine && back < mine + followGapMin_m + closing * oncomingLookAhead_s;
    if (behindTooNear || beside || aheadTooNear) return false;
  }
  return true;
}

bool VehicleTrafficOverTake::besideMoving() const {
  const float mine = myHalfLength();
  for (const Neighbour& n : neighbours_) {
    if (!inOwnLane(n) || n.speedAlong < kMovingAbove_mps) continue;
    if (n.along + n.halfLength >= -mine && n.along - n.halfLength <= mine) return true;
  }
  return false;
}

VehicleTrafficOverTake::Ahead VehicleTrafficOverTake::gapAhead() const {
  const float offset = offsetLeftOfLane();
  const float mine = myHalfLength();
  Ahead out;
  // Overtaking, the lane it heads for; otherwise the one it is in.
  const float lane = isOverTaking ? overtakeOffset_m : offset;
  for (const Neighbour& n : neighbours_) {
    if (std::abs(n.left - lane) > laneWidth_m * 0.5f) continue;
    const float back = n.along - n.halfLength;
    if (back <= mine || back - mine > sensorLength * 2) continue;
    if (back - mine < out.gap) {
      out.gap = back - mine;
      out.closing = mySpeedAlong_ - n.speedAlong;
      out.vehicle = n.root;
    }
  }
  return out;
}

void VehicleTrafficOverTake::watchStanding() {
  if (atDeadEnd_) return;
  const bool standing = std::abs(currentSpeed) < kStandingBelow_kmh && !reversing;
  standing_s_ = standing ? standing_s_ + time().fixedDeltaTime() : 0;
  if (standing_s_ < yieldToBus_s) return;
  bool busNear = false;
  if (const platform::GameObject* bus = player.get()) {
    busNear = glm::length(flat(bus->transform().position() - transform().position())) <
              yieldToBusWithin_m;
  }
  // Holding the bus (or held by it), or stuck for good: it goes home and out of everyone's way.
  if (busNear || standing_s_ >= standingGiveUp_s) {
    standing_s_ = 0;
    isOverTaking = false;
    atDeadEnd_ = true;
  }
}
