/*
 * Lets the player rebind each action's key or pad button and shows the current bindings.
 * askForKey() and askForPad() only record what is awaited; update() then watches the input each
 * frame and hands the first press to KeyBindings, whose answer finish() shows. waitingFor_ holds
 * the awaited action's number, or -1 for none, and waitingForPad_ tells which device counts.
 */
#include "game/menu/controls_screen.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {
constexpr const char* kAsk = "press a key";
constexpr const char* kAskPad = "press a button";

std::string padText(const BoundActionInfo& info, const std::string& button) {
  // An action without a pad button shows the name of its axis instead.
  return button.empty() ? std::string(info.padAxis) : button;
}
}  // namespace

void ControlsScreen::onEnable() {
  KeyBindings::current().load(platform::Preferences::instance());
  waitingFor_ = -1;
  say("");
  refresh();
}

void ControlsScreen::onDisable() {
  // Closed while waiting: nothing is bound, and the menu's focus works again.
  waitingFor_ = -1;
  // update() is what otherwise gives navigation back, so closing the screen in the middle of a
  // wait has to do it here.
  if (auto* ui = engine().module<platform::UiSystem>()) ui->setNavigation(true);
}

void ControlsScreen::refresh() {
  const KeyBindings& b = KeyBindings::current();
  for (const BoundActionInfo& info : boundActions()) {
    // The action's number indexes both label arrays and is what waitingFor_ is compared with.
    const int i = static_cast<int>(info.action);
    std::string key = b.key(info.action);
    if (!info.fixedKey.empty()) key += " / " + std::string(info.fixedKey);
    if (auto* t = keyLabels[i].get()) t->text = (waitingFor_ == i && !waitingForPad_) ? kAsk : key;
    if (auto* t = padLabels[i].get()) {
      t->text = (waitingFor_ == i && waitingForPad_) ? kAskPad : padText(info, b.pad(info.action));
    }
  }
}

void ControlsScreen::say(const std::string& text) {
  if (auto* t = message.get()) t->text = text;
}

void ControlsScreen::askForKey(BoundAction action) {
  // There is one wait at a time: asking for another action, or for the other device, replaces it.
  waitingFor_ = static_cast<int>(action);
  waitingForPad_ = false;
  say("Press the new key for " + std::string(boundAction(action).label) + " (Escape: keep it).");
  refresh();
}

void ControlsScreen::askForPad(BoundAction action) {
  const BoundActionInfo& info = boundAction(action);
  // No wait begins for such an action; rebindPad() is called just for its message.
  if (info.pad.empty()) {
    say(KeyBindings::current().rebindPad(action, ""));  // the stick or trigger does it
    return;
  }
  waitingFor_ = static_cast<int>(action);
  waitingForPad_ = true;
  say("Press the new pad button for " + std::string(info.label) + " (Escape: keep it).");
  refresh();
}

void ControlsScreen::resetToDefaults() {
  KeyBindings::current().resetToDefaults();
  KeyBindings::current().save(platform::Preferences::instance());
  waitingFor_ = -1;
  say("Keys and buttons are back to their defaults.");
  refresh();
}

// An empty refusal means the binding was accepted, and only then is it saved. Either way the wait
// ends, so another try needs a new request.
void ControlsScreen::finish(const std::string& refusal) {
  waitingFor_ = -1;
  if (refusal.empty()) {
    KeyBindings::current().save(platform::Preferences::instance());
    say("Saved.");
  } else {
    say(refusal);
  }
  refresh();
}

void ControlsScreen::update() {
  auto* ui = engine().module<platform::UiSystem>();
  // While a key is awaited the arrows and Enter are candidates, not focus moves.
  if (ui) ui->setNavigation(!waiting());
  if (!waiting()) return;
  auto* input = engine().module<platform::Input>();
  if (!input) return;
  const auto action = static_cast<BoundAction>(waitingFor_);
  // Checked before the candidates, so Escape cancels a wait for a key or a button and is never
  // bound itself.
  if (input->keyDown("Escape")) {
    waitingFor_ = -1;
    say("");
    refresh();
    return;
  }
  if (!waitingForPad_) {
    if (input->keysDown().empty()) return;
    // Several keys in one frame: any one will do, the same one every time.
    std::string key = *input->keysDown().begin();
    // The smallest name in text order wins, whatever order the keys are held in: of "Space" and
    // "A" pressed together, "A" is bound.
    for (const std::string& k : input->keysDown()) key = std::min(key, k);
    finish(KeyBindings::current().rebindKey(action, key));
  } else {
    if (input->gamepadButtonsDown().empty()) return;
    std::string button = *input->gamepadButtonsDown().begin();
    for (const std::string& b : input->gamepadButtonsDown()) button = std::min(button, b);
    finish(KeyBindings::current().rebindPad(action, button));
  }
}
