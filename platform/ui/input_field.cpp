/*
 * Edits the field's text and reports changes. Typing and Backspace go through setText, which
 * applies the limit and runs onValueChanged only if the text differs.
 */
#include "platform/ui/input_field.h"

namespace platform {

int utf8Length(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

void InputField::setText(std::string text) {
  if (characterLimit > 0) {
    // Cut at a character boundary.
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      // Counts only first bytes of characters: with limit 2, "aéb" (4 bytes) is cut at byte 3.
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == characterLimit) {
        text.resize(i);
        break;
      }
    }
  }
  if (text == text_) return;
  text_ = std::move(text);
  onValueChanged.invoke(text_);
}

void InputField::focus() {
  if (!isInteractable()) return;
  focused_ = true;
}

void InputField::endEdit() {
  if (!focused_) return;
  // Cleared first, so an endEdit call from the handler does nothing.
  focused_ = false;
  onEndEdit.invoke(text_);
}

void InputField::appendText(std::string_view utf8) {
  if (!focused_ || utf8.empty()) return;
  std::string clean;
  for (char c : utf8) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;  // no control codes
  }
  setText(text_ + clean);
}

void InputField::backspace() {
  if (!focused_ || text_.empty()) return;
  std::string t = text_;
  size_t i = t.size();
  while (i > 0) {
    --i;
    // Stops at the last character's first byte, so all its bytes are removed together.
    if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) break;
  }
  t.resize(i);
  setText(std::move(t));
}

void InputField::pointerDown(const PointerEvent& e) {
  if (!isInteractable()) return;
  Selectable::pointerDown(e);
  focus();
}

void InputField::onDisable() {
  Selectable::onDisable();
  endEdit();
}

}  // namespace platform
