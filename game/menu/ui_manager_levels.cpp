// The career level list's locks and level choice.
#include <algorithm>

#include "game/menu/ui_manager.h"
#include "platform/prefs/preferences.h"

void UI_Manager::InitializePickAndDrop() {
  // With 4 levels unlocked, entries 0 to 3 lose their lock and entry 4 onwards keeps it. Stored
  // counts above 15 are treated as 15.
  int open = std::min(platform::Preferences::instance().getInt("LevelsUnlocked_s"), kCareerLevels);
  for (int i = 0; i < static_cast<int>(LevelDay_Locks.size()); ++i) {
    setShown(LevelDay_Locks[i], i >= open);
  }
}

void UI_Manager::LoadLevelNo(int lvl) {
  // A number above 15 is ignored and the earlier choice stays.
  if (lvl <= kCareerLevels) platform::Preferences::instance().setInt("PD_CurrentLevel", lvl);
}
