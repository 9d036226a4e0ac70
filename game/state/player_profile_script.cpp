/*
 * Shows the player name either as a label or as an editable field, switching the two objects on
 * and off in opposite directions. Each reference is checked before use, so a scene may leave one
 * unset.
 */
#include "game/state/player_profile_script.h"

#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

void PlayerProfileScript::start() {
  auto& prefs = platform::Preferences::instance();
  // With no stored name, both objects keep the active state the scene gave them.
  if (!prefs.hasKey("PlayerName")) return;
  if (auto* label = playerNameLabel.get()) {
    label->text = prefs.getString("PlayerName");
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
  // An empty edit leaves the field open and the stored name unchanged.
  if (!field || field->text().empty()) return;
  field->gameObject().setActive(false);
  if (auto* label = playerNameLabel.get()) {
    label->text = field->text();
    label->gameObject().setActive(true);
    platform::Preferences::instance().setString("PlayerName", label->text);
  }
}
