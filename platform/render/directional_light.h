#pragma once
// The sun (or moon): light that falls along its object's forward direction. The renderer uses
// the brightest enabled one (colour times intensity) and none if there is none.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class DirectionalLight : public Component {
 public:
  DirectionalLight() = default;
  DirectionalLight(const Vec3& c, float i) : color(c), intensity(i) {}

  Vec3 color{1.0f, 0.96f, 0.88f};  // RGB 0..1
  float intensity = 0.8f;          // negative counts as 0
  // Unit vector the light travels along (the object's forward).
  Vec3 direction() const;
  Vec3 radiance() const;  // colour x intensity

  // Listed with its scene while live, which is how the renderer finds it each frame.
  void onEnable() final;
  void onDisable() final;
};

}  // namespace platform
