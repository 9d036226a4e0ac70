#pragma once
// Small menu widgets: the quit confirmation (ExitPanel), a number label that counts up to its
// total within about a second whenever it is shown (ValueChange), a guard that keeps a screen's
// buttons unclickable for 2.2 s after it is shown (ButtonDelay) and the share button
// (NativeShare; on the desktop it copies the share text to the clipboard and shows that it did).

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class ExitPanel : public platform::Component {
 public:
  static ExitPanel* instance;

  void start() override;
  void onDestroy() override;
  // Hides the panel; there is no process of another runtime to end on the desktop.
  void ExitYes();
  void ExitNo();
};

class ValueChange : public platform::Component {
 public:
  float totalScore = 0;  // the number to reach
  float duration = 1;    // the count advances totalScore / duration per frame
  platform::Ref<platform::Text> number;

  void onEnable() override;

  // The label's text for the total: the shortest decimal form ("500", "12.5").
  static std::string totalText(float total);

 private:
  platform::Sequence count();
  float waitTime = 0;
  float totalTime = 1;
};

class ButtonDelay : public platform::Component {
 public:
  static constexpr double kDelay_s = 2.2;
  std::vector<platform::Ref<platform::Button>> buttons;

  void onEnable() override;
  void enableButton();
};

class NativeShare : public platform::Component {
 public:
  static constexpr double kNoteSeconds = 2.0;
  std::string subject;
  std::string ShareMessage;
  // Shown for a moment after the text went to the clipboard (optional).
  platform::ObjectHandle copiedNote;

  void Share();
  // Times Share() put the text on the clipboard.
  int copies() const { return copies_; }

 private:
  int copies_ = 0;
};
