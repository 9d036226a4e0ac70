/*
 * Settles the saved tutorial step once in start, then matches the pointers to the open-level count
 * and that step on every update.
 */
#include "game/tutorial/tutorial_ui.h"

#include <algorithm>

#include "game/state/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"

int TutorialUI::levelsOpen() const {
  auto& prefs = platform::Preferences::instance();
  int saved = getPref(prefs, pref::kLevelUnlocked);
  // Without a levelHandler the floor is 1, which still counts as a beginner.
  return std::max(saved, levelHandler ? levelHandler->LevelsUnlocked : 1);
}

void TutorialUI::start() {
  auto& prefs = platform::Preferences::instance();
  const int open = levelsOpen();
  if (!hasPref(prefs, pref::kParkingTut) && open == 1) setPref(prefs, pref::kParkingTut, kStarted);
  // Strict on the level count: ten open levels keep the tutorial, eleven skip it.
  if (open > kSkipLevels && getPref(prefs, pref::kParkingTut) <= kLevelChosen) {
    setPref(prefs, pref::kParkingTut, kSkipped);
  }
}

void TutorialUI::update() {
  const bool beginner = levelsOpen() <= 1;
  const int count = std::min<int>(kPointers, static_cast<int>(arrowObject.size()));
  for (int i = 0; i < count; ++i) {
    if (i == kRoutePointer) continue;
    auto* o = arrowObject[i].get();
    // Compared first so that setActive runs only on a change.
    if (o && o->activeSelf() != beginner) o->setActive(beginner);
  }
  // This only ever hides the route pointer; nothing here shows it again.
  if (getPref(pref::kParkingTut) > kSkipped && kRoutePointer < count) {
    if (auto* o = arrowObject[kRoutePointer].get()) o->setActive(false);
  }
}
