/*
 * Runs traffic that moves along waypoint paths, tied together by GlobalValues::current, the bus's
 * progress. AI2 markers write it, TrafficSystem spawns vehicles ahead of it, and AIMovement
 * removes those that get too far from it. Vehicles stop and go by pausing and resuming their
 * PathFollower from trigger events, with named delayed calls so that a later event can cancel a
 * pending one. A flag kept beside each follower's state stops the wheels spinning during a pause.
 */
#include "game/traffic/path_traffic.h"

#include <string>

#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/traffic/placed_traffic.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/path_follower.h"

namespace {

constexpr float kSpinBase_deg = 50;
constexpr float kSpinRate_degps = 360;
constexpr const char* kRestartCall = "Restart";
constexpr const char* kTurnBackCall = "TurnBack";
constexpr const char* kDriveOnCall = "DriveOn";

}  // namespace

void AI2::onTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().compareTag("PlayerFollow")) return;
  // The value is stored as it is, not as a maximum, so entering an earlier marker lowers the
  // progress.
  GlobalValues::current = value;
  platform::log::info("player" + std::to_string(value));
}

void TrafficSystem::start() {
  // The endless highway's key, written here as well so a scene with path traffic never
  // leaves it unset.
  if (!hasPref(pref::kChunkInfo)) setPref(pref::kChunkInfo, 0);
  invoke("Spawn1", 1, [this] { runRoutine(0); });
  invoke("Spawn2", 4, [this] { runRoutine(1); });
  invoke("Spawn3", 6, [this] { runRoutine(2); });
}

// Makes one spawn attempt and schedules its own next run, so each routine is a chain of single
// delayed calls.
void TrafficSystem::runRoutine(int routine) {
  static const Routine routines[3] = {
      {"Spawn1", 1, 18, 34}, {"Spawn2", 4, 18, 24}, {"Spawn3", 6, 12, 19}};
  const Routine& r = routines[routine];
  if (GlobalValues::current != 0) {
    if (routine == 0) spawn(vehicles, test);
    if (routine == 1) spawn(vehicles2, path1);
    if (routine == 2) spawn(vehicles, test2);
  }
  // The upper bound of range is exclusive, hence the + 1: the first routine draws from 18 up to
  // and including 34. This stays outside the progress check, or the chain would end before the bus
  // reached its first marker.
  const int again = random().range(r.againMin_s, r.againMax_s + 1);
  invoke(r.name, again, [this, routine] { runRoutine(routine); });
}

void TrafficSystem::spawn(const std::vector<platform::Template>& from,
                          const std::vector<platform::Vec3>& path) {
  if (from.empty()) return;
  // With progress 15 the vehicle starts at waypoint 35, so the path needs at least 36 points.
  // kSpawnAhead must stay below AIMovement's kAheadLimit, or new vehicles would be destroyed at
  // their first check.
  const int start = GlobalValues::current + kSpawnAhead;
  if (start < 0 || start >= static_cast<int>(path.size())) return;
  if (!placed_traffic::spotClear(scene(), path[static_cast<std::size_t>(start)],
                                 spawnClearance_m)) {
    return;
  }
  // The remainder keeps the index valid for short lists: with four templates a draw of 5 picks
  // number 1. Templates after the sixth are not picked.
  const int pick = random().range(0, kTemplatesUsed) % static_cast<int>(from.size());
  platform::GameObject* parentObject = parent.get();
  platform::GameObject* vehicle = scene().instantiate(
      from[static_cast<std::size_t>(pick)], platform::Vec3(0), platform::Quat(1, 0, 0, 0),
      parentObject ? &parentObject->transform() : nullptr);
  if (!vehicle) return;
  if (auto* follower = vehicle->getComponent<platform::PathFollower>()) {
    // The path and the start index are set before the move starts, since the vehicle was created
    // at the origin and relies on its follower to bring it to the road.
    follower->setPath(path);
    follower->setStartIndex(start);
    follower->startMove();
  }
  spawned_.push_back(vehicle->handle());
}

std::vector<platform::GameObject*> TrafficSystem::spawned() const {
  std::vector<platform::GameObject*> out;
  for (const platform::ObjectHandle& h : spawned_) {
    // A handle can still resolve while its object is waiting to be destroyed, so both cases are
    // filtered out.
    if (platform::GameObject* o = h.get(); o && !o->destroyPending()) out.push_back(o);
  }
  return out;
}

// Shared by the stay and exit handlers, so whatever pauses a vehicle also sets it going again when
// it leaves.
bool blocksPathVehicle(const platform::GameObject& other) {
  return other.compareTag("PlayerFollow") || other.compareTag("BusStation") ||
         other.compareTag("b1") || other.compareTag("TrafficVehicle");
}

void spinPathWheels(const std::array<platform::ObjectHandle, 4>& wheels, float frameTime_s) {
  // The base is added on every call: at 60 frames a second a wheel turns 50 + 360 / 60 = 56
  // degrees a frame.
  const float degrees = kSpinBase_deg + kSpinRate_degps * frameTime_s;
  for (const platform::ObjectHandle& w : wheels) {
    if (platform::GameObject* wheel = w.get()) wheel->transform().rotate({degrees, 0, 0});
  }
}

void AIMovement::start() {
  currentCar = gameObject().getComponent<platform::PathFollower>();
  invokeRepeating("CheckWindow", 5, 3, [this] { checkWindow(); });
}

void AIMovement::checkWindow() {
  const int current = GlobalValues::current;
  platform::PathFollower* follower = currentCar.get();
  if (current == 0 || !follower) return;
  const int at = follower->currentIndex();
  // Both limits are inclusive: with progress 40, waypoints 30 to 70 are kept and 29 or 71 is
  // removed.
  if (at > current + kAheadLimit || at < current - kBehindLimit) scene().destroy(&gameObject());
}

void AIMovement::lateUpdate() {
  if (tyremovement_) spinPathWheels(tyres, time().deltaTime());
}

void AIMovement::onTriggerStay(platform::Collider& other) {
  if (!blocksPathVehicle(other.gameObject())) return;
  // Repeats while anything blocking is in the zone, so if one of two blockers leaves, the other
  // cancels the restart that the exit scheduled.
  cancelInvoke(kRestartCall);
  if (platform::PathFollower* follower = currentCar.get()) follower->pause();
  tyremovement_ = false;
}

void AIMovement::onTriggerExit(platform::Collider& other) {
  if (!blocksPathVehicle(other.gameObject())) return;
  // A car that drove on out of the way lets the vehicle go at once, like a queue moving up; the
  // long wait is for the bus, a stop or a pause zone.
  const double after =
      other.gameObject().compareTag("TrafficVehicle") ? kTrafficRestartAfter_s : kRestartAfter_s;
  invoke(kRestartCall, after, [this] {
    if (platform::PathFollower* follower = currentCar.get()) follower->resume();
    tyremovement_ = true;
  });
}

void KingAI::start() {
  follower_ = gameObject().getComponent<platform::PathFollower>();
  platform::PathFollower* follower = follower_.get();
  if (!follower) return;
  // A vehicle placed in the scene has no spawner to start it, so it starts its own follower.
  follower->startMove();
  if (!constraint) follower->rotationLock = platform::PathFollower::RotationLock::Y;
}

void KingAI::lateUpdate() {
  if (!move_) spinPathWheels(wheels, time().deltaTime());
}

void KingAI::onTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().compareTag("PlayerFollow")) return;
  check_ = true;
  move_ = true;
  if (platform::PathFollower* follower = follower_.get()) follower->pause();
  // Runs only if the bus stays, as its exit cancels this call. Reversing comes before resuming, so
  // the vehicle does not move on towards the bus.
  invoke(kTurnBackCall, kTurnBackAfter_s, [this] {
    if (platform::PathFollower* follower = follower_.get()) {
      follower->reverse();
      follower->resume();
    }
    // The follower is already running again, so the bus's later exit must not schedule another
    // resume.
    check_ = false;
  });
}

void KingAI::onTriggerExit(platform::Collider& other) {
  move_ = false;
  // check_ is still set only while the turn back has not yet happened.
  if (!other.gameObject().compareTag("PlayerFollow") || !check_) return;
  cancelInvoke(kTurnBackCall);
  invoke(kDriveOnCall, kDriveOnAfter_s, [this] {
    if (platform::PathFollower* follower = follower_.get()) follower->resume();
  });
}
