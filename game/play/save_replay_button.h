#pragma once
// "Save replay" on a result panel: one press writes the replay of the run so far (see
// replay_saver.h) and says on the panel where it went, or why it could not. The button then
// stays greyed, so a second press does not write the same run twice; it comes back the next
// time the panel opens.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class SaveReplayButton : public platform::Component {
 public:
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Text> message;

  void onEnable() override;
  void save();
};
