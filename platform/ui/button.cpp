/*
 * Turns pointer calls into press, release and click events. pointerDown stamps the frame and runs
 * onPress; pointerUp and cancel stamp it and run onRelease, but only pointerUp can count a click.
 */
#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace platform {

std::int64_t Button::currentFrame() const {
  return time().frameCount();
}

bool Button::pressedThisFrame() const {
  return downFrame_ == currentFrame();
}
bool Button::releasedThisFrame() const {
  return upFrame_ == currentFrame();
}

void Button::pointerDown(const PointerEvent& e) {
  if (!isInteractable() || held_) return;
  Selectable::pointerDown(e);
  downFrame_ = currentFrame();
  onPress.invoke();
}

void Button::pointerUp(const PointerEvent& e, bool inside) {
  if (!held_) return;
  Selectable::pointerUp(e, inside);
  upFrame_ = currentFrame();
  onRelease.invoke();
  // A handler of onRelease may have hidden the button; a click then no longer applies.
  if (inside && isInteractable()) {
    ++clicks_;
    onClick.invoke();
  }
}

void Button::cancel() {
  // onRelease runs here too, so a control that acts while held also stops on a cancelled touch.
  if (!held_) return;
  Selectable::cancel();
  upFrame_ = currentFrame();
  onRelease.invoke();
}

}  // namespace platform
