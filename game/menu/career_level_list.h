#pragma once
// The career level list: a lock over every route not opened yet ("LevelsUnlocked_s" routes are
// open), and the level a tile chooses.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class CareerLevelList : public platform::Component {
 public:
  static constexpr int kCareerLevels = 15;

  std::vector<platform::ObjectHandle> LevelDay_Locks;  // level 1 first

  // Shows the lock of each level beyond the open ones.
  void InitializePickAndDrop();
  // Stores the chosen level for the gameplay scene (0 is the long route); one past the last
  // career level is no choice.
  static void LoadLevelNo(int lvl);
};
