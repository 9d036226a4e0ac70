#pragma once
// The device queries and the graphics-quality switch the start-up defaults need. The renderer
// owns quality levels; until it takes these over, they are settable functions with plain
// desktop stand-ins, which tests replace.

#include <functional>

// The device's system memory in MB. Stand-in: the machine's physical memory.
int deviceMemoryMb();
// Replaces the query; nullptr restores the stand-in.
void setDeviceMemoryQuery(std::function<int()> query);

// Sets the graphics quality level; applyExpensiveChanges asks for changes that need a reload of
// resources (anti-aliasing, texture size) to happen at once. Stand-in: remembers the level.
void setQualityLevel(int level, bool applyExpensiveChanges);
// Replaces the switch; nullptr restores the stand-in.
void setQualityLevelHook(std::function<void(int level, bool applyExpensiveChanges)> hook);
// The level last set, through the stand-in or a hook (0 before any call).
int lastQualityLevel();
