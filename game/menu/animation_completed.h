#pragma once
// The relay on an animated menu panel: its clip events call back into the menu controller
// (UI_Manager::Instance) and the menu sound. handleClipEvent() maps a clip event name to the
// operation of the same name, so a scene can wire ClipAnimation::onClipEvent straight to it.

#include <string>

#include "platform/core/component.h"

class AnimationCompleted : public platform::Component {
 public:
  void CallMethod();      // runs the step recorded in UI_Manager::AfterAnimation
  void BackCallMethod();  // runs the step recorded in UI_Manager::BackFrom
  void DisableNoTouch();
  void PlayBlockClickSound();
  void PlayModeopenSound();
  void PlayShuffleCard();
  void StopShuffleCard();

  // "CallMethod", "BackCallMethod", ... ; other names do nothing.
  void handleClipEvent(const std::string& eventName);
};
