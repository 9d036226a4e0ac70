#pragma once
// The root of a widget tree. Everything below an object with a Canvas is laid out against the
// reference screen (1280 x 800 unless changed) and drawn scaled to the window, blending between
// matching the window's width (match 0) and its height (match 1).
//
// Canvases are drawn in order of sortOrder (ties: active scene first, then persistent objects,
// each in creation order); later canvases are on top and get touches first. A Canvas below
// another Canvas is treated as an ordinary widget of the outer one.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Canvas : public Component {
 public:
  Vec2 referenceSize{1280, 800};
  float match = 0.5f;
  int sortOrder = 0;

  // Pixels per reference unit and the canvas size in reference units, from the last layout.
  float scaleFactor() const { return scaleFactor_; }
  Vec2 size() const { return size_; }

 private:
  friend class UiSystem;
  float scaleFactor_ = 1;
  Vec2 size_{1280, 800};
};

}  // namespace platform
