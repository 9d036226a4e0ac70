/*
 * Finds the WheelCollider on its own object once at start, then copies its world pose to the
 * visible wheel, skipping any step where either is missing.
 */
#include "game/vehicle/wheel_collider_to_transform.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

void WheelColliderToTransform::start() {
  WC = gameObject().getComponent<platform::WheelCollider>();
}

void WheelColliderToTransform::fixedUpdate() {
  auto* wheel = WC.get();
  auto* visible = WheelTransform.get();
  if (!wheel || !visible) return;
  platform::Vec3 position;
  platform::Quat rotation;
  wheel->getWorldPose(position, rotation);
  visible->transform().setPositionAndRotation(position, rotation);
}
