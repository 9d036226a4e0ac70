#pragma once
// The first-run defaults: the values the game writes when it starts, each guarded by a
// presence test so that a returning player keeps what they had. Two variants exist: the one the
// loading scene runs on every start, and the one a scene carrying PlayerPrefsManager runs,
// which first picks a graphics quality level and leaves the sound, steering and traffic values
// alone.

#include <span>
#include <string_view>
#include <vector>

#include "platform/prefs/preferences.h"

// One step of the defaults: when `guard` is empty the writes happen on every start; otherwise
// they happen only when that key is absent (one test guards all of the step's writes).
struct DefaultWrite {
  std::string_view key;
  platform::PrefValue value;
};
struct DefaultStep {
  int number;  // 1-based position in the list; the variants select steps by number
  std::string_view guard;
  std::vector<DefaultWrite> writes;
};

// The steps in the order they run.
std::span<const DefaultStep> firstRunDefaultSteps();

// The loading scene's variant: every step.
void writeFirstRunDefaults(platform::Preferences& prefs);

// The loading scene's variant on the published store (Preferences::instance()).
void applyFirstRunDefaults();

// For a value set from outside before the game first starts (--set-pref): writes the guarded
// steps that write `key` (or are guarded by it) and have not run yet, so that the first start
// finds them done and keeps the value set afterwards instead of overwriting it. The written
// steps are exactly what the first start would have written.
void writeFirstRunStepsOf(platform::Preferences& prefs, std::string_view key);

// The PlayerPrefsManager variant: sets the quality level from the device's memory, then every
// step but the sound, steering and traffic one.
void writePlayerPrefsManagerDefaults(platform::Preferences& prefs);

// Memory at or above which the PlayerPrefsManager variant picks quality level 1 (else 0).
constexpr int kHighQualityMinMemoryMb = 2200;
