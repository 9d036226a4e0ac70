#pragma once
// An on/off switch: a click flips it. onValueChanged runs whenever isOn actually changes.
#include "platform/ui/color.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Toggle : public Selectable {
 public:
  Color boxColor = Color::rgba8(30, 38, 52, 230);
  Color checkColor = Color::rgba8(255, 176, 32);

  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on) { isOn_ = on; }

  void pointerUp(const PointerEvent& e, bool inside) override;

 private:
  bool isOn_ = false;
};

}  // namespace platform
