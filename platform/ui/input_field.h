#pragma once
// A one-line text entry. A touch on it gives it the focus (a touch elsewhere takes it away);
// while focused, typed text is appended and Backspace removes the last character. Return,
// Escape or losing the focus ends the edit: onEndEdit runs with the text.
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class InputField : public Selectable {
 public:
  std::string placeholder;
  int characterLimit = 0;  // characters (not bytes); 0 for none
  float fontSize = 24;
  Color textColor = Color::rgba8(20, 24, 32);
  Color placeholderColor = Color::rgba8(120, 128, 140);
  Color boxColor = Color::rgba8(245, 247, 250);
  Color focusColor = Color::rgba8(255, 176, 32);

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void setText(std::string text);  // notifies when it changes
  bool focused() const { return focused_; }

  // Editing (the UiSystem calls these for the focused field; tests may too).
  void focus();
  void endEdit();
  void appendText(std::string_view utf8);
  void backspace();

  void pointerDown(const PointerEvent& e) override;
  void simulatedClick(const PointerEvent&) override { focus(); }
  void onDisable() override;

 private:
  std::string text_;
  bool focused_ = false;
};

// Number of UTF-8 characters in s (continuation bytes are not counted).
int utf8Length(std::string_view s);

}  // namespace platform
