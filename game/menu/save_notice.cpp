/*
 * Compares the store's last save error with the one already handled on each late update and
 * rewrites the message only when the reason changed. The panel is switched only when its active
 * state disagrees with there being an error.
 */
#include "game/menu/save_notice.h"

#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text.h"

std::string SaveNotice::messageFor(const std::string& reason) {
  return "Progress could not be saved: " + reason;
}

void SaveNotice::start() {
  if (platform::GameObject* t = target.get()) t->setActive(false);
}

void SaveNotice::lateUpdate() {
  const std::string& reason = platform::Preferences::instance().lastSaveError();
  if (reason != shownReason_) {
    shownReason_ = reason;
    // A cleared reason leaves the old text alone, since the panel is hidden just below.
    if (platform::Text* t = message.get(); t && !reason.empty()) t->text = messageFor(reason);
  }
  if (platform::GameObject* t = target.get(); t && t->activeSelf() != !reason.empty()) {
    t->setActive(!reason.empty());
  }
}
