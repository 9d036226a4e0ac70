// Whether the interface hides everything behind it (see UiSystem::coversWindow).
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {
// Half a pixel of slack for the edges of a layout in floating point.
constexpr float kEdgeSlackPx = 0.5f;
constexpr float kOpaqueAlpha = 0.999f;
}  // namespace

bool UiSystem::coversWindow() const {
  const Vec2 win = config_.windowSizePx;
  return std::any_of(widgets_.begin(), widgets_.end(), [&](const LaidOutWidget& w) {
    if (!w.shown || !w.object || w.object->destroyPending()) return false;
    const Rect& r = w.pixelRect;
    if (r.x > kEdgeSlackPx || r.y > kEdgeSlackPx || r.x + r.width < win.x - kEdgeSlackPx ||
        r.y + r.height < win.y - kEdgeSlackPx) {
      return false;
    }
    const Image* image = w.object->getComponent<Image>();
    // A texture may have see-through texels, rounded corners leave the corners open, a part
    // fill leaves the rest.
    return image && image->enabled() && image->texture == 0 && image->cornerRadius <= 0 &&
           image->fillAmount >= 1 && image->color.a * w.alpha >= kOpaqueAlpha;
  });
}

}  // namespace platform
