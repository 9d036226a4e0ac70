#pragma once
// OnEvent: relays its object's show, hide and trigger events to whatever scene set-up binds.
// It does not filter by tag: any collider entering or leaving its trigger zone fires.
// (The four events carry an Event suffix: C++ keeps a field from sharing a callback's name.)

#include <functional>

#include "platform/core/component.h"

class OnEvent : public platform::Component {
 public:
  std::function<void()> onEnableEvent;
  std::function<void()> onDisableEvent;
  std::function<void()> onTriggerEnterEvent;
  std::function<void()> onTriggerExitEvent;

  void onEnable() override {
    if (onEnableEvent) onEnableEvent();
  }
  void onDisable() override {
    if (onDisableEvent) onDisableEvent();
  }
  void onTriggerEnter(platform::Collider&) override {
    if (onTriggerEnterEvent) onTriggerEnterEvent();
  }
  void onTriggerExit(platform::Collider&) override {
    if (onTriggerExitEvent) onTriggerExitEvent();
  }
};
