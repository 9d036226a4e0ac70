#include "game/tutorial/tut_black_screen.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

void TutBlackScreen::onEnable() {
  if (auto* top = scene().findWithTag(kTopPanelTag)) {
    top->setActive(false);
    hidden_ = top->handle();
  }
}

void TutBlackScreen::onDisable() {
  // Only the bar this overlay hid: a screen that hid it for its own reasons keeps it hidden.
  if (auto* top = hidden_.get()) {
    if (!top->destroyPending()) top->setActive(true);
  }
  hidden_.reset();
}
