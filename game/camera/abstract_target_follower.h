#pragma once
// Base of the follow camera rigs: finds the player's vehicle (the object tagged "PlayerFollow")
// on the first frame and runs the rig's follow step at the moment the scene asks for:
//   FixedUpdate   every physics step, with the fixed step time
//   LateUpdate    every frame after the other updates, with half the frame time
//   ManualUpdate  only when ManualUpdate() is called, with the frame time

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/rigid_body.h"

class AbstractTargetFollower : public platform::Component {
 public:
  enum class UpdateType : int { FixedUpdate = 0, LateUpdate = 1, ManualUpdate = 2 };

  platform::ObjectHandle m_Target;
  bool m_AutoTargetPlayer = true;  // kept for scene data; the search does not test it
  UpdateType m_UpdateType = UpdateType::FixedUpdate;
  platform::Ref<platform::RigidBody> targetRigidbody;

  void start() override;
  void fixedUpdate() override;
  void lateUpdate() override;

  void ManualUpdate();
  // Makes the object tagged "PlayerFollow" the target, if there is one.
  void FindAndTargetPlayer();
  void SetTarget(platform::GameObject* target);
  // Follows target and its rigid body (its own or its parent's), as the first frame does for
  // the player's vehicle; the level's set-up points the orbit rig at the chosen bus this way.
  void targetObject(platform::GameObject& target);

  // The time given to the last follow step (seconds; 0 before the first), for diagnostics.
  float lastFollowTime() const { return lastFollowTime_; }

 protected:
  // One follow step of deltaTime seconds.
  virtual void FollowTarget(float deltaTime) = 0;

 private:
  void runFollow(float deltaTime);
  float lastFollowTime_ = 0;
};
