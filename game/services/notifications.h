#pragma once
// Notifications: on its first frame, registers the reminder channel and schedules one reminder
// 24 hours after now (the device's local time). Nothing cancels earlier reminders, so every
// start of the game schedules one more. It lives on the services object, which starts once per
// launch. The channel and texts are the game's; see the constants below.

#include <chrono>
#include <memory>

#include "platform/core/component.h"

namespace platform {
class NotificationCenter;
}

class Notifications : public platform::Component {
 public:
  static constexpr const char* kChannelId = "channel_id";
  static constexpr const char* kChannelName = "Default Channel";
  static constexpr const char* kChannelDescription = "Generic notifications";
  static constexpr int kChannelImportance = 3;
  static constexpr const char* kTitle = "Brennoway";
  static constexpr const char* kText = "The passengers are waiting at the stop";
  static constexpr const char* kSmallIcon = "app_icon_small";
  static constexpr const char* kLargeIcon = "app_icon_large";
  static constexpr std::chrono::hours kDelay{24};

  std::shared_ptr<platform::NotificationCenter> center;

  void start() override;
  void onApplicationQuit() override;
};
