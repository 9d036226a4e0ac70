#include "game/traffic/vehicle_traffic_overtake.h"

#include <algorithm>
#include <cmath>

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

Vec3 flat(Vec3 v) {
  v.y = 0;
  return v;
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
  sense();
  drive();
  checkNode();
  flipRecovery();
}

void VehicleTrafficOverTake::sense() {
  platform::GameObject* sensor = frontMiddleSensor.get();
  auto* physics = engine().module<platform::PhysicsWorld>();
  if (!sensor || !physics) return;
  const platform::Transform& t = sensor->transform();
  platform::RaycastHit hit;
  if (!physics->raycast(t.position(), t.forward(), hit, sensorLength)) {
    if (isOverTaking) {
      clearFor_s_ += time().fixedDeltaTime();
      if (clearFor_s_ >= passClear_s) isOverTaking = false;
    }
    return;
  }
  clearFor_s_ = 0;
  platform::GameObject* other = hit.gameObject();
  const float distance = glm::distance(hit.point, t.position());
  if (other && other->layer() == backOffLayer && distance < kBackOffObstacle_m && !reversing) {
    startBackOff();
  }
  if (placed_traffic::isVehicleHit(other)) {
    steerInput = kOvertakeSteer_deg;
    isOverTaking = true;
    if (distance < kBackOffVehicle_m && !reversing) {
      isOverTaking = false;
      startBackOff();
    }
  } else {
    isOverTaking = false;
  }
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

float VehicleTrafficOverTake::offsetLeftOfLane() const {
  platform::GameObject* node = currentNode.get();
  if (!node) return 0;
  const Vec3 along = flat(node->transform().position() - previousNode_);
  const float length = glm::length(along);
  if (length < platform::math::kEpsilon) return 0;
  const Vec3 dir = along / length;
  const Vec3 right{dir.z, 0, -dir.x};
  return -glm::dot(flat(transform().position() - previousNode_), right);
}

float VehicleTrafficOverTake::steerTowardsNode() const {
  platform::GameObject* node = currentNode.get();
  if (!node) return 0;
  Vec3 target = node->transform().position();
  const float offset = offsetLeftOfLane();
  const Vec3 along = flat(target - previousNode_);
  const float length = glm::length(along);
  // Off its lane line (holding the passing line, or coming back from it) the car aims at a
  // point on the line it wants well ahead, not at the node: from a lane over, the node a few
  // metres on is a sharp turn that throws a fast car across its own lane and off the road.
  if ((isOverTaking || std::abs(offset) > kOnLaneLine_m) && length > platform::math::kEpsilon) {
    const Vec3 dir = along / length;
    const Vec3 left = -Vec3{dir.z, 0, -dir.x};
    const float ahead = std::max(kAimAheadMin_m, std::abs(currentSpeed) / 3.6f * kAimAhead_s);
    const Vec3 onLine =
        previousNode_ + dir * glm::dot(flat(transform().position() - previousNode_), dir);
    target = onLine + dir * ahead + (isOverTaking ? left * overtakeOffset_m : Vec3(0));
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
  if (reversing) {
    // Backing up with the wheels turned towards the node would swing the tail the other way,
    // across the lane and over the kerb: a back-off goes straight back.
    steerInput = 0;
  } else if (!isOverTaking) {
    steerInput = steerTowardsNode();
  } else if (offsetLeftOfLane() >= overtakeOffset_m * kPulledOutShare) {
    steerInput = steerTowardsNode();
  } else {
    steerInput = kOvertakeSteer_deg;
  }
  rpcRemoteVehicleMove(currentTorque_, steerInput);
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
