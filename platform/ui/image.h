#pragma once
// Coloured, optionally textured rectangles. Image is the general one; Panel is an Image with
// the theme's panel look (a background for a group of widgets), reported as its own kind.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/color.h"

namespace platform {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  // Renderer texture name (an OpenGL texture id); 0 draws a flat colour.
  std::uint64_t texture = 0;
  Vec2 uvMin{0, 0}, uvMax{1, 1};
  // Part shown, 0..1: from the left (Horizontal), from the bottom (Vertical) or clockwise from
  // the top (Radial360). Values outside 0..1 are clamped when drawn.
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Reference units; clamped to half the shorter side when drawn.
  float cornerRadius = 0;
  Color outlineColor{0, 0, 0, 0};
  float outlineThickness = 0;  // reference units; 0 for none
  // Takes touches (and so hides what is below it from them).
  bool raycastTarget = true;

  Image() = default;
  explicit Image(Color c, float radius = 0) : color(c), cornerRadius(radius) {}
};

class Panel : public Image {
 public:
  Panel();
  explicit Panel(Color c, float radius);
};

}  // namespace platform
