/*
 * Resolves anchors, pivot, offset and size into a concrete rect. place and stretch only fill in
 * the fields; localRect does the sums later, for whatever parent rect it is given.
 */
#include "platform/ui/rect_transform.h"

namespace platform {

RectTransform& RectTransform::place(Vec2 anchorAndPivot, Vec2 position, Vec2 widgetSize) {
  anchorMin = anchorMax = pivot = anchorAndPivot;
  anchoredPosition = position;
  size = widgetSize;
  return *this;
}

RectTransform& RectTransform::stretch(float left, float top, float right, float bottom) {
  anchorMin = Vec2(0, 0);
  anchorMax = Vec2(1, 1);
  pivot = Vec2(0.5f, 0.5f);
  // Negative because localRect adds size to the anchor span: margins of 10 and 30 give -40, so a
  // parent 200 wide leaves 160.
  size = Vec2(-(left + right), -(top + bottom));
  // The pivot sits in the middle of the span, so uneven margins shift it by half the difference.
  anchoredPosition = Vec2((left - right) * 0.5f, (top - bottom) * 0.5f);
  return *this;
}

Rect RectTransform::localRect(const Rect& parent) const {
  Vec2 a0(parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height);
  Vec2 a1(parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height);
  Vec2 extent = (a1 - a0) + size;
  Vec2 pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition;
  Rect r;
  r.width = extent.x;
  r.height = extent.y;
  // For those margins the pivot point is 100 - 10 = 90, so x is 90 - 80 = 10, the left margin.
  r.x = pivotPoint.x - pivot.x * extent.x;
  r.y = pivotPoint.y - pivot.y * extent.y;
  return r;
}

}  // namespace platform
