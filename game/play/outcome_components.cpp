/*
 * Runs the parking scene's menu actions and passes the end of the revive countdown to GamePlay.
 * The chosen level lives in the shared LevelHandler, so NextLevel() advances it and reloads the
 * same scene, while Reload() loads that scene with the level unchanged. Pausing stops the engine's
 * time scale, so each way out of the scene sets it back to 1 first.
 */
#include "game/play/outcome_components.h"

#include "game/play/game_play.h"
#include "game/play/play_helpers.h"
#include "game/services/my_pkg_manager.h"
#include "game/services/store_pages.h"
#include "game/state/shared_assets.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

using namespace play_detail;

NextlevelManager* NextlevelManager::instance = nullptr;

namespace {
constexpr const char* kParkingScene = "Vovariz Udav Odiz";
constexpr const char* kMenuScene = "UI";
constexpr int kLastLevelWithNext = 28;  // 0-based: the 30th level has no next one
}  // namespace

void NextlevelManager::awake() {
  instance = this;
  // A handler assigned before awake() is kept; the shared one only fills an empty pointer.
  if (!levelHandler) levelHandler = &LevelHandler::instance();
}

void NextlevelManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

void NextlevelManager::setGearCounterSink(void (*sink)(int)) {
  gearCounterSink_ = sink;
}

void NextlevelManager::NextLevel() {
  engine().time().setTimeScale(1);
  // Level 28 can still advance to 29; from 29 on the call only restores the time scale.
  if (!levelHandler || levelHandler->CurrentLevel > kLastLevelWithNext) return;
  ++levelHandler->CurrentLevel;
  int i = levelHandler->CurrentLevel;
  // The gear count is for the level just entered: going from 4 to 5 reads counter[5]. A level with
  // no entry gets 1.
  int gears =
      (i >= 0 && i < static_cast<int>(counter.size())) ? counter[static_cast<std::size_t>(i)] : 1;
  lastGearCounter = gears;
  if (gearCounterSink_) gearCounterSink_(gears);
  engine().scenes().load(kParkingScene);
}

void NextlevelManager::Reload() {
  engine().time().setTimeScale(1);
  engine().scenes().load(kParkingScene);
}

void NextlevelManager::Home() {
  engine().time().setTimeScale(1);
  if (auto* ads = MyPkgManager::Instance) ads->HidePrimaryRect();
  engine().scenes().load(kMenuScene);
}

void NextlevelManager::Pause() {
  // Any scale other than 1 counts as paused, so a call during slow motion at 0.5 resumes full
  // speed instead of pausing.
  if (engine().time().timeScale() != 1) {
    show(PausePanel, false);
    engine().time().setTimeScale(1);
  } else {
    show(PausePanel, true);
    engine().time().setTimeScale(0);
  }
}

void NextlevelManager::touchcheck(bool count) {
  istouchDisable = count;
}

void HideRevive::HideRevivePanel() {
  if (GamePlay::instance) GamePlay::instance->HideRevivefunction();
}
