#include "game/state/first_run_defaults.h"

#include "game/state/display_settings.h"

#include <string>

#include "game/state/device_quality.h"

namespace {

// The step that sets up sound, steering and traffic; the playerPrefsManager variant skips it.
constexpr int kSoundStep = 6;

const std::vector<DefaultStep>& steps() {
  using std::string;
  static const std::vector<DefaultStep> table = {
      {1, "", {{"Vehicle0", string("Unlocked")}, {"CameFromScene", 0}}},
      {2, "Coins", {{"Coins", 500}}},
      {3, "Parking_LevelsUnlocked_s", {{"Parking_LevelsUnlocked_s", 1}}},
      {3, "CheckPoint_LevelsUnlocked_s", {{"CheckPoint_LevelsUnlocked_s", 1}}},
      {3, "LevelsUnlocked_s", {{"LevelsUnlocked_s", 1}}},
      {4,
       "LevelsUnlocked_night",
       {{"LevelsUnlocked_night", 1},
        {"LevelsUnlocked_snow", 1},
        {"NightWeather", 0},
        {"SnowWeather", 0},
        {"HighWayMode", 0},
        {"FreeMode", 1},
        {"CompleteChallenges", 1}}},
      {5, "FirstTimePlay", {{"FirstTimePlay", 0}}},
      {kSoundStep,
       "AmbientVol",
       {{"SoundEnabled", 1},
        {"AmbientVol", 0.5f},
        {"EngineVol", 0.5f},
        {"ButtonVol", 0.5f},
        {"BusFxVol", 0.5f},
        {"MusicVol", 0.5f},
        {"Steer", 1.0f},
        {"Traffic", 1}}},
      {7, "level1", {{"level1", 0}}},
      {7, "level2", {{"level2", 0}}},
      {7, "level3", {{"level3", 0}}},
      {7, "level4", {{"level4", 0}}},
  };
  return table;
}

void store(platform::Preferences& prefs, const DefaultWrite& w) {
  if (const int* i = std::get_if<int>(&w.value)) {
    prefs.setInt(w.key, *i);
  } else if (const float* f = std::get_if<float>(&w.value)) {
    prefs.setFloat(w.key, *f);
  } else {
    prefs.setString(w.key, std::get<std::string>(w.value));
  }
}

void run(platform::Preferences& prefs, bool withSoundStep) {
  for (const DefaultStep& step : steps()) {
    if (!withSoundStep && step.number == kSoundStep) continue;
    if (!step.guard.empty() && prefs.hasKey(step.guard)) continue;
    for (const DefaultWrite& w : step.writes) store(prefs, w);
  }
}

}  // namespace

std::span<const DefaultStep> firstRunDefaultSteps() {
  return steps();
}

void writeFirstRunDefaults(platform::Preferences& prefs) {
  run(prefs, true);
}

void applyFirstRunDefaults() {
  writeFirstRunDefaults(platform::Preferences::instance());
}

void writeFirstRunStepsOf(platform::Preferences& prefs, std::string_view key) {
  for (const DefaultStep& step : steps()) {
    if (step.guard.empty() || prefs.hasKey(step.guard)) continue;
    bool writesKey = step.guard == key;
    for (const DefaultWrite& w : step.writes) writesKey = writesKey || w.key == key;
    if (!writesKey) continue;
    for (const DefaultWrite& w : step.writes) store(prefs, w);
  }
}

void writePlayerPrefsManagerDefaults(platform::Preferences& prefs) {
  // The device's memory picks the level until the player chooses one on the Graphics screen.
  int level = deviceMemoryMb() >= kHighQualityMinMemoryMb ? 1 : 0;
  if (prefs.hasKey("QualityLevel")) level = readDisplaySettings(prefs, level).qualityLevel;
  setQualityLevel(level, /*applyExpensiveChanges=*/true);
  run(prefs, false);
}
