#pragma once
// A text label. Sizes are reference units (the pixel height of a line at scale 1); DejaVu Sans
// regular or bold. Text is wrapped at the rect's width when wrap is set, and lines are placed
// by alignment inside the rect; overflow is not clipped.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/color.h"

namespace platform {

enum class TextAlign {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

class Text : public Component {
 public:
  std::string text;
  float fontSize = 24;
  Color color{1, 1, 1, 1};
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  bool wrap = true;
  bool raycastTarget = false;

  Text() = default;
  explicit Text(std::string t, float size = 24, TextAlign align = TextAlign::Center)
      : text(std::move(t)), fontSize(size), alignment(align) {}
};

}  // namespace platform
