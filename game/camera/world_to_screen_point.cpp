#include "game/camera/world_to_screen_point.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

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
  placed_ = at;
  if (auto* b = body.get()) {
    if (b->activeSelf() != at.has_value()) b->setActive(at.has_value());
  }
  if (!at) return;
  if (auto* rect = gameObject().getComponent<platform::RectTransform>()) {
    rect->anchors({0, 0}, {0, 0});
    rect->anchoredPosition = *at;
  }
}
