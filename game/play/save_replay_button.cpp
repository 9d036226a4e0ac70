/*
 * Saves the replay on a press and shows the path or the error in the message; only a successful
 * save greys the button, so a failed one can be tried again.
 */
#include "game/play/save_replay_button.h"

#include "game/state/replay_saver.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void SaveReplayButton::onEnable() {
  if (auto* b = button.get()) b->interactable = true;
  if (auto* t = message.get()) t->text.clear();
}

void SaveReplayButton::save() {
  const ReplaySaveResult saved = saveReplay();
  if (auto* t = message.get()) {
    t->text = saved.ok() ? "Replay saved: " + saved.path : "Replay not saved: " + saved.error;
  }
  if (saved.ok()) {
    if (auto* b = button.get()) b->interactable = false;
  }
}
