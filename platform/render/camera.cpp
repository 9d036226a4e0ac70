/*
 * Chooses the camera to draw with and turns a camera's transform and lens fields into matrices,
 * screen positions and pick rays. The lens fields are public and may hold anything, so matrices
 * and rays read them through the clamped getters. Projection and rays share the pixel size, which
 * setPixelSize keeps at 1 or more so that aspect never divides by zero.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"

namespace platform {

// The strict comparison keeps the first camera met on a tie, so the active scene beats the
// persistent one. Null when no camera qualifies.
Camera* Camera::main(Engine& engine) {
  Camera* best = nullptr;
  for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
    for (Component* listed : scene->listed(draw_kinds::kCamera)) {
      auto* c = static_cast<Camera*>(listed);
      if (c->gameObject().destroyPending()) continue;
      if (!best || c->depth > best->depth) best = c;
    }
  }
  return best;
}

void Camera::onEnable() {
  scene().listComponent(draw_kinds::kCamera, this);
}

void Camera::onDisable() {
  scene().unlistComponent(draw_kinds::kCamera, this);
}

void Camera::setPixelSize(int width, int height) {
  pixelWidth_ = std::max(1, width);
  pixelHeight_ = std::max(1, height);
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth_) / pixelHeight_;
}

float Camera::clampedFov() const {
  return std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
}

float Camera::clampedNear() const {
  float n = std::isfinite(nearClip) ? std::max(nearClip, 0.001f) : 0.3f;
  // Keeps near below far: nearClip 5 with farClip 2 gives 1.
  return std::min(n, clampedFar() * 0.5f);
}

float Camera::clampedFar() const {
  return std::isfinite(farClip) ? std::max(farClip, 0.01f) : 1000.0f;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Scale is left out, so a scaled object does not distort the view.
  return glm::inverse(math::trs(t.position(), t.rotation(), Vec3(1)));
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(clampedFov() * math::kDeg2Rad, aspect(), clampedNear(),
                               clampedFar());
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
  const Vec4 view = viewMatrix() * Vec4(world, 1);
  const Vec4 clip = projectionMatrix() * view;
  // Here w equals view.z, so a point in the camera's own plane would divide by zero. Points behind
  // keep a negative w and come out mirrored: check z before using x and y.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const Vec2 ndc(clip.x / w, clip.y / w);
  return Vec3(ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f, view.z);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  const Vec3 v = worldToViewportPoint(world);
  return Vec3(v.x * pixelWidth_, v.y * pixelHeight_, v.z);
}

Ray Camera::viewportPointToRay(const Vec2& viewport) const {
  const float tanHalf = std::tan(clampedFov() * math::kDeg2Rad * 0.5f);
  // With z at 1, scaling by the near distance lands exactly on the near plane; the normalized
  // direction would fall short off-centre.
  const Vec3 local((viewport.x * 2 - 1) * tanHalf * aspect(), (1 - viewport.y * 2) * tanHalf, 1);
  const Transform& t = transform();
  Ray ray;
  ray.direction = glm::normalize(t.rotation() * local);
  // Starts on the near plane, like a pick from the screen would.
  ray.origin = t.position() + t.rotation() * (local * clampedNear());
  return ray;
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
  return viewportPointToRay(Vec2(screen.x / static_cast<float>(pixelWidth_),
                                 screen.y / static_cast<float>(pixelHeight_)));
}

}  // namespace platform
