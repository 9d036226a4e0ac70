#pragma once
// Draws a shared mesh with a shared material at its object's transform. Drawn while the object
// is active and the component enabled; nothing here casts shadows (there are none).

#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
      : mesh(std::move(m)), material(std::move(mat)) {}

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;

  // Baked light: the slot in the scene's light-map list (RenderSettings::lightmaps) this
  // renderer samples, or -1 for none. A slot the list does not have counts as none.
  int lightmapIndex = -1;
  // Placement of the mesh's uv2 inside the light-map: uv2 * (x, y) + (z, w).
  Vec4 lightmapScaleOffset{1, 1, 0, 0};

  // World-space box of the mesh at the current transform (empty at the origin with no mesh).
  Bounds worldBounds() const;

  // Renderer side: the frame in which a level-of-detail group last hid this renderer.
  std::int64_t lodHiddenFrame = -1;

  // Listed with its scene while live, which is how the renderer finds it each frame.
  void onEnable() final;
  void onDisable() final;
};

}  // namespace platform
