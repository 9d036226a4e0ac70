/*
 * Creates shared materials and keeps the render mode in step with alpha when a surface fades.
 */
#include "platform/render/material.h"

#include <algorithm>

namespace platform {

void Material::setAlpha(float alpha) {
  color.a = std::clamp(alpha, 0.0f, 1.0f);
  // Overwrites a mode set by hand: 0.4 gives Transparent, while 1.5 is clamped to 1 and gives
  // Opaque.
  mode = color.a < 1.0f ? RenderMode::Transparent : RenderMode::Opaque;
}

std::shared_ptr<Material> Material::make(const Vec4& color, std::string name) {
  return std::make_shared<Material>(color, std::move(name));
}

std::shared_ptr<Material> Material::makeUnlit(const Vec4& color, std::string name) {
  auto m = std::make_shared<Material>(color, std::move(name));
  m->unlit = true;
  return m;
}

}  // namespace platform
