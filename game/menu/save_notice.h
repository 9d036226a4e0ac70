#pragma once
// SaveNotice: tells the player, on screen, that progress is not reaching the disk. While the
// preference store's last save failed, the message object is shown with "Progress could not be
// saved" and the reason; once a later save succeeds it goes away. The store itself retries at
// every save point and on quit.
//
// Put it on an object that stays active (the canvas) and point target at the message panel and
// message at its text.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Text;
}

class SaveNotice : public platform::Component {
 public:
  platform::ObjectHandle target;
  platform::Ref<platform::Text> message;

  // The line shown for a failure reason.
  static std::string messageFor(const std::string& reason);

  void start() override;
  void lateUpdate() override;

 private:
  std::string shownReason_;
};
