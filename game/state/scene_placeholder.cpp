/*
 * Logs the absent scene, then schedules one delayed load of the menu, skipped when that build
 * index does not exist or is already active.
 */
#include "game/state/scene_placeholder.h"

#include "game/state/first_run_defaults.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

void ScenePlaceholder::start() {
  platform::log::info("scene \"" + sceneName + "\" is not part of this build yet");
  if (!returns) return;
  invoke("ReturnToMenu", returnAfterSeconds, [this] {
    if (engine().scenes().count() > returnToBuildIndex &&
        engine().activeScene().buildIndex() != returnToBuildIndex) {
      engine().scenes().load(returnToBuildIndex);
    }
  });
}
