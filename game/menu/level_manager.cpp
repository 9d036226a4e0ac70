/*
 * Mirrors the saved unlock count into the shared LevelHandler and draws the grid from it. A level
 * press is checked against that count, and CurrentLevel is set before the parking scene loads.
 */
#include "game/menu/level_manager.h"

#include <algorithm>

#include "game/state/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

void LevelManager::start() {
  refresh();
}

void LevelManager::onEnable() {
  // The first enable comes before start(), which refreshes anyway.
  if (started()) refresh();
}

void LevelManager::refresh() {
  if (!levelHandler) return;
  auto& prefs = platform::Preferences::instance();
  // The saved count replaces the handler's own at every refresh.
  levelHandler->LevelsUnlocked = getPref(prefs, pref::kLevelUnlocked);
  // Limited to the locks present: a count of 35 with 30 locks lifts 30.
  int open = std::min<int>(levelHandler->LevelsUnlocked, static_cast<int>(Locks.size()));
  for (int i = 0; i < open; ++i) {
    if (auto* lock = Locks[i].get()) lock->setActive(false);
  }
  int count = std::min<int>(kLevels, static_cast<int>(buttons.size()));
  for (int i = 0; i < count; ++i) {
    auto* b = buttons[i].get();
    auto* image = b ? b->gameObject().getComponent<platform::Image>() : nullptr;
    if (image) image->color = i == levelHandler->CurrentLevel ? colorOverlay : platform::Color();
  }
}

void LevelManager::OnLevelSelect(int levelNumber) {
  auto& prefs = platform::Preferences::instance();
  // A stored 6, as written by RouteManager::OnRouteSelect, is kept; other values become 4.
  if (getPref(prefs, pref::kParkingTut) != 6) setPref(prefs, pref::kParkingTut, 4);
  // Levels count from 0 but the unlocked total from 1, so a total of 3 opens levels 0 to 2.
  if (levelHandler && levelHandler->LevelsUnlocked >= levelNumber + 1) {
    levelHandler->CurrentLevel = levelNumber;
    engine().scenes().load(kParkingScene);
  }
}

void LevelManager::quickPlay() {
  engine().scenes().load(kParkingScene);
}

void LevelManager::unlockLevel() {
  if (levelHandler && levelHandler->LevelsUnlocked >= levelHandler->CurrentLevel) {
    levelHandler->LevelsUnlocked += 1;
  }
}

void LevelManager::gearCounterFunc(int val) {
  // The value is static, so it outlives this component and its scene.
  gearCounter = val;
}
