/*
 * Keeps the first instance across scene loads and destroys later duplicates; onDestroy clears
 * Instance only for its holder, so a removed duplicate leaves the survivor registered.
 */
#include "game/modes/environment_spawner.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"

EnvironmentSpawner* EnvironmentSpawner::Instance = nullptr;

void EnvironmentSpawner::awake() {
  if (Instance && Instance != this) {
    scene().destroy(&gameObject());
    return;
  }
  Instance = this;
  engine().dontDestroyOnLoad(&gameObject());
}

void EnvironmentSpawner::onDestroy() {
  if (Instance == this) Instance = nullptr;
}
