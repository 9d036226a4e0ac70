/*
 * Turns a view-projection matrix into six inward-facing planes and rejects a box or point at the
 * first plane it lies outside.
 */
#include "platform/render/frustum.h"

#include <cmath>

namespace platform {

Frustum::Frustum(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // Clip space keeps -w <= x <= w, so r3 + r0 >= 0 bounds one side.
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vec4& p : planes_) {
    const float len = glm::length(Vec3(p));
    if (len > 1e-12f) p /= len;
  }
}

bool Frustum::intersects(const Bounds& box) const {
  for (const Vec4& p : planes_) {
    const Vec3 n(p);
    // Half-size along the normal: extents (1, 2, 3) with normal (0, 1, 0) reach 2.
    const float reach = glm::dot(box.extents, glm::abs(n));
    if (glm::dot(n, box.center) + p.w + reach < 0) return false;
  }
  return true;
}

bool Frustum::contains(const Vec3& point) const {
  for (const Vec4& p : planes_) {
    if (glm::dot(Vec3(p), point) + p.w < 0) return false;
  }
  return true;
}

}  // namespace platform
