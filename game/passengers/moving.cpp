/*
 * Chains two walks of one PathFollower through delayed calls: start() keeps the follower and
 * schedules firstWalk(), which in turn schedules secondWalk().
 */
#include "game/passengers/moving.h"

#include "game/passengers/my_passenger_system.h"
#include "platform/core/game_object.h"
#include "platform/physics/path_follower.h"

void Moving::start() {
  follower_ = gameObject().getComponent<platform::PathFollower>();
  if (auto* f = follower_.get()) f->rotationLock = platform::PathFollower::RotationLock::Y;
  invoke(kFirstWalkCall, kFirstWalkDelay_s, [this] { firstWalk(); });
}

void Moving::firstWalk() {
  if (auto* f = follower_.get()) f->startMove();
  // Scheduled even when no follower was found; secondWalk() then returns at its own check.
  invoke(kSecondWalkCall, kSecondWalkDelay_s, [this] { secondWalk(); });
}

void Moving::secondWalk() {
  auto* f = follower_.get();
  if (!f) return;
  f->rotationLock = platform::PathFollower::RotationLock::None;
  f->setPath(passengerPathWaypoints(newpath.get()));
  f->moveToPath = true;
  f->startMove();
}
