/*
 * Puts the FPSDebug label on a scene object of its own and the FPSDisplay average on the caller's
 * canvas. The text is created first, because the FPSDisplay component is then pointed at it.
 */
#include "scenes/frame_rate_overlays.h"

#include "game/diagnostics/fps_debug.h"
#include "game/diagnostics/fps_display.h"
#include "platform/ui/widget_factory.h"

namespace scenes {

namespace {

// Small enough to sit beside the driving controls without covering them.
constexpr int kDebugFontSize = 22;                      // virtual-screen units
constexpr platform::Rect kDebugRect{10, 400, 140, 60};  // x, y, width, height
constexpr float kAverageTextSize = 16;
constexpr platform::Vec2 kAveragePosition{12, -8};
constexpr platform::Vec2 kAverageSize{120, 24};
constexpr platform::Color kAverageColour{1, 1, 1, 0.6f};

}  // namespace

void addFrameRateOverlays(platform::Scene& scene, platform::GameObject& canvas) {
  auto* debug = scene.createObject("FPSDebug")->addComponent<FPSDebug>();
  debug->font_size = kDebugFontSize;
  debug->fps_rect = kDebugRect;
  debug->fps_label.wrap = false;

  platform::Text* average = platform::placed::text(
      canvas, "FPSDisplayText", "", kAverageTextSize, platform::anchor::kBottomLeft,
      kAveragePosition, kAverageSize, platform::TextAlign::BottomLeft, false, kAverageColour);
  // The text must not catch pointer hits, or it could swallow a press meant for a control beneath
  // it.
  average->raycastTarget = false;
  auto* display = canvas.addComponent<FPSDisplay>();
  display->display_Text = average;
}

}  // namespace scenes
