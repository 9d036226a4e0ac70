#pragma once
// The six planes of a view-projection (OpenGL depth range), for culling boxes.

#include <array>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace platform {

class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);
  // False only when the box lies wholly outside one plane (a box near a corner may pass).
  bool intersects(const Bounds& box) const;
  bool contains(const Vec3& point) const;

 private:
  std::array<Vec4, 6> planes_;  // xyz normal pointing in, w offset
};

}  // namespace platform
