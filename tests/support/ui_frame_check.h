#pragma once
// Shared by the scene tests of the interface scale (a header only). Walks the last layout of
// every widget tree, shown or hidden (a hidden screen is a screen the player can open), and
// lists what leaves the 1280 x 800 frame or draws text too small to read.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace testsupport {

// Rounding in the layout, reference units.
inline constexpr float kFrameSlack = 0.5f;

// "name [x, y, w, h]" for every widget (below a canvas) whose rect leaves the canvas's frame.
inline std::vector<std::string> widgetsOutsideFrame(platform::UiSystem& ui) {
  ui.layout();
  std::vector<std::string> out;
  for (const platform::LaidOutWidget& w : ui.laidOut()) {
    if (w.depth == 0) continue;
    const platform::Vec2 frame = w.canvas->size();
    const platform::Rect& r = w.rect;
    if (r.x < -kFrameSlack || r.y < -kFrameSlack || r.x + r.width > frame.x + kFrameSlack ||
        r.y + r.height > frame.y + kFrameSlack) {
      out.push_back(w.object->name() + " [" + std::to_string(r.x) + ", " + std::to_string(r.y) +
                    ", " + std::to_string(r.width) + ", " + std::to_string(r.height) + "]");
    }
  }
  return out;
}

// "name (size px)" for every text drawn smaller than minPixels on the window.
inline std::vector<std::string> textsSmallerThan(platform::UiSystem& ui, float minPixels,
                                                 int* checked = nullptr) {
  ui.layout();
  std::vector<std::string> out;
  int n = 0;
  for (const platform::LaidOutWidget& w : ui.laidOut()) {
    const auto* t = w.object->getComponent<platform::Text>();
    if (!t) continue;
    ++n;
    const float px = w.textPixels(t->fontSize);
    if (px < minPixels) out.push_back(w.object->name() + " (" + std::to_string(px) + " px)");
  }
  if (checked) *checked = n;
  return out;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

}  // namespace testsupport
