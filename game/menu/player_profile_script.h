#pragma once
// The player-name widget of the menu: a text field to type the name and a label that shows it.
// A stored "PlayerName" shows in the label on the first frame; the profile button brings the
// field back, and finishing the edit with some text stores it.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class InputField;
class Text;
}  // namespace platform

class PlayerProfileScript : public platform::Component {
 public:
  platform::Ref<platform::InputField> playerNameInput;
  platform::Ref<platform::Text> playerNameLabel;

  void start() override;
  void Profileclick();
  void EnterNameDone();
};
