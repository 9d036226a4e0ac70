#pragma once
// Base of the widgets that take touches. The UiSystem hit-tests the topmost shown widget under
// a touch, walks up from it to the nearest Selectable and sends it the touch: pointerDown when
// it begins, pointerDrag as it moves, pointerUp when it ends (inside tells whether it ended
// over the same widget). A widget that is hidden, disabled or made non-interactable while
// held is released without a click (cancel).
//
// Positions are reference units of the widget's canvas; rect is the widget's screen rect.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/color.h"
#include "platform/ui/rect_transform.h"

namespace platform {

struct PointerEvent {
  Vec2 position{0};
  Rect rect;
};

class Selectable : public Component {
 public:
  bool interactable = true;
  // Multiplied into the Image on the same object while pressed or not interactable.
  Color pressedTint = Color::rgba8(200, 200, 200);
  Color disabledTint = Color(1, 1, 1, 0.45f);

  // Interactable, enabled and shown.
  bool isInteractable() const { return interactable && isActiveAndEnabled(); }
  bool held() const { return held_; }

  virtual void pointerDown(const PointerEvent&) {
    if (isInteractable()) held_ = true;
  }
  virtual void pointerDrag(const PointerEvent&) {}
  virtual void pointerUp(const PointerEvent&, bool /*inside*/) { held_ = false; }
  virtual void cancel() { held_ = false; }
  // What a click by name does: a touch that begins and ends at the widget's centre. Widgets for
  // which that means nothing sensible (a slider) override it.
  virtual void simulatedClick(const PointerEvent& centre) {
    pointerDown(centre);
    pointerUp(centre, true);
  }

  void onDisable() override {
    if (held_) cancel();
  }

 protected:
  bool held_ = false;
};

}  // namespace platform
