#pragma once
// How a surface looks: a colour times the vertex colours times an optional texture, lit by the
// scene's hemispherical ambient and one directional light, then fogged. Materials are shared
// between renderers (std::shared_ptr); renderers with the same mesh and material are drawn
// together in one instanced draw call, so a change to a shared material shows on all of them.

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

enum class RenderMode {
  Opaque,       // depth-written, alpha ignored
  Transparent,  // blended with the colour's alpha, drawn after opaque geometry, far to near
};

class Material {
 public:
  Material() = default;
  explicit Material(const Vec4& c, std::string materialName = {})
      : color(c), name(std::move(materialName)) {}

  Vec4 color{1};                     // RGBA 0..1; alpha counts only when the mode is Transparent
  std::shared_ptr<Texture> texture;  // optional; sampled with the mesh's uv
  Vec2 textureScale{1};
  RenderMode mode = RenderMode::Opaque;
  // Unlit surfaces ignore the lights (lamps, markers, sky props); fog still applies.
  bool unlit = false;
  // Added after lighting, RGB 0..1; lets a lit surface glow (lit windows at night).
  Vec3 emission{0};
  // When false, the fog leaves this surface alone (markers that must read from afar).
  bool receivesFog = true;
  // When false, the sun's shadow map is not looked up on this surface: for wide floors that no
  // caster stands over, where the look-up would cost every pixel of the screen and darken none.
  bool receivesShadows = true;
  std::string name;

  bool transparent() const { return mode == RenderMode::Transparent; }
  // Sets alpha and, below 1, switches to transparent mode (and back to opaque at 1), so a
  // fading object needs one call per frame.
  void setAlpha(float alpha);

  static std::shared_ptr<Material> make(const Vec4& color, std::string name = {});
  static std::shared_ptr<Material> makeUnlit(const Vec4& color, std::string name = {});
};

}  // namespace platform
