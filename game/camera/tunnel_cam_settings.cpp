/*
 * Eases an object's local height towards a target that zone entries flip between YMin and 0.
 * awake() sets which layers can meet the trigger, onTriggerEnter() changes just the target, and
 * update() does the moving.
 */
#include "game/camera/tunnel_cam_settings.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace m = platform::math;

namespace {
constexpr int kLayers = 32;
}

void TunnelCamSettings::awake() {
  Y_ = 0;
  isEnter_ = false;
  const int own = gameObject().layer();
  auto* physics = engine().module<platform::PhysicsWorld>();
  // An object on layer 0 leaves the collision table as it is.
  if (!physics || own == 0) return;
  for (int layer = 0; layer < kLayers; ++layer) {
    if (layer != own) physics->ignoreLayerCollision(own, layer);
  }
}

void TunnelCamSettings::onTriggerEnter(platform::Collider& other) {
  if (other.gameObject().tag() != kZoneTag) return;
  isEnter_ = !isEnter_;
  Y_ = isEnter_ ? YMin : 0.0f;
}

void TunnelCamSettings::update() {
  const platform::Vec3 local = transform().localPosition();
  transform().setLocalPosition(
      m::lerp(local, platform::Vec3(local.x, Y_, local.z), time().deltaTime() * MoveSpeed));
}
