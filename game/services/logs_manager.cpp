#include "game/services/logs_manager.h"

#include "platform/core/log.h"

void LogsManager::awake() {
  // On leaves the level the program chose; off still lets errors through (a bad content file
  // must always be told).
  if (!enableLogs) platform::log::setPrintLevel(platform::LogLevel::Error);
}
