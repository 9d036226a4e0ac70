#include "platform/render/shadow_map.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

ShadowSettings shadowSettings(int level, bool softwareRenderer) {
  ShadowSettings s;
  if (level <= 0) return s;
  if (level == 1) {
    // A software rasteriser pays for every texel it draws and samples: a smaller map over a
    // shorter reach keeps the default level's frame in budget.
    s.size = softwareRenderer ? 1024 : 2048;
    s.radius_m = 55;
  } else {
    s.size = 2048;
    s.radius_m = 90;
  }
  return s;
}

Mat4 shadowViewProjection(const Vec3& lightDir, const Vec3& focus, float radius, float depth,
                          int size) {
  Vec3 dir = glm::length(lightDir) > 1e-6f ? glm::normalize(lightDir) : Vec3(0, -1, 0);
  // Straight down has no up from Y: any horizontal one will do.
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 view0 = glm::lookAtLH(Vec3(0), dir, up);
  // Snap the centre to the texel grid in the light's own plane.
  const float texel = 2 * radius / static_cast<float>(std::max(size, 1));
  Vec4 c = view0 * Vec4(focus, 1);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const Vec3 snapped = Vec3(glm::inverse(view0) * c);
  const Vec3 eye = snapped - dir * (depth * 0.5f);
  const Mat4 view = glm::lookAtLH(eye, snapped, up);
  const Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, depth);
  return proj * view;
}

Vec3 shadowFocus(const Vec3& eye, const Vec3& forward, float radius) {
  Vec3 flat(forward.x, 0, forward.z);
  const float len = glm::length(flat);
  flat = len > 1e-4f ? flat / len : Vec3(0, 0, 1);
  return Vec3(eye.x, 0, eye.z) + flat * (radius * 0.6f);
}

}  // namespace platform
