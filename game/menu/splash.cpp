/*
 * Writes both sound preferences in awake(), then start() launches a sequence whose waits let
 * frames go on until the menu scene is loaded.
 */
#include "game/menu/splash.h"

#include "game/state/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"

void Splash::awake() {
  auto& prefs = platform::Preferences::instance();
  // Written without reading first, so earlier values are replaced.
  setPref(prefs, pref::kSetSound, 1.0f);
  setPref(prefs, pref::kSetMusic, 1.0f);
}

void Splash::start() {
  startSequence(run());
}

platform::Sequence Splash::run() {
  co_await platform::WaitSeconds{kServiceDelay_s};
  if (auto* services = pkgManagerObj.get()) services->setActive(true);
  co_await platform::WaitSeconds{kMenuDelay_s};
  engine().scenes().load("UI");
}
