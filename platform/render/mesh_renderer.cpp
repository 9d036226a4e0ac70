/*
 * Gives a renderer's world box, or a zero-size box at its position without a mesh.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/transform.h"

namespace platform {

Bounds MeshRenderer::worldBounds() const {
  const Mat4 m = transform().localToWorldMatrix();
  if (!mesh) return Bounds{Vec3(m[3]), Vec3(0)};
  return mesh->bounds().transformed(m);
}

}  // namespace platform
