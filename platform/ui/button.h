#pragma once
// A push button. onClick runs when a touch that began on the button ends on it; onPress and
// onRelease run when it goes down and up, for controls that act while held (pedals, plus and
// minus buttons). Nothing runs while it is not interactable or hidden.
#include <cstdint>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  UiEvent<> onPress;
  UiEvent<> onRelease;

  bool pressed() const { return held_; }
  // Went down / came up in the current frame.
  bool pressedThisFrame() const;
  bool releasedThisFrame() const;
  int clickCount() const { return clicks_; }

  void pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;
  void cancel() override;

 private:
  std::int64_t currentFrame() const;
  std::int64_t downFrame_ = -1;
  std::int64_t upFrame_ = -1;
  int clicks_ = 0;
};

}  // namespace platform
