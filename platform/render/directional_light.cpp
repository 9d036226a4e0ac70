/*
 * Gives a light's direction and radiance, and lists it with its scene while enabled.
 */
#include "platform/render/directional_light.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/draw_list.h"

namespace platform {

Vec3 DirectionalLight::direction() const {
  return math::normalized(transform().forward());
}

Vec3 DirectionalLight::radiance() const {
  // Only the colour is capped at 1, so intensity 2 can give channels up to 2.
  return glm::clamp(color, Vec3(0), Vec3(1)) * std::max(0.0f, intensity);
}

void DirectionalLight::onEnable() {
  scene().listComponent(draw_kinds::kDirectionalLight, this);
}

void DirectionalLight::onDisable() {
  scene().unlistComponent(draw_kinds::kDirectionalLight, this);
}

}  // namespace platform
