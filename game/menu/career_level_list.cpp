/*
 * Sets the locks of the career level list from the stored count of open levels and stores the
 * level chosen.
 */
#include "game/menu/career_level_list.h"

#include <algorithm>

#include "game/menu/ui_manager.h"
#include "game/state/pref_keys.h"
#include "platform/prefs/preferences.h"

void CareerLevelList::InitializePickAndDrop() {
  int open = std::min(getPref(pref::kLevelsUnlockedS), kCareerLevels);
  for (int i = 0; i < static_cast<int>(LevelDay_Locks.size()); ++i) {
    // With 3 levels open, indexes 0 to 2 lose their lock and index 3, level 4, keeps it.
    setShown(LevelDay_Locks[i], i >= open);
  }
}

void CareerLevelList::LoadLevelNo(int lvl) {
  if (lvl <= kCareerLevels) setPref(pref::kPdCurrentLevel, lvl);
}
