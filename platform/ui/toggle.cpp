/*
 * Flips a switch when a touch that held it ends inside, and tells listeners only of real changes.
 */
#include "platform/ui/toggle.h"

namespace platform {

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.invoke(isOn_);
}

void Toggle::pointerUp(const PointerEvent& e, bool inside) {
  // Read first, because the base pointerUp clears held_.
  bool wasHeld = held_;
  Selectable::pointerUp(e, inside);
  if (wasHeld && inside && isInteractable()) setIsOn(!isOn_);
}

}  // namespace platform
