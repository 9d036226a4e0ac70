#pragma once
// The small components of the result screens and the parking scene:
//   NextlevelManager   parking scene: next level, reload, home, pause (one per scene)
//   HideRevive         end of the revive offer's countdown (bound to the clip's end event)

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/template.h"

class LevelHandler;

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

class NextlevelManager : public platform::Component {
 public:
  static NextlevelManager* instance;
  static constexpr int kParkingLevels = 30;

  LevelHandler* levelHandler = nullptr;  // the shared asset; defaults to the run's one
  platform::ObjectHandle PausePanel;
  std::vector<int> counter = std::vector<int>(kParkingLevels, 1);  // gear counter per level
  bool istouchDisable = false;  // the parking orbit camera ignores touches while set

  void awake() override;
  void onDestroy() override;

  void NextLevel();  // up to the 30th level; nothing after it
  void Reload();
  void Home();
  void Pause();  // toggles between paused (time scale 0, panel shown) and running
  void touchcheck(bool count);

  // The parking gear counter (LevelManager::gearCounter) is owned by the menu; it publishes a
  // setter here. Unset: the value is only remembered in lastGearCounter.
  static void setGearCounterSink(void (*sink)(int));
  static inline int lastGearCounter = -1;

 private:
  static inline void (*gearCounterSink_)(int) = nullptr;
};

class HideRevive : public platform::Component {
 public:
  void HideRevivePanel();
};
