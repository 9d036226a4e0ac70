#include "game/modes/challenge_ui_controller.h"

#include <algorithm>

#include "game/state/global_values.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/image.h"

void ChallengeUIController::start() {
  refresh();
}

void ChallengeUIController::refresh() {
  unlockedCount = platform::Preferences::instance().getInt("CompleteChallenges", 1);
  const int n = static_cast<int>(ChallengesButtons.size());
  for (int i = 0; i < n; ++i) {
    if (auto* lock = ChallengesButtons[static_cast<std::size_t>(i)].get()) {
      lock->setActive(i >= unlockedCount);
    }
  }
  for (std::size_t i = 0; i < fills.size(); ++i) {
    // Segment i joins challenge i + 1 to i + 2: full once challenge i + 2 is open.
    if (auto* f = fills[i].get()) f->fillAmount = static_cast<int>(i) + 1 < unlockedCount ? 1 : 0;
  }
}

void prepareChallenge(int index) {
  auto& prefs = platform::Preferences::instance();
  prefs.setInt("CurrentChallenge", index);
  prefs.setInt("Weather", index <= 3 ? 0 : (index <= 6 ? 1 : 2));
  prefs.setInt("PD_CurrentLevel", 1);
  VelstraPkg::MyGlobalValues::lvlmode = static_cast<int>(LevelMode::Challenge);
}
