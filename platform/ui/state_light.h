#pragma once
// StateLight: gives a widget a lit look while something it stands for is switched on (a lamp,
// the doors), so a button shows its state instead of only taking presses.
//
// Put it on the object that carries the widget's Image (a button made by makeButton). Every
// late update it reads isOn and sets the look: while on, the Image takes litColor and
// litOutline, and the label (the first Text below the object) takes litTextColor; while off,
// the look the widget had when this component first ran comes back. With isBright set, an on
// widget is only fully lit while isBright holds and keeps just the lit outline otherwise, so a
// blinker's button can flash with its lamps and still read as on between flashes.
//
// The look is applied after the frame's updates and timed calls, so a state switched by a
// button press or a blinker tick shows in the same frame. An unset isOn reads off.
#include <functional>

#include "platform/core/component.h"
#include "platform/ui/color.h"
#include "platform/ui/theme.h"

namespace platform {

class Image;
class Text;

class StateLight : public Component {
 public:
  enum class Look { Off, Outlined, Lit };

  std::function<bool()> isOn;
  std::function<bool()> isBright;  // optional: while on, fully lit only while this holds

  Color litColor = theme::kAccent;
  Color litOutline = Color(1, 1, 1, 0.95f);
  float litOutlineThickness = 3;                  // reference units
  Color litTextColor = Color::rgba8(24, 26, 32);  // dark type on the bright fill

  // The look set by the last late update.
  Look look() const { return look_; }
  bool lit() const { return look_ != Look::Off; }

  void lateUpdate() override;

 private:
  void remember(Image* image, Text* label);

  Look look_ = Look::Off;
  bool remembered_ = false;
  Color offColor_, offOutline_, offTextColor_;
  float offOutlineThickness_ = 0;
};

}  // namespace platform
