#pragma once
// A value between minValue and maxValue, set by dragging along the slider or from code.
// onValueChanged runs whenever the value actually changes (not for setValueWithoutNotify).
#include "platform/ui/color.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  // A read-only bar (loading, stats) draws without the handle and ignores touches.
  bool showHandle = true;
  Color trackColor = Color::rgba8(30, 38, 52, 220);
  Color fillColor = Color::rgba8(255, 176, 32);
  Color handleColor = Color::rgba8(250, 250, 250);

  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // 0..1 between minValue and maxValue (0 when they are equal).
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void simulatedClick(const PointerEvent&) override {}

 private:
  float clamped(float v) const;
  void setFromPointer(const PointerEvent& e);
  float value_ = 0;
};

}  // namespace platform
