#pragma once
// WheelRotation (wheelRotation): the wheels of a vehicle that shuttles to and fro between the
// two waypoints of its path. It reads the PathFollower on its own object each frame, after the
// other updates: walking from waypoint 0 (the way out) the wheels roll forward, walking from
// waypoint 1 (the way back, reversing) they roll backward, at kRate_degps (the back left one a
// little slower, kRateBackLeft_degps, so the four never look locked together); at any later
// waypoint they stand still. While the player's bus ("PlayerFollow") is in the vehicle's
// trigger zone the vehicle waits: the follower pauses (not stops) and the wheels stop; when the
// bus has left it goes on. A bus with several colliders in the zone counts as there until the
// last of them has left.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Collider;
class PathFollower;
}  // namespace platform

class WheelRotation : public platform::Component {
 public:
  static constexpr float kRate_degps = 360;
  static constexpr float kRateBackLeft_degps = 350;

  platform::ObjectHandle FL, FR, BL, BR;

  // The waypoint index read this frame.
  int point() const { return point_; }
  // The wheels may roll (no bus in the zone).
  bool rolling() const { return wheelRotations_; }

  void start() override;
  void lateUpdate() override;
  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

 private:
  platform::Ref<platform::PathFollower> spline_;
  bool wheelRotations_ = true;
  int point_ = 0;
  int busCollidersInZone_ = 0;
};
