/*
 * Keeps one instance alive across scene loads, where it watches for the back key and drives the
 * quit popup.
 */
#include "game/services/ads_managers.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

AdsManagers* AdsManagers::Instance = nullptr;

void AdsManagers::awake() {
  if (Instance && Instance != this) {
    // Should update() still run before the destruction takes effect, this flag keeps the duplicate
    // from answering the key.
    duplicate_ = true;
    scene().destroy(&gameObject());
    return;
  }
  Instance = this;
  engine().dontDestroyOnLoad(&gameObject());
}

void AdsManagers::onDestroy() {
  // A duplicate going away must leave the surviving instance's pointer alone.
  if (Instance == this) Instance = nullptr;
}

void AdsManagers::update() {
  if (duplicate_) return;
  platform::Input* input = engine().module<platform::Input>();
  if (!input || !input->keyUp(kBackKey)) return;
  if (platform::GameObject* popup = exitPopup.get()) popup->setActive(true);
}

void AdsManagers::ExitYes() {
  engine().requestQuit();
}

void AdsManagers::ExitNo() {
  if (platform::GameObject* popup = exitPopup.get()) popup->setActive(false);
}

void AdsManagers::load_next_level() {
  engine().scenes().loadAsync(kNextLevelScene);
}
