/*
 * Showing a widget or pressing its button sets off the work here: the count-up label and the
 * button guard start when enabled, the exit panel and the share button act when called. Timed
 * parts run as a sequence or a delayed call, so nothing blocks the frame.
 */
#include "game/menu/small_widgets.h"

#include <charconv>
#include <cmath>

#include "game/menu/menu_links.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

ExitPanel* ExitPanel::instance = nullptr;

void ExitPanel::start() {
  instance = this;
}

void ExitPanel::onDestroy() {
  // Cleared only if it still points here, so destroying an older panel does not drop a newer one.
  if (instance == this) instance = nullptr;
}

void ExitPanel::ExitYes() {
  gameObject().setActive(false);
}

void ExitPanel::ExitNo() {
  gameObject().setActive(false);
}

std::string ValueChange::totalText(float total) {
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, total).ptr;
  return std::string(buf, end);
}

void ValueChange::onEnable() {
  startSequence(count());
}

// With a total of 500 and a duration of 50 the step is 10, so the label runs 1, 11, 21 and so on.
// A duration of 0 steps by the whole total, which avoids the division.
platform::Sequence ValueChange::count() {
  totalTime = 1;
  waitTime = 0;
  float c = 1;
  while (waitTime <= totalTime) {
    if (c <= totalScore) {
      if (auto* t = number.get()) t->text = std::to_string(static_cast<long long>(std::ceil(c)));
      c += duration != 0 ? totalScore / duration : totalScore;
    }
    waitTime += time().deltaTime();
    co_await platform::WaitFrames{1};
    // While the count is running, the next pass overwrites this in the same frame; it stays
    // visible once c has passed the total or the time is up, so the label ends on the exact total.
    if (auto* t = number.get()) t->text = totalText(totalScore);
  }
}

void ButtonDelay::onEnable() {
  for (auto& b : buttons) {
    if (auto* button = b.get()) button->interactable = false;
  }
  // Each showing schedules its own call; an earlier one may free the buttons early.
  invoke("enableButton", kDelay_s, [this] { enableButton(); });
}

void ButtonDelay::enableButton() {
  for (auto& b : buttons) {
    if (auto* button = b.get()) button->interactable = true;
  }
}

void NativeShare::Share() {
  std::string text = subject.empty() ? ShareMessage : subject + "\n" + ShareMessage;
  if (!menu_links::copyToClipboard(text)) {
    platform::log::info("share: no clipboard here; the text was: " + text);
    return;
  }
  ++copies_;
  if (auto* note = copiedNote.get()) {
    note->setActive(true);
    invoke("HideCopiedNote", kNoteSeconds, [this] {
      if (auto* n = copiedNote.get()) n->setActive(false);
    });
  }
}
