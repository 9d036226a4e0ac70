#pragma once
// LogsManager: turns the game's log output on or off (enableLogs, scene set-up). On, the lines
// the program prints anyway; off, only errors.

#include "platform/core/component.h"

class LogsManager : public platform::Component {
 public:
  bool enableLogs = true;

  void awake() override;
};
