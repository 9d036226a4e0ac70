#pragma once
// WheelRotation: the wheels of a vehicle that follows a waypoint path (a PathFollower on the
// same object). After the other per-frame updates it records the follower's current waypoint
// index in point; while rolling and at index 0 or 1 it turns each wheel about its own x axis by
// frame time x rate (360 degrees a second for fl, fr and br, 350 for bl; negated at index 1).
// At other indexes the wheels stand still. The player's bus ("PlayerFollow") entering its
// trigger zone pauses the follower and the wheels; leaving it resumes both and logs "qwerty".

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Collider;
class PathFollower;
}  // namespace platform

class WheelRotation : public platform::Component {
 public:
  platform::ObjectHandle fl, fr, bl, br;

  void start() override;
  void lateUpdate() override;
  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

  int point() const { return point_; }
  bool rolling() const { return wheelRotations_; }

 private:
  platform::Ref<platform::PathFollower> spline_;
  bool wheelRotations_ = true;
  int point_ = 0;
};
