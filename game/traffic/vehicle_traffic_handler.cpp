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
// Slowing to the planned pace: a little above it is let run down by itself; beyond that the
// brakes take off the excess at kBrakeGain_per_s, no harder than kMaxGentleBrake_mps2.
constexpr float kBrakeAbove_kmh = 1;
constexpr float kBrakeGain_per_s = 4;
constexpr float kMaxGentleBrake_mps2 = 6.5f;
constexpr float kHoldBelow_kmh = 1;
// A car with its bumper this near its line, this slow, is waiting there.
constexpr float kWaitingAtLine_m = 4;
constexpr float kWaitingBelow_kmh = 5;
// Share of a back tyre's sliding grip the motor may use, so a wheel that slips recovers.
constexpr float kDriveGripShare = 0.7f;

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
  if (WC_FL && WC_BL) {
    wheelbase_ =
        std::abs(WC_FL->transform().localPosition().z - WC_BL->transform().localPosition().z);
  }
}

void Vehicle_TrafficHandler::restartNodeFromSpawnPoint() {
  if (platform::GameObject* spawn = UsedSpawnPoint.get()) {
    if (auto* point = spawn->getComponent<Traffic_SpawnPoint>()) CurrentNode = point->FirstNode;
  }
}

void Vehicle_TrafficHandler::update() {
  CheckRayCastForDetection();
  ReadTheRoad();
  Move();
  if (!CurrentNode) return;  // handed back by Move
  trackStanding();
  CheckForWayPoints();
  FlipRecovery();
  DistanceFromPlayer();
  if (gameObject().activeSelf()) GiveWayIfDeadlocked();
  if (gameObject().activeSelf()) trackBusStandoff();
}

bool Vehicle_TrafficHandler::castSensor(const platform::ObjectHandle& sensor) {
  platform::GameObject* origin = sensor.get();
  auto* physics = engine().module<platform::PhysicsWorld>();
  if (!origin || !physics) return false;
  const platform::Transform& t = origin->transform();
  // The rays reach further the faster the car goes, so a car ahead is seen while there is room
  // to slow for it gently; within SensorLength it is braked for hard, as before.
  const float reach = SensorLength + SenseAhead_s * std::max(0.0f, CurrentSpeed) / 3.6f;
  return physics->raycast(t.position(), t.forward(), Hit, reach);
}

void Vehicle_TrafficHandler::CheckRayCastForDetection() {
  const bool hit = castSensor(F_MidSensor) || castSensor(F_LeftSensor) || castSensor(F_RightSensor);
  waitingOn_ = {};
  waitingOnPlayer_ = false;
  followLimit_mps_ = -1;
  hardBrake_ = false;
  platform::GameObject* other = hit ? Hit.gameObject() : nullptr;
  const bool vehicle =
      (other && (other->compareTag("TrafficVehicle") || other->compareTag("PlayerFollow"))) &&
      !waitsAtLineOfMyJunction(*other);
  if (hit && Hit.distance > SensorLength) {
    // Seen early: no hard brake, only a plan to be a gap behind it at its pace by the time the
    // car gets there. Anything else this far off is no concern yet.
    if (vehicle) {
      waitingOn_ = other->handle();
      waitingOnPlayer_ = other->compareTag("PlayerFollow");
      Vec3 leadVelocity{0};
      if (platform::RigidBody* lead = Hit.rigidbody) leadVelocity = lead->velocity();
      const float leadSpeed = std::max(0.0f, glm::dot(leadVelocity, transform().forward()));
      const float room = std::max(0.0f, Hit.distance - FollowGap);
      followLimit_mps_ = std::sqrt(leadSpeed * leadSpeed + 2 * PlannedBrake * room);
    }
    AppliedDrag = 0;
    CurrentBrakeTorque = 0;
    CurrentTorque = MaxTorque;
    return;
  }
  if (!hit) {
    // The way is clear. The braking drag goes too: left on, a car that once braked for a
    // vehicle crawled under it until its rays next met a wall or a kerb.
    AppliedDrag = 0;
    CurrentBrakeTorque = 0;
    CurrentTorque = MaxTorque;
    return;
  }
  if (vehicle) {
    hardBrake_ = true;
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
  const float pace = std::min(static_cast<float>(MaxSpeed), plannedSpeed_kmh_);
  if (CurrentSpeed >= pace) {
    TorqueBySpeed_val = 0;
  } else if (CurrentSpeed > kPullAwayBelow_kmh) {
    TorqueBySpeed_val = 1;
  } else {
    TorqueBySpeed_val = kPullAwayBoost;
  }
  // A car well above its planned pace slows on all four wheels, never harder than the tyres
  // can take turning: locking the back wheels alone in a bend swung the tail out.
  // A car planning to stand (at a line) holds itself there.
  float gentleBrake = 0;
  const bool holding = pace < kHoldBelow_kmh;
  if (CurrentBrakeTorque == 0 && (holding || CurrentSpeed > pace + kBrakeAbove_kmh)) {
    const float decel =
        holding ? kMaxGentleBrake_mps2
                : std::min(kMaxGentleBrake_mps2, (CurrentSpeed - pace) / 3.6f * kBrakeGain_per_s);
    platform::RigidBody* body = body_.get();
    const float mass = body ? body->mass() : 1000.0f;
    const float radius = WC_BL ? WC_BL->radius : 0.3f;
    gentleBrake = mass * decel * radius / 4;
  }
  const float motor = static_cast<float>(TorqueBySpeed_val * CurrentTorque);
  for (platform::WheelCollider* wheel : {WC_BL.get(), WC_BR.get()}) {
    if (!wheel) continue;
    wheel->setMotorTorque(std::min(motor, tractionLimit(*wheel)));
    wheel->setBrakeTorque(std::max(static_cast<float>(CurrentBrakeTorque), gentleBrake));
  }
  for (platform::WheelCollider* wheel : {WC_FL.get(), WC_FR.get()}) {
    if (wheel) wheel->setBrakeTorque(gentleBrake);
  }
  if (platform::RigidBody* body = body_.get()) body->setDrag(AppliedDrag);

  if (CurrentNode) {
    relativeVector = transform().inverseTransformPoint(steeringAim());
  } else {
    DisableThisCar();
  }
  const float length = platform::math::magnitude(relativeVector);
  SteerInput = length > platform::math::kEpsilon
                   ? relativeVector.x / length * static_cast<float>(MaxSteerAngle)
                   : 0.0f;
  // Towards a node a few metres round a tight turn that rule steers too little (a quarter of
  // the way round a 8 m radius it asks for 17 degrees where the wheelbase needs 23), and the
  // car ran wide over the kerb. The angle that puts the car's path through the aim point, for
  // its wheelbase, is taken where it is the larger.
  if (length > platform::math::kEpsilon && wheelbase_ > 0) {
    const float sinAim = relativeVector.x / length;
    const float arc = glm::degrees(std::atan(2 * wheelbase_ * sinAim / length));
    if (std::abs(arc) > std::abs(SteerInput)) {
      SteerInput =
          std::clamp(arc, -static_cast<float>(MaxSteerAngle), static_cast<float>(MaxSteerAngle));
    }
  }
  for (platform::WheelCollider* wheel : {WC_FL.get(), WC_FR.get()}) {
    if (wheel) wheel->setSteerAngle(SteerInput);
  }
}

// A car turning through a junction sweeps its rays over the cars waiting at the junction's other
// lines, beside its curve rather than on it. Braking for one of them held both for good: the
// waiting car, once its light turned green, gave way to the car standing in the junction.
bool Vehicle_TrafficHandler::waitsAtLineOfMyJunction(const platform::GameObject& seen) const {
  if (inJunction_ < 0) return false;
  const auto* car = seen.getComponentInParent<Vehicle_TrafficHandler>();
  return car && car != this && car->approachJunction_ == inJunction_ &&
         car->lineDistance_m_ < kWaitingAtLine_m && car->CurrentSpeed < kWaitingBelow_kmh;
}

// The most drive torque a back wheel can put down while keeping most of its grip for turning.
// The pull-away boost asks for far more (5 x 800 N m against about 1700 the tyre holds): the
// wheels spun up to a reading of 90 km/h at a standstill, and a car pulling away into a junction
// turn on spinning back wheels lost its tail and slid off the asphalt.
float Vehicle_TrafficHandler::tractionLimit(const platform::WheelCollider& wheel) const {
  platform::WheelHit hit;
  // A wheel off the ground gets nothing: spun up in the air (a car put down a little above the
  // road), it lands spinning and never catches up with the ground.
  if (!wheel.getGroundHit(hit) || hit.force <= 0) return 0;
  // Past the curve's peak the tyre's pull falls towards its asymptote; torque above that spins
  // the wheel up for good, so the cap is taken from the lower of the two.
  const platform::WheelFrictionCurve& grip = wheel.forwardFriction;
  const float pull = std::min(grip.extremumValue, grip.asymptoteValue) * grip.stiffness;
  // The ground's own grip too: snow gives the tyres less.
  const float ground = hit.collider ? std::clamp(hit.collider->surfaceGrip, 0.0f, 1.0f) : 1.0f;
  return kDriveGripShare * pull * ground * hit.force * wheel.radius;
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
  lastNodeJunction_ = graphNode->junction;
  lastNode_ = CurrentNode;
  // The successor was drawn when the plan reached past this node; a plan the lane graph no
  // longer agrees with (links changed under it) is drawn afresh.
  if (plan_.size() > 1 && std::find(graphNode->NextNodes.begin(), graphNode->NextNodes.end(),
                                    plan_[1]) != graphNode->NextNodes.end()) {
    plan_.erase(plan_.begin());
    CurrentNode = plan_.front();
    return;
  }
  const int pick = random().range(0, static_cast<int>(graphNode->NextNodes.size()));
  CurrentNode = graphNode->NextNodes[static_cast<std::size_t>(pick)];
  resetPlan();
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
  if (!inRingOfWaitingCars()) return;
  // The car in front of the bus stays while another car of the ring can go; a ring that lies
  // wholly in front of the bus (a jam across the bus's own lane) would otherwise hold it for good.
  if (rightInFrontOfPlayer() && standingBraked_s_ < kGiveWayInFrontOfBusAfter_s) return;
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
  static std::uint64_t showings = 0;
  serial_ = ++showings;
  auto& shown = shownList();
  if (std::find(shown.begin(), shown.end(), this) == shown.end()) shown.push_back(this);
  busStandoff_s_ = standoffLapse_s_ = 0;
  lineWait_s_ = 0;
  exitWait_s_ = 0;
  approachJunction_ = inJunction_ = lastNodeJunction_ = -1;
  lastNode_ = {};
  waitingOn_ = {};
  waitingOnPlayer_ = false;
  standingBraked_s_ = 0;
  standingAt_ = transform().position();
  // A car hidden at creation and shown for the first time runs its first-frame set-up instead.
  if (starthappened) beginSafetyPeriod();
}

void Vehicle_TrafficHandler::onDisable() {
  cancelInvoke(kEndSafetyCall);
  auto& shown = shownList();
  shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
}

Vehicle_TrafficHandler::~Vehicle_TrafficHandler() {
  auto& shown = shownList();
  shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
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
