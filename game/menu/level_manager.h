#pragma once
// The parking mode's level grid: reads the unlocked count from "levelUnlocked" whenever it is
// shown, lifts the locks of open levels, tints the current level's button and loads the parking
// scene for an open level.

#include <vector>

#include "game/state/shared_assets.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/color.h"

namespace platform {
class Button;
}

class LevelManager : public platform::Component {
 public:
  static constexpr int kLevels = 30;
  static constexpr const char* kParkingScene = "Vovariz Udav Odiz";
  // The direction the parking controls start a level with: 1 forward, other values reverse.
  static inline int gearCounter = 1;

  LevelHandler* levelHandler = &LevelHandler::instance();
  std::vector<platform::ObjectHandle> Locks;
  std::vector<platform::Ref<platform::Button>> buttons;  // the 30 level buttons (scene set-up)
  platform::Color colorOverlay{0, 0.9f, 1, 0.9f};

  void start() override;
  void onEnable() override;

  void OnLevelSelect(int levelNumber);  // 0-based
  void quickPlay();
  void unlockLevel();
  void gearCounterFunc(int val);

 private:
  void refresh();
};
