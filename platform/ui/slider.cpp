/*
 * Keeps a slider's value within its limits and turns touches into values. A touch becomes a
 * fraction of the rect along the direction, then a value between the limits, and setValue tells
 * listeners only if the stored value changed.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::clamped(float v) const {
  // The limits may be given in reverse, so they are sorted first; a value that is not finite
  // becomes the lower one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = math::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValue(float v) {
  v = clamped(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clamped(v);
}

float Slider::normalizedValue() const {
  return math::inverseLerp(minValue, maxValue, value_);
}

void Slider::setNormalizedValue(float t) {
  // Uses the limits in their given order: from 10 to 0, a fraction of 0.25 gives 7.5.
  setValue(math::lerpUnclamped(minValue, maxValue, math::clamp01(t)));
}

void Slider::setFromPointer(const PointerEvent& e) {
  const Rect& r = e.rect;
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight:
      t = r.width > 0 ? (e.position.x - r.x) / r.width : 0;
      break;
    case SliderDirection::RightToLeft:
      // On a rect from 100 to 300, a touch at 150 gives 0.75.
      t = r.width > 0 ? (r.x + r.width - e.position.x) / r.width : 0;
      break;
    case SliderDirection::BottomToTop:
      t = r.height > 0 ? (r.y + r.height - e.position.y) / r.height : 0;
      break;
    case SliderDirection::TopToBottom:
      t = r.height > 0 ? (e.position.y - r.y) / r.height : 0;
      break;
  }
  setNormalizedValue(t);
}

void Slider::pointerDown(const PointerEvent& e) {
  // Returning before held_ is set makes a bar without a handle ignore the drags that follow as
  // well.
  if (!isInteractable() || !showHandle) return;
  Selectable::pointerDown(e);
  setFromPointer(e);
}

void Slider::pointerDrag(const PointerEvent& e) {
  if (!held_ || !isInteractable()) return;
  setFromPointer(e);
}

}  // namespace platform
