#pragma once
// Layout data of a widget, in the manner of a rect transform. Coordinates are reference-screen
// units with the origin at the top left and y growing downwards; anchors and pivot are
// fractions of the parent's rect, (0, 0) top left and (1, 1) bottom right.
//
// Where the anchors of an axis coincide, size gives the widget's extent on that axis; where
// they differ, the widget stretches between them and size is added to that span (so 0 fills
// it exactly, -20 leaves 10 on each side). anchoredPosition moves the pivot away from the
// anchors' reference point.
//
// scale and alpha belong to the widget and its whole subtree: scale grows it about its pivot,
// alpha multiplies every colour below. Clip animations drive anchoredPosition, scale and alpha.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  bool contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 size{100, 100};
  Vec2 scale{1, 1};
  float alpha = 1;

  // Convenience setters for builders.
  RectTransform& anchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    return *this;
  }
  // Fixed-size widget anchored (and pivoted) at one point of the parent.
  RectTransform& place(Vec2 anchorAndPivot, Vec2 position, Vec2 widgetSize);
  // Stretches over the whole parent, inset by the given margins (left, top, right, bottom).
  RectTransform& stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

  // The rect inside a parent rect, before scale is applied.
  Rect localRect(const Rect& parent) const;

  // Results of the last layout pass (UiSystem::layout): the rect in reference units of the
  // canvas, with the scale of this widget and its parents applied, and the combined alpha.
  const Rect& screenRect() const { return screenRect_; }
  float combinedAlpha() const { return combinedAlpha_; }
  // The same rect in window pixels.
  const Rect& pixelRect() const { return pixelRect_; }

 private:
  friend class UiSystem;
  Rect screenRect_;
  Rect pixelRect_;
  float combinedAlpha_ = 1;
};

}  // namespace platform
