/*
 * Draws a row of locks and the bars between them from one stored count, and stores the settings a
 * chosen challenge starts with. Both start and onEnable go through refresh, so the row follows the
 * stored count each time it comes up. prepareChallenge touches no widget, so it works without the
 * list.
 */
#include "game/modes/challenge_ui_controller.h"

#include <algorithm>

#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/image.h"

void ChallengeUIController::start() {
  refresh();
}

void ChallengeUIController::refresh() {
  unlockedCount = getPref(pref::kCompleteChallenges);
  const int n = static_cast<int>(ChallengesButtons.size());
  for (int i = 0; i < n; ++i) {
    if (auto* lock = ChallengesButtons[static_cast<std::size_t>(i)].get()) {
      lock->setActive(i >= unlockedCount);
    }
  }
  // With unlockedCount 3, locks 0 to 2 are hidden and fills 0 and 1 are full; with 0 or 1 no fill
  // is.
  for (std::size_t i = 0; i < fills.size(); ++i) {
    // Segment i joins challenge i + 1 to i + 2: full once challenge i + 2 is open.
    if (auto* f = fills[i].get()) f->fillAmount = static_cast<int>(i) + 1 < unlockedCount ? 1 : 0;
  }
}

void prepareChallenge(int index) {
  auto& prefs = platform::Preferences::instance();
  setPref(prefs, pref::kCurrentChallenge, index);
  setPref(prefs, pref::kWeather, index <= 3 ? 0 : (index <= 6 ? 1 : 2));
  setPref(prefs, pref::kPdCurrentLevel, 1);
  VelstraPkg::MyGlobalValues::lvlmode = static_cast<int>(LevelMode::Challenge);
}
