#include "game/camera/camera_wall_guard.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"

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
  float wanted = rest;
  platform::RaycastHit hit;
  if (physics->sphereCast(from, radius_m, way / length, hit, length, layerMask)) {
    // The sweep runs in world units; the local rest distance may be scaled by the rig.
    wanted =
        std::clamp((hit.distance - margin_m) * rest / length, std::min(minDistance_m, rest), rest);
  }
  if (wanted < distance_) {
    distance_ = wanted;
  } else {
    distance_ = std::min(wanted, distance_ + returnSpeed_mps * time().deltaTime());
  }
  transform().setLocalPosition(rest_ * (distance_ / rest));
}
