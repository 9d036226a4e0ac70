/*
 * Measures a group of renderers as one size and turns its distance from a camera into a level
 * index. setLevels clamps the thresholds, then refreshes localReferencePoint and size;
 * relativeHeight scales these back to world space, and selectLevel compares the resulting height
 * with the thresholds.
 */
#include "platform/render/lod_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

void LodGroup::setLevels(std::vector<LodLevel> levels) {
  levels_ = std::move(levels);
  for (LodLevel& l : levels_) {
    // std::clamp lets NaN through, and no height compares >= NaN, so such a level could not be
    // picked.
    if (!std::isfinite(l.screenRelativeHeight)) l.screenRelativeHeight = 0;
    l.screenRelativeHeight = std::clamp(l.screenRelativeHeight, 0.0f, 1.0f);
  }
  recalculateBounds();
}

void LodGroup::recalculateBounds() {
  bool any = false;
  Bounds world;
  for (const LodLevel& level : levels_) {
    for (const Ref<MeshRenderer>& r : level.renderers) {
      if (!r || !r->mesh) continue;
      const Bounds b = r->worldBounds();
      if (!any) {
        world = b;
        any = true;
      } else {
        world.encapsulate(b);
      }
    }
  }
  const Transform& t = transform();
  if (!any) {
    localReferencePoint = Vec3(0);
    size = 1;
    return;
  }
  localReferencePoint = t.inverseTransformPoint(world.center);
  const Vec3 s = glm::abs(t.lossyScale());
  // relativeHeight multiplies by the same largest axis scale, so a 6 m world box under scale 2 is
  // stored as 3. The floor prevents division by zero.
  const float scale = std::max({s.x, s.y, s.z, 1e-6f});
  const Vec3 ws = world.size();
  size = std::max({ws.x, ws.y, ws.z}) / scale;
}

float LodGroup::relativeHeight(const Camera& camera, float bias) const {
  const Transform& t = transform();
  const Vec3 s = glm::abs(t.lossyScale());
  const float worldSize = size * std::max({s.x, s.y, s.z});
  const Vec3 center = t.transformPoint(localReferencePoint);
  const float distance = glm::distance(center, camera.transform().position());
  const float tanHalf = std::tan(camera.clampedFov() * math::kDeg2Rad * 0.5f);
  // Avoids dividing by almost zero; 1 reaches the highest threshold that setLevels allows.
  if (distance < 1e-4f) return 1;
  const float h = worldSize / (2 * distance * tanHalf);
  return h * (std::isfinite(bias) && bias > 0 ? bias : 1.0f);
}

int LodGroup::selectLevel(float height) const {
  for (int i = 0; i < levelCount(); ++i) {
    // The first match wins: with thresholds 0.5 and 0.2, height 0.3 gives 1 and 0.1 gives -1.
    if (height >= levels_[static_cast<std::size_t>(i)].screenRelativeHeight) return i;
  }
  return -1;
}

void LodGroup::onEnable() {
  scene().listComponent(draw_kinds::kLodGroup, this);
}

void LodGroup::onDisable() {
  scene().unlistComponent(draw_kinds::kLodGroup, this);
}

}  // namespace platform
