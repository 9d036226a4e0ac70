#pragma once
// The Controls screen (from the settings): every action with its key and its pad button. A
// press on either asks for the new one ("press a key"); the next key or pad button is bound if
// the rules in key_bindings.h allow it, else the refusal is shown and the old one stays.
// Escape gives up waiting. Reset puts back the defaults. Every change is saved at once.

#include <array>
#include <string>

#include "game/play/key_bindings.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Text;
}

class ControlsScreen : public platform::Component {
 public:
  // Filled by the builder: each row's key and pad button labels, and the message line.
  std::array<platform::Ref<platform::Text>, kBoundActions> keyLabels, padLabels;
  platform::Ref<platform::Text> message;

  void onEnable() override;
  void onDisable() override;
  void update() override;

  void askForKey(BoundAction action);
  void askForPad(BoundAction action);
  void resetToDefaults();
  bool waiting() const { return waitingFor_ >= 0; }

 private:
  void refresh();
  void finish(const std::string& refusal);
  void say(const std::string& text);

  int waitingFor_ = -1;
  bool waitingForPad_ = false;
};
