/*
 * Passes the events of an animated panel's clip on to the menu controller and the menu sound.
 * handleClipEvent() picks the method by name, and the method calls the singleton concerned. Each
 * such call checks the singleton first, so an event that arrives while there is none is dropped.
 */
#include "game/menu/animation_completed.h"

#include "game/menu/menu_audio_manager.h"
#include "game/menu/ui_manager.h"

void AnimationCompleted::CallMethod() {
  if (auto* ui = UI_Manager::Instance) ui->runAfterAnimation();
}

void AnimationCompleted::BackCallMethod() {
  if (auto* ui = UI_Manager::Instance) ui->runBackFrom();
}

void AnimationCompleted::DisableNoTouch() {}

void AnimationCompleted::PlayBlockClickSound() {
  if (auto* a = MenuAudioManager::instance) a->PlayBlockClick();
}

void AnimationCompleted::PlayModeopenSound() {
  if (auto* a = MenuAudioManager::instance) a->PlayUISFX("ModeOpenSFX");
}

void AnimationCompleted::PlayShuffleCard() {
  // Stays switched on until StopShuffleCard() passes false, so a clip that sends the one event
  // needs the other too.
  if (auto* a = MenuAudioManager::instance) a->Toggleshufflecard(true);
}

void AnimationCompleted::StopShuffleCard() {
  if (auto* a = MenuAudioManager::instance) a->Toggleshufflecard(false);
}

void AnimationCompleted::handleClipEvent(const std::string& eventName) {
  // Names must match exactly, including upper and lower case.
  if (eventName == "CallMethod")
    CallMethod();
  else if (eventName == "BackCallMethod")
    BackCallMethod();
  else if (eventName == "DisableNoTouch")
    DisableNoTouch();
  else if (eventName == "PlayBlockClickSound")
    PlayBlockClickSound();
  else if (eventName == "PlayModeopenSound")
    PlayModeopenSound();
  else if (eventName == "PlayShuffleCard")
    PlayShuffleCard();
  else if (eventName == "StopShuffleCard")
    StopShuffleCard();
}
