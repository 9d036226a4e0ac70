#include "game/tutorial/tutorial_ui.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"

int TutorialUI::levelsOpen() const {
  auto& prefs = platform::Preferences::instance();
  int saved = prefs.hasKey("levelUnlocked") ? prefs.getInt("levelUnlocked") : 1;
  return std::max(saved, levelHandler ? levelHandler->LevelsUnlocked : 1);
}

void TutorialUI::start() {
  auto& prefs = platform::Preferences::instance();
  const int open = levelsOpen();
  if (!prefs.hasKey("ParkingTut") && open == 1) prefs.setInt("ParkingTut", kStarted);
  if (open > kSkipLevels && prefs.getInt("ParkingTut") <= kLevelChosen) {
    prefs.setInt("ParkingTut", kSkipped);
  }
}

void TutorialUI::update() {
  const bool beginner = levelsOpen() <= 1;
  const int count = std::min<int>(kPointers, static_cast<int>(arrowObject.size()));
  for (int i = 0; i < count; ++i) {
    if (i == kRoutePointer) continue;
    auto* o = arrowObject[i].get();
    if (o && o->activeSelf() != beginner) o->setActive(beginner);
  }
  if (platform::Preferences::instance().getInt("ParkingTut") > kSkipped && kRoutePointer < count) {
    if (auto* o = arrowObject[kRoutePointer].get()) o->setActive(false);
  }
}
