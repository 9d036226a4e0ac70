/*
 * Chooses what a camera rig follows and calls its FollowTarget from the one callback that
 * m_UpdateType selects. All three callbacks test the type and go through runFollow, so a rig steps
 * in just one of them and the time it was given is recorded.
 */
#include "game/camera/abstract_target_follower.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace {
constexpr const char* kPlayerTag = "PlayerFollow";
}  // namespace

void AbstractTargetFollower::start() {
  platform::GameObject* player = engine().activeScene().findWithTag(kPlayerTag);
  // The persistent scene is searched only when the active one has no such object, so a vehicle in
  // the active scene wins.
  if (!player) player = engine().persistentScene().findWithTag(kPlayerTag);
  if (player) targetObject(*player);
}

void AbstractTargetFollower::targetObject(platform::GameObject& target) {
  SetTarget(&target);
  auto* body = target.getComponent<platform::RigidBody>();
  // The collider or marker object may sit below the body. If neither search finds one,
  // targetRigidbody becomes null.
  if (!body) body = target.getComponentInParent<platform::RigidBody>();
  targetRigidbody = body;
}

void AbstractTargetFollower::FindAndTargetPlayer() {
  platform::GameObject* player = engine().activeScene().findWithTag(kPlayerTag);
  if (!player) player = engine().persistentScene().findWithTag(kPlayerTag);
  if (player) SetTarget(player);
}

void AbstractTargetFollower::SetTarget(platform::GameObject* target) {
  // A null target clears the handle.
  m_Target = target ? target->handle() : platform::ObjectHandle();
}

void AbstractTargetFollower::runFollow(float deltaTime) {
  lastFollowTime_ = deltaTime;
  FollowTarget(deltaTime);
}

void AbstractTargetFollower::fixedUpdate() {
  if (m_UpdateType == UpdateType::FixedUpdate) runFollow(time().deltaTime());
}

void AbstractTargetFollower::lateUpdate() {
  // Half the frame time: the rig was tuned against this rate, and its blend factors assume it.
  if (m_UpdateType == UpdateType::LateUpdate) runFollow(0.5f * time().deltaTime());
}

void AbstractTargetFollower::ManualUpdate() {
  if (m_UpdateType == UpdateType::ManualUpdate) runFollow(time().deltaTime());
}
