#include "game/services/rewarded_button.h"

#include "game/services/my_pkg_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void RewardedButton::onEnable() {
  refresh(true);
}

void RewardedButton::update() {
  refresh(false);
}

void RewardedButton::refresh(bool force) {
  MyPkgManager* m = MyPkgManager::Instance;
  const bool playing = m && m->rewardedShowing();
  const bool ready = m && !playing && m->anyRewardedReady();
  if (platform::Text* t = label.get()) {
    t->text = playing ? kPlayingLabel : ready ? readyLabel : kNoAdvertLabel;
  }
  if (known_ && !force && ready == ready_) return;
  // Only the change is applied: the level controller disables the button while it waits for an
  // advert it asked for, and that must stand until the advert ends.
  if (platform::Button* b = button.get()) {
    if (!ready) {
      b->interactable = false;
    } else if (!known_ || !ready_ || force) {
      b->interactable = true;
    }
  }
  ready_ = ready;
  known_ = true;
}
