#include "game/traffic/vehicle_traffic_handler.h"

#include <algorithm>
#include <cmath>

#include "game/play/game_play.h"
#include "game/traffic/traffic_node.h"
#include "game/traffic/traffic_pool.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

using platform::Vec3;

namespace {

// Driving tuning that belongs to the behaviour rather than to a car model.
constexpr float kPullAwayBelow_kmh = 7;
constexpr int kPullAwayBoost = 5;
constexpr int kVehicleBrakeFactor = 5;
constexpr float kVehicleAheadDrag = 0.5f;
constexpr float kNodeReached_m = 1;
constexpr float kNodePassed_m = 6;  // the lane graph's node spacing
constexpr float kNodeAbeam_m = 1;   // ahead of the car by less than this: beside it
constexpr float kTiltedAbove_deg = 60;
constexpr float kTiltedBelow_deg = 300;
constexpr float kTiltedTooLong_s = 3;
constexpr float kRightingDrop_m = 0.5f;
constexpr int kHandBackMargin_m = 20;
constexpr float kFirstFrameEngineVolume = 1.0f;
constexpr float kEnginePitch = 1.6f;
constexpr float kDrivingEngineVolume = 0.3f;
constexpr double kSafetyPeriod_s = 0.3;
constexpr const char* kEndSafetyCall = "EndSpawnSafety";
constexpr float kStandingWithin_m = 1.5f;
// Every other car of a ring must have stood braked this long too: a ring that a car has only
// just closed may open again by itself.
constexpr float kRingStandingFor_s = 1;
constexpr int kLongestRing = 64;
// "Right in front of the bus": in its lane, past its nose and close enough ahead for the player
// to watch. A car wedged beside the bus is not in front of it.
constexpr float kInFrontOfPlayerFrom_m = 4;
constexpr float kInFrontOfPlayer_m = 40;
constexpr float kPlayerLaneHalfWidth_m = 2.5f;

}  // namespace

void Vehicle_TrafficHandler::start() {
  if (GamePlay* play = GamePlay::instance) {
    if (SimpleCarController* bus = play->_currentCar.get()) Player = bus->gameObject().handle();
  }
  body_ = gameObject().getComponent<platform::RigidBody>();
  starthappened = true;
  restartNodeFromSpawnPoint();
  engineSound_ = gameObject().getComponentInChildren<platform::AudioSource>(true);
  if (auto* sound = engineSound_.get()) {
    sound->setVolume(kFirstFrameEngineVolume);
    sound->setPitch(kEnginePitch);
  }
  TorqueBySpeed_val = 1;
  CurrentBrakeTorque = 0;
  CurrentTorque = MaxTorque;
}

void Vehicle_TrafficHandler::restartNodeFromSpawnPoint() {
  if (platform::GameObject* spawn = UsedSpawnPoint.get()) {
    if (auto* point = spawn->getComponent<Traffic_SpawnPoint>()) CurrentNode = point->FirstNode;
  }
}

void Vehicle_TrafficHandler::update() {
  CheckRayCastForDetection();
  Move();
  if (!CurrentNode) return;  // handed back by Move
  trackStanding();
  CheckForWayPoints();
  FlipRecovery();
  DistanceFromPlayer();
  if (gameObject().activeSelf()) GiveWayIfDeadlocked();
}

bool Vehicle_TrafficHandler::castSensor(const platform::ObjectHandle& sensor) {
  platform::GameObject* origin = sensor.get();
  auto* physics = engine().module<platform::PhysicsWorld>();
  if (!origin || !physics) return false;
  const platform::Transform& t = origin->transform();
  return physics->raycast(t.position(), t.forward(), Hit, SensorLength);
}

void Vehicle_TrafficHandler::CheckRayCastForDetection() {
  const bool hit = castSensor(F_MidSensor) || castSensor(F_LeftSensor) || castSensor(F_RightSensor);
  waitingOn_ = {};
  waitingOnPlayer_ = false;
  if (!hit) {
    // The drag is left as it was: a car that braked for a vehicle drives off still dragged.
    CurrentBrakeTorque = 0;
    CurrentTorque = MaxTorque;
    return;
  }
  platform::GameObject* other = Hit.gameObject();
  const bool vehicle =
      other && (other->compareTag("TrafficVehicle") || other->compareTag("PlayerFollow"));
  if (vehicle) {
    waitingOn_ = other->handle();
    waitingOnPlayer_ = other->compareTag("PlayerFollow");
    AppliedDrag = kVehicleAheadDrag;
    CurrentBrakeTorque = kVehicleBrakeFactor * MaxBrakeTorque;
    CurrentTorque = 0;
  } else if (other && other->compareTag("SignalEnemy")) {
    AppliedDrag = 0;
  } else {
    AppliedDrag = 0;
    CurrentBrakeTorque = 0;
    CurrentTorque = MaxTorque;
  }
}

void Vehicle_TrafficHandler::Move() {
  if (platform::WheelCollider* wheel = WC_BL.get()) {
    CurrentSpeed = wheel->radius * 2 * platform::math::kPi * wheel->rpm() * 60 / 1000;
  }
  if (CurrentSpeed >= static_cast<float>(MaxSpeed)) {
    TorqueBySpeed_val = 0;
  } else if (CurrentSpeed > kPullAwayBelow_kmh) {
    TorqueBySpeed_val = 1;
  } else {
    TorqueBySpeed_val = kPullAwayBoost;
  }
  const float motor = static_cast<float>(TorqueBySpeed_val * CurrentTorque);
  for (platform::WheelCollider* wheel : {WC_BL.get(), WC_BR.get()}) {
    if (!wheel) continue;
    wheel->setMotorTorque(motor);
    wheel->setBrakeTorque(static_cast<float>(CurrentBrakeTorque));
  }
  if (platform::RigidBody* body = body_.get()) body->setDrag(AppliedDrag);

  if (platform::GameObject* node = CurrentNode.get()) {
    relativeVector = transform().inverseTransformPoint(node->transform().position());
  } else {
    DisableThisCar();
  }
  const float length = platform::math::magnitude(relativeVector);
  SteerInput = length > platform::math::kEpsilon
                   ? relativeVector.x / length * static_cast<float>(MaxSteerAngle)
                   : 0.0f;
  for (platform::WheelCollider* wheel : {WC_FL.get(), WC_FR.get()}) {
    if (wheel) wheel->setSteerAngle(SteerInput);
  }
}

void Vehicle_TrafficHandler::CheckForWayPoints() {
  platform::GameObject* node = CurrentNode.get();
  if (!node) return;
  const Vec3 local = transform().inverseTransformPoint(node->transform().position());
  const bool reached = platform::math::distance(transform().position(),
                                                node->transform().position()) < kNodeReached_m;
  // A car that runs wide of a node on a junction turn would otherwise turn back and circle it
  // (over the kerb, or off the end of a lane at the map edge): a node beside or behind the car,
  // nearer than the lane graph's node spacing, counts as reached.
  const bool passed =
      local.z < kNodeAbeam_m && glm::length(Vec3(local.x, 0, local.z)) < kNodePassed_m;
  if (!reached && !passed) return;
  auto* graphNode = node->getComponent<Traffic_Node>();
  if (!graphNode || graphNode->NextNodes.empty()) {
    DisableThisCar();
    return;
  }
  const int pick = random().range(0, static_cast<int>(graphNode->NextNodes.size()));
  CurrentNode = graphNode->NextNodes[static_cast<std::size_t>(pick)];
}

Vehicle_TrafficHandler* Vehicle_TrafficHandler::waitingOn() const {
  platform::GameObject* other = waitingOn_.get();
  if (!other || waitingOnPlayer_ || !other->activeInHierarchy()) return nullptr;
  auto* car = other->getComponentInParent<Vehicle_TrafficHandler>();
  return car && car != this && car->gameObject().activeInHierarchy() ? car : nullptr;
}

void Vehicle_TrafficHandler::trackStanding() {
  const bool braking = CurrentBrakeTorque > 0 && waitingOn_;
  // Standing is staying near one spot, not a low speed: a car of a ring that the bus shoves
  // creeps along under the shove without ever getting anywhere.
  const Vec3 at = transform().position();
  const bool standing = glm::distance(at, standingAt_) < kStandingWithin_m;
  if (!standing) standingAt_ = at;
  standingBraked_s_ = braking && standing ? standingBraked_s_ + time().deltaTime() : 0;
}

// Walks from car to car along what each one brakes for; true when the walk comes back here with
// every car on the way standing braked. A walk that reaches the bus, a car that is moving or
// braking for nothing, or a ring this car only queues behind, is no reason to give way.
bool Vehicle_TrafficHandler::inRingOfWaitingCars() const {
  const Vehicle_TrafficHandler* at = this;
  for (int i = 0; i < kLongestRing; ++i) {
    if (at->waitingOnPlayer_) return false;
    const Vehicle_TrafficHandler* next = at->waitingOn();
    if (!next) return false;
    if (next == this) return true;
    if (next->standingBraked_s_ < kRingStandingFor_s) return false;
    at = next;
  }
  return false;
}

bool Vehicle_TrafficHandler::rightInFrontOfPlayer() const {
  platform::GameObject* player = Player.get();
  if (!player) return false;
  const Vec3 local = player->transform().inverseTransformPoint(transform().position());
  return local.z > kInFrontOfPlayerFrom_m && local.z < kInFrontOfPlayer_m &&
         std::abs(local.x) < kPlayerLaneHalfWidth_m;
}

void Vehicle_TrafficHandler::GiveWayIfDeadlocked() {
  if (standingBraked_s_ < kGiveWayAfter_s || safetyPeriod_) return;
  if (!inRingOfWaitingCars() || rightInFrontOfPlayer()) return;
  standingBraked_s_ = 0;
  DisableThisCar();
}

void Vehicle_TrafficHandler::FlipRecovery() {
  const float roll = transform().eulerAngles().z;
  if (!(roll > kTiltedAbove_deg && roll < kTiltedBelow_deg)) return;
  // Not cleared when the car rights itself: separate tilts add up.
  resetTime += time().deltaTime();
  if (resetTime <= kTiltedTooLong_s) return;
  const float yaw = transform().eulerAngles().y;
  Vec3 position = transform().position();
  position.y -= kRightingDrop_m;
  transform().setPositionAndRotation(position, platform::math::euler(0, yaw, 0));
  resetTime = 0;
}

void Vehicle_TrafficHandler::DistanceFromPlayer() {
  if (platform::GameObject* player = Player.get()) {
    distance = platform::math::distance(player->transform().position(), transform().position());
    if (TrafficPool* pool = TrafficPool::Instance) {
      if (distance >= static_cast<float>(pool->MaximumDistanceAtStart + kHandBackMargin_m)) {
        DisableThisCar();
      }
    }
  }
  if (auto* sound = engineSound_.get()) sound->setVolume(kDrivingEngineVolume);
}

void Vehicle_TrafficHandler::DisableThisCar() {
  const bool wasShown = gameObject().activeSelf();
  gameObject().setActive(false);
  TrafficPool* pool = TrafficPool::Instance;
  if (!wasShown || !pool) return;
  // Only the pool's own car at that index is queued, and only once: a car handed back twice in
  // one frame (a dead end and the distance check), or a one-shot car that is no pool member,
  // would otherwise put an index in the queue that names a shown car or a stranger.
  if (IndexInPool < 0 || IndexInPool >= static_cast<int>(pool->CarsInPool.size())) return;
  if (pool->CarsInPool[static_cast<std::size_t>(IndexInPool)].get() != &gameObject()) return;
  auto& queue = pool->AvailableCars;
  if (std::find(queue.begin(), queue.end(), IndexInPool) != queue.end()) return;
  queue.push_back(IndexInPool);
}

void Vehicle_TrafficHandler::onEnable() {
  waitingOn_ = {};
  waitingOnPlayer_ = false;
  standingBraked_s_ = 0;
  standingAt_ = transform().position();
  // A car hidden at creation and shown for the first time runs its first-frame set-up instead.
  if (starthappened) beginSafetyPeriod();
}

void Vehicle_TrafficHandler::onDisable() {
  cancelInvoke(kEndSafetyCall);
}

void Vehicle_TrafficHandler::setSolid(bool solid) {
  platform::GameObject* safety = SafetyCollider ? &SafetyCollider->gameObject() : nullptr;
  for (auto* collider : gameObject().getComponentsInChildren<platform::Collider>(true)) {
    if (safety && &collider->gameObject() == safety) continue;
    collider->setEnabled(solid);
  }
  for (platform::WheelCollider* wheel : {WC_FL.get(), WC_FR.get(), WC_BL.get(), WC_BR.get()}) {
    if (wheel) wheel->setEnabled(solid);
  }
  if (platform::RigidBody* body = body_.get()) body->setIsKinematic(!solid);
}

void Vehicle_TrafficHandler::beginSafetyPeriod() {
  restartNodeFromSpawnPoint();
  setSolid(false);
  if (AISafetyCollider* safety = SafetyCollider.get()) safety->gameObject().setActive(true);
  safetyPeriod_ = true;
  invoke(kEndSafetyCall, kSafetyPeriod_s, [this] { endSafetyPeriod(); });
}

void Vehicle_TrafficHandler::endSafetyPeriod() {
  setSolid(true);
  if (AISafetyCollider* safety = SafetyCollider.get()) safety->gameObject().setActive(false);
  safetyPeriod_ = false;
  TorqueBySpeed_val = 1;
  CurrentBrakeTorque = 0;
  CurrentTorque = MaxTorque;
}

void AISafetyCollider::onTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().compareTag("TrafficVehicle")) return;
  if (Vehicle_TrafficHandler* car = parent.get()) car->DisableThisCar();
}
