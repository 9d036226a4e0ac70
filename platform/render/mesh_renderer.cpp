/*
 * Computes a renderer's world box and keeps the component on its scene's list between enable and
 * disable.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/draw_list.h"

namespace platform {

Bounds MeshRenderer::worldBounds() const {
  const Mat4 m = transform().localToWorldMatrix();
  // Column m[3] is the translation, so the box sits at the object.
  if (!mesh) return Bounds{Vec3(m[3]), Vec3(0)};
  return mesh->bounds().transformed(m);
}

void MeshRenderer::onEnable() {
  scene().listComponent(draw_kinds::kMeshRenderer, this);
}

void MeshRenderer::onDisable() {
  scene().unlistComponent(draw_kinds::kMeshRenderer, this);
}

}  // namespace platform
