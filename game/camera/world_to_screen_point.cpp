/*
 * Projects a world point onto the screen each frame, puts the widget there and fades it by line of
 * sight. lateUpdate() finds the point, projects it and switches the body, then turns
 * lineBlocked()'s answer into an alpha. A frame without a position ends before the ray, so the
 * blocked time and the alpha stay as they were.
 */
#include "game/camera/world_to_screen_point.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {
// A hit this close to the point is the thing the point marks (the stop's own kerb or shelter).
constexpr float kNearPoint_m = 1.0f;
}  // namespace

bool WorldToScreenPoint::lineBlocked(const platform::Vec3& from, const platform::Vec3& to) const {
  if (occluders == 0) return false;
  auto* physics = engine().module<platform::PhysicsWorld>();
  if (!physics) return false;
  const platform::Vec3 way = to - from;
  const float length = glm::length(way);
  // Also keeps the division below from a zero length and the ray from a negative one.
  if (length <= kNearPoint_m) return false;
  return physics->raycast(from, way / length, length - kNearPoint_m, occluders);
}

void WorldToScreenPoint::lateUpdate() {
  std::optional<platform::Vec3> world;
  if (point) {
    world = point();
  } else if (auto* p = Player.get()) {
    world = p->transform().position();
  }
  platform::Camera* cam = platform::Camera::main(engine());
  std::optional<platform::Vec2> at;
  if (world && cam) {
    const platform::Vec3 screen = cam->worldToScreenPoint(*world);
    if (screen.z > cam->clampedNear()) {
      auto* ui = engine().module<platform::UiSystem>();
      const float ppu = ui ? std::max(ui->pixelsPerUnit(), 1e-3f) : 1.0f;
      at = platform::Vec2(screen.x, screen.y) / ppu;
    }
  }
  // Read before placed_ is overwritten: true just on the first frame with a position after one
  // without.
  const bool comesBack = at && !placed_;
  placed_ = at;
  if (auto* b = body.get()) {
    if (b->activeSelf() != at.has_value()) b->setActive(at.has_value());
  }
  if (!at) return;
  const float dt = time().deltaTime();
  if (lineBlocked(cam->gameObject().transform().position(), *world)) {
    // Starting at the full wait makes blocked_ true in this same frame.
    blockedFor_s_ = comesBack ? hideAfter_s : blockedFor_s_ + dt;
  } else {
    blockedFor_s_ = 0;
  }
  blocked_ = blockedFor_s_ >= hideAfter_s;
  const float wanted = blocked_ ? 0.0f : 1.0f;
  if (comesBack) {
    visibility_ = wanted;
  } else {
    const float step = fadeRate * dt;
    // At fadeRate 4, a 0.02 s frame moves the alpha by 0.08; min and max stop it at the wanted
    // value.
    visibility_ = visibility_ < wanted ? std::min(wanted, visibility_ + step)
                                       : std::max(wanted, visibility_ - step);
  }
  if (auto* rect = gameObject().getComponent<platform::RectTransform>()) {
    rect->anchors({0, 0}, {0, 0});
    rect->anchoredPosition = *at;
    rect->alpha = visibility_;
  }
}
