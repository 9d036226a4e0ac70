/*
 * Switches between the name field and the name label, so that one is shown while the other is
 * hidden, and keeps the name in the preferences.
 */
#include "game/menu/player_profile_script.h"

#include "game/state/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

void PlayerProfileScript::start() {
  auto& prefs = platform::Preferences::instance();
  // Without a stored name both objects stay as the scene set them.
  if (!hasPref(prefs, pref::kPlayerName)) return;
  if (auto* label = playerNameLabel.get()) {
    label->text = getPref(prefs, pref::kPlayerName);
    label->gameObject().setActive(true);
  }
  if (auto* field = playerNameInput.get()) field->gameObject().setActive(false);
}

void PlayerProfileScript::Profileclick() {
  if (auto* field = playerNameInput.get()) field->gameObject().setActive(true);
  if (auto* label = playerNameLabel.get()) label->gameObject().setActive(false);
}

void PlayerProfileScript::EnterNameDone() {
  auto* field = playerNameInput.get();
  // An empty field stays open and the stored name is left untouched.
  if (!field || field->text().empty()) return;
  field->gameObject().setActive(false);
  if (auto* label = playerNameLabel.get()) {
    label->text = field->text();
    label->gameObject().setActive(true);
    setPref(pref::kPlayerName, label->text);
  }
}
