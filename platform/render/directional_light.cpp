/*
 * Derives a light's unit direction from its transform and its radiance from its colour and
 * intensity.
 */
#include "platform/render/directional_light.h"

#include <algorithm>

#include "platform/core/transform.h"

namespace platform {

Vec3 DirectionalLight::direction() const {
  return math::normalized(transform().forward());
}

Vec3 DirectionalLight::radiance() const {
  // Only the colour is capped at 1; an intensity of 2 can still give 2.
  return glm::clamp(color, Vec3(0), Vec3(1)) * std::max(0.0f, intensity);
}

}  // namespace platform
