/*
 * Passes the process-wide store to the defaults variant without sound.
 */
#include "game/state/player_prefs_manager.h"

#include "game/state/first_run_defaults.h"
#include "platform/prefs/preferences.h"

void PlayerPrefsManager::start() {
  writePlayerPrefsManagerDefaults(platform::Preferences::instance());
}
