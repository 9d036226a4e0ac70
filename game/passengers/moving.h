#pragma once
// moving: a scene figure that walks two paths in turn. On its first frame it locks its turning to
// yaw; 3 s later its PathFollower starts on the path the scene gave it; 5 s after that it drops
// the lock, switches to newpath (walking first from where it stands to the new path's start) and
// walks again.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class PathFollower;
}

class Moving : public platform::Component {
 public:
  platform::ObjectHandle newpath;  // root of the second path (children in order)

  static constexpr double kFirstWalkDelay_s = 3.0;
  static constexpr double kSecondWalkDelay_s = 5.0;  // after the first walk starts
  static constexpr const char* kFirstWalkCall = "FirstWalk";
  static constexpr const char* kSecondWalkCall = "SecondWalk";

  void start() override;

 private:
  void firstWalk();
  void secondWalk();
  platform::Ref<platform::PathFollower> follower_;
};
