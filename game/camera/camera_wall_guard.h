#pragma once
// Keeps a rig's camera out of walls: each frame, after the rig has moved, a sphere is swept from
// the rig's pivot towards the camera's place (its local position when created); when something
// on `layerMask` is in the way the camera comes in in front of it at once, and when the way
// clears it eases back out at `returnSpeed_mps`. Coming in at once and going out slowly means it
// never flickers between the two.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {
class PhysicsWorld;
}

namespace camera_walls {

// How far from `from` along the unit direction `way` a camera may sit: `length` when the sweep
// is clear, else just in front of what it hit, never below min(minDistance, length).
float clearDistance(const platform::PhysicsWorld& physics, const platform::Vec3& from,
                    const platform::Vec3& way, float length, float radius, float margin,
                    float minDistance, std::uint32_t layerMask);

// The distance a camera keeps this frame: in to `wanted` at once, out towards it at
// returnSpeed metres per second.
float settle(float current, float wanted, float returnSpeed, float deltaTime);

}  // namespace camera_walls

class CameraWallGuard : public platform::Component {
 public:
  std::uint32_t layerMask = 0;  // what the camera must not pass through (the buildings)
  float radius_m = 0.3f;        // the swept sphere: the near plane's corners stay clear too
  float margin_m = 0.2f;        // kept between the camera and the wall
  float minDistance_m = 1.5f;   // never closer to the pivot than this
  float returnSpeed_mps = 6;

  // Distance from the pivot the camera keeps now (its resting distance when clear).
  float distance() const { return distance_; }
  float restDistance() const { return glm::length(rest_); }

  void awake() override;
  void lateUpdate() override;

 private:
  platform::Vec3 rest_{0};  // local position when created
  float distance_ = 0;
};
