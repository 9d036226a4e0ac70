/*
 * Reports the device's memory and passes quality levels on, each through a replaceable function
 * held in a local static. An empty function selects the built-in behaviour.
 */
#include "game/state/device_quality.h"

#include <unistd.h>

#include <string>

#include "platform/core/log.h"

namespace {

int gLastLevel = 0;

std::function<int()>& memoryQuery() {
  static std::function<int()> query;
  return query;
}

std::function<void(int, bool)>& qualityHook() {
  static std::function<void(int, bool)> hook;
  return hook;
}

int physicalMemoryMb() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 for a value it cannot tell; the answer is then 0.
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened first because long may have 32 bits: 2097152 pages of 4096 bytes make 8192 MB.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace

int deviceMemoryMb() {
  return memoryQuery() ? memoryQuery()() : physicalMemoryMb();
}

void setDeviceMemoryQuery(std::function<int()> query) {
  memoryQuery() = std::move(query);
}

void setQualityLevel(int level, bool applyExpensiveChanges) {
  // Kept with a hook too: scenes ask for the level to leave out costly extras.
  gLastLevel = level;
  if (qualityHook()) {
    qualityHook()(level, applyExpensiveChanges);
    return;
  }
  platform::log::debug("Quality level " + std::to_string(level));
}

void setQualityLevelHook(std::function<void(int, bool)> hook) {
  qualityHook() = std::move(hook);
}

int lastQualityLevel() {
  return gLastLevel;
}
