/*
 * Each frame lateUpdate() asks clearDistance() how far out the camera may sit, then lets settle()
 * decide how much of that it takes this frame. The camera moves only along the line to its resting
 * place, since rest_ is scaled and never turned. The sweep is in world units, distance_ in the
 * pivot's local units.
 */
#include "game/camera/camera_wall_guard.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"

namespace camera_walls {

float clearDistance(const platform::PhysicsWorld& physics, const platform::Vec3& from,
                    const platform::Vec3& way, float length, float radius, float margin,
                    float minDistance, std::uint32_t layerMask) {
  // Written as a negated test so that a NaN length also leaves here.
  if (!(length > 1e-3f)) return length;
  platform::RaycastHit hit;
  if (!physics.sphereCast(from, radius, way, hit, length, layerMask)) return length;
  // A hit at 3 m with a 0.2 m margin gives 2.8 m. Taking the smaller of minDistance and length
  // keeps the clamp's bounds in order on short arms.
  return std::clamp(hit.distance - margin, std::min(minDistance, length), length);
}

float settle(float current, float wanted, float returnSpeed, float deltaTime) {
  if (wanted < current) return wanted;
  return std::min(wanted, current + returnSpeed * deltaTime);
}

}  // namespace camera_walls

void CameraWallGuard::awake() {
  rest_ = transform().localPosition();
  distance_ = glm::length(rest_);
}

void CameraWallGuard::lateUpdate() {
  const float rest = glm::length(rest_);
  const platform::Transform* pivot = transform().parent();
  auto* physics = engine().module<platform::PhysicsWorld>();
  if (!pivot || !physics || rest < 1e-3f) return;
  const platform::Vec3 from = pivot->position();
  const platform::Vec3 to = pivot->transformPoint(rest_);
  const platform::Vec3 way = to - from;
  const float length = glm::length(way);
  if (length < 1e-3f) return;
  // The sweep runs in world units; the local rest distance may be scaled by the rig.
  const float clear =
      camera_walls::clearDistance(*physics, from, way / length, length, radius_m, margin_m,
                                  minDistance_m * length / rest, layerMask);
  // Back to local units: with a rig scaled by 2 and a rest of 8, length is 16, and a clear way of
  // 10 becomes 5.
  distance_ =
      camera_walls::settle(distance_, clear * rest / length, returnSpeed_mps, time().deltaTime());
  transform().setLocalPosition(rest_ * (distance_ / rest));
}
