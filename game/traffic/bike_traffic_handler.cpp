/*
 * Drives a motorbike along the lane graph with wheel torque and steering, slowing or stopping for
 * vehicles its three rays meet. Each physics step senses, drives and checks the node, then looks
 * for two ways of being stuck. The rays and nodes start timed sequences that later clear the flags
 * drive() and checkNode() read, so isBraking and isSlowingDown are the link between the steps and
 * the timers. A dead end, a knocked-round bike and a long hold all set atDeadEnd_, which replaces
 * the normal step until the bike is back at its spawn point.
 */
#include "game/traffic/bike_traffic_handler.h"

#include <cmath>
#include "game/traffic/placed_traffic.h"
#include "game/traffic/traffic_node.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

using platform::Vec3;

void BikeTrafficHandler::start() {
  placed_traffic::findPlayer(player);
  currentNode = placed_traffic::firstNodeOf(usedSpawnPoint);
}

// Sensing comes first because drive() reads the flags it sets. When a later step sets atDeadEnd_,
// waiting begins with the next physics step; the ghost state is then applied once, not on every
// step.
void BikeTrafficHandler::fixedUpdate() {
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
  turnRoundIfKnockedRound();
  giveWayIfHeldTooLong();
}

// Counts the time spent slowed or braked within kHeldWithin_m of one spot. Moving further,
// reaching a stop node or seeing the bus starts the count again from the present position.
void BikeTrafficHandler::giveWayIfHeldTooLong() {
  const Vec3 at = transform().position();
  const bool held = (isSlowingDown || isBraking) && !atStopNode_ && !sawPlayer_;
  if (!held || glm::distance(at, heldAt_) > kHeldWithin_m) {
    heldAt_ = at;
    held_s_ = 0;
    return;
  }
  held_s_ += time().fixedDeltaTime();
  if (held_s_ < kGiveWayAfter_s) return;
  held_s_ = 0;
  atDeadEnd_ = true;  // goes home as from a dead end
}

// Compares headings on the ground plane, so slopes and height differences do not count. A node
// straight behind gives 180 degrees, above the limit of 100, and must stay so for 3 seconds
// without a break.
void BikeTrafficHandler::turnRoundIfKnockedRound() {
  platform::GameObject* node = currentNode.get();
  if (!node) return;
  Vec3 to = node->transform().position() - transform().position();
  to.y = 0;
  Vec3 forward = transform().forward();
  forward.y = 0;
  // A node just behind is one the bike has stopped past (at a stop node, behind a car): no
  // sign of being knocked round.
  if (atStopNode_ || glm::length(to) < kNodePassed_m ||
      glm::length(forward) < platform::math::kEpsilon) {
    turnedAround_s_ = 0;
    return;
  }
  // The clamp matters because rounding can push the dot product of two unit vectors just past 1,
  // where acos gives NaN.
  const float off = glm::degrees(
      std::acos(glm::clamp(glm::dot(glm::normalize(to), glm::normalize(forward)), -1.0f, 1.0f)));
  turnedAround_s_ = off > kTurnedAroundAbove_deg ? turnedAround_s_ + time().fixedDeltaTime() : 0;
  if (turnedAround_s_ < kTurnedAroundFor_s) return;
  turnedAround_s_ = 0;
  atDeadEnd_ = true;  // goes home as from a dead end
}

void BikeTrafficHandler::sense() {
  brakeDistance_ = kBrakeDistance_m;
  // Cleared before the rays, since each of them can only add a sighting.
  sawPlayer_ = false;
  senseRay(frontMiddleSensor);
  senseRay(frontLeftSensor);
  senseRay(frontRightSensor);
}

void BikeTrafficHandler::senseRay(const platform::ObjectHandle& sensor) {
  platform::GameObject* origin = sensor.get();
  auto* physics = engine().module<platform::PhysicsWorld>();
  if (!origin || !physics) return;
  const platform::Transform& t = origin->transform();
  platform::RaycastHit hit;
  if (!physics->raycast(t.position(), t.forward(), hit, sensorLength)) return;
  if (!placed_traffic::isVehicleHit(hit.gameObject())) return;
  isSlowingDown = true;
  sawPlayer_ |= placed_traffic::isPlayerHit(hit.gameObject());
  startSlowDown(kSlowDownTime_s);
  // With the distance at 5 m, a vehicle 7 m away only slows the bike and one at 4 m also stops it.
  // Setting isBraking here keeps the other rays and later steps from starting a second stop
  // meanwhile.
  if (glm::distance(hit.point, t.position()) < brakeDistance_ && !isBraking) {
    isBraking = true;
    startStop(kVehicleStopTime_s, false);
  }
}

void BikeTrafficHandler::startSlowDown(float seconds) {
  // Each sighting starts the slow-down afresh, so the throttle comes back one full second after
  // the last one (an older slow-down ending first would hand it back while a car is near).
  if (slowDown_) stopSequence(slowDown_);
  // The values are passed as arguments, not captured: the coroutine keeps copies of its
  // parameters, while captures would vanish with the temporary lambda at its first wait.
  slowDown_ = startSequence([](BikeTrafficHandler* self, float wait) -> platform::Sequence {
    self->maxSpeed = kSlowMaxSpeed_kmh;
    co_await platform::WaitSeconds{wait};
    self->isSlowingDown = false;
    self->maxSpeed = kAfterSlowMaxSpeed_kmh;
  }(this, seconds));
}

// Callers set isBraking beforehand, which is what keeps stops from overlapping.
void BikeTrafficHandler::startStop(float seconds, bool takeNewNode) {
  ++stops_;
  startSequence([](BikeTrafficHandler* self, float wait, bool newNode) -> platform::Sequence {
    self->currentBrakeTorque_ = self->maxTorque;
    self->rpcRemoteStopVehicle(self->currentBrakeTorque_, true);
    co_await platform::WaitSeconds{wait};
    // The next node is taken in the same resumption that clears isBraking. Were the old one still
    // current afterwards, checkNode() would find the stop node reached and stop there again.
    if (newNode) self->takeNextNode();
    self->isBraking = false;
    self->atStopNode_ = false;
    self->currentBrakeTorque_ = 0;
    self->rpcRemoteStopVehicle(0, false);
  }(this, seconds, takeNewNode));
}

void BikeTrafficHandler::rpcRemoteVehicleMove(float torque, float steer) {
  for (int i : {2, 3}) {
    if (auto* wheel = wheelColliders[static_cast<std::size_t>(i)].get()) {
      wheel->setMotorTorque(torque);
    }
  }
  for (int i : {0, 1}) {
    if (auto* wheel = wheelColliders[static_cast<std::size_t>(i)].get()) {
      wheel->setSteerAngle(steer);
    }
  }
}

void BikeTrafficHandler::rpcRemoteStopVehicle(float brakeTorque, bool backLight) {
  for (auto& wheel : wheelColliders) {
    if (auto* w = wheel.get()) w->setBrakeTorque(brakeTorque);
  }
  for (const platform::ObjectHandle& light : backLights) {
    if (platform::GameObject* l = light.get()) l->setActive(backLight);
  }
}

void BikeTrafficHandler::drive() {
  if (auto* speedWheel = wheelColliders[2].get()) {
    currentSpeed = placed_traffic::wheelSpeedKmh(*speedWheel);
  }
  currentTorque_ = maxSpeed > currentSpeed && !isBraking && !isSlowingDown ? maxTorque : 0.0f;
  float steer = 0;
  if (platform::GameObject* node = currentNode.get()) {
    const Vec3 local = transform().inverseTransformPoint(node->transform().position());
    const float length = glm::length(local);
    // Steering follows the sideways share of the direction: a node 3 m right and 4 m ahead gives 3
    // / 5 * 35 = 21 degrees. One straight behind gives about 0, so steering alone does not turn
    // the bike round.
    if (length > platform::math::kEpsilon) steer = local.x / length * maxSteerAngle;
  }
  rpcRemoteVehicleMove(currentTorque_, steer);
}

void BikeTrafficHandler::checkNode() {
  platform::GameObject* node = currentNode.get();
  if (!node || isBraking) return;
  const Vec3 local = transform().inverseTransformPoint(node->transform().position());
  const bool reached =
      glm::distance(transform().position(), node->transform().position()) < nodeReached_m;
  // Catches a node the bike ran wide of: at 4 m to the side and 3 m behind it is exactly 5 m away,
  // not under the default reach, but within the 6 m allowed here.
  const bool passed = local.z < 1 && glm::length(Vec3(local.x, 0, local.z)) < kNodePassed_m;
  if (!reached && !passed) return;
  auto* graphNode = node->getComponent<Traffic_Node>();
  if (graphNode && graphNode->Stop) {
    isBraking = true;
    atStopNode_ = true;
    startStop(kStopNodeTime_s, true);
    return;
  }
  takeNextNode();
}

// Picks at random among the successors that still exist. With none left, currentNode stays as it
// was and the bike is at a dead end.
void BikeTrafficHandler::takeNextNode() {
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
  currentNode =
      ways[static_cast<std::size_t>(random().range(0, static_cast<int>(ways.size())))]->handle();
}

// Brakes afresh on each step, because a stop sequence still running may release the wheels when it
// ends.
void BikeTrafficHandler::waitAtDeadEnd() {
  rpcRemoteVehicleMove(0, 0);
  rpcRemoteStopVehicle(maxTorque, true);
  if (!placed_traffic::mayGoHome(gameObject(), usedSpawnPoint, player, homeAwayFromPlayer_m,
                                 homeClearance_m)) {
    return;
  }
  const Vec3 at = usedSpawnPoint.get()->transform().position();
  currentNode = placed_traffic::moveHome(gameObject(), usedSpawnPoint);
  placed_traffic::setGhost(gameObject(), false);
  ghost_ = false;
  rpcRemoteStopVehicle(0, false);
  heldAt_ = at;
  // A spawn point that yields no node leaves the bike waiting, and the next step makes it a ghost
  // again.
  atDeadEnd_ = !currentNode;
}
