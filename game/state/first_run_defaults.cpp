/*
 * Holds the start-up values as one ordered list of steps and plays them into a preference store.
 * Both start-up variants go through run, which tests a step's guard and then stores the step's
 * writes through setPrefValue. The --set-pref path walks the same list but picks steps by key, so
 * the values have a single source.
 */
#include "game/state/first_run_defaults.h"

#include <string>

#include "game/state/device_quality.h"
#include "game/state/pref_keys.h"

namespace {

// The step that sets up sound, steering and traffic; the playerPrefsManager variant skips it.
constexpr int kSoundStep = 6;

const std::vector<DefaultStep>& steps() {
  using std::string;
  // The literal's type picks the setter in setPrefValue: 1.0f makes Steer a float, 1 makes Traffic
  // an int. A plain 1 for Steer would be stored as an int, and float readers would then get their
  // default.
  static const std::vector<DefaultStep> table = {
      {1, "", {{"Vehicle0", string("Unlocked")}, {pref::kCameFromScene.name, 0}}},
      {2, pref::kCoins.name, {{pref::kCoins.name, 500}}},
      {3, pref::kParkingLevelsUnlockedS.name, {{pref::kParkingLevelsUnlockedS.name, 1}}},
      {3, pref::kCheckPointLevelsUnlockedS.name, {{pref::kCheckPointLevelsUnlockedS.name, 1}}},
      {3, pref::kLevelsUnlockedS.name, {{pref::kLevelsUnlockedS.name, 1}}},
      {4,
       pref::kLevelsUnlockedNight.name,
       {{pref::kLevelsUnlockedNight.name, 1},
        {pref::kLevelsUnlockedSnow.name, 1},
        {pref::kNightWeather.name, 0},
        {pref::kSnowWeather.name, 0},
        {pref::kHighWayMode.name, 0},
        {pref::kFreeMode.name, 1},
        {pref::kCompleteChallenges.name, 1}}},
      {5, pref::kFirstTimePlay.name, {{pref::kFirstTimePlay.name, 0}}},
      {kSoundStep,
       pref::kAmbientVol.name,
       {{pref::kSoundEnabled.name, 1},
        {pref::kAmbientVol.name, 0.5f},
        {pref::kEngineVol.name, 0.5f},
        {pref::kButtonVol.name, 0.5f},
        {pref::kBusFxVol.name, 0.5f},
        {pref::kMusicVol.name, 0.5f},
        {pref::kSteer.name, 1.0f},
        {pref::kTraffic.name, 1}}},
      {7, pref::kLevel1.name, {{pref::kLevel1.name, 0}}},
      {7, pref::kLevel2.name, {{pref::kLevel2.name, 0}}},
      {7, pref::kLevel3.name, {{pref::kLevel3.name, 0}}},
      {7, pref::kLevel4.name, {{pref::kLevel4.name, 0}}},
  };
  return table;
}

void store(platform::Preferences& prefs, const DefaultWrite& w) {
  setPrefValue(prefs, w.key, w.value);
}

void run(platform::Preferences& prefs, bool withSoundStep) {
  for (const DefaultStep& step : steps()) {
    if (!withSoundStep && step.number == kSoundStep) continue;
    // Each guarded step writes its own guard key, so a second run skips it. The guard speaks for
    // the whole step: with LevelsUnlocked_night present, an absent FreeMode stays absent.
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
    // A step without a guard cannot be marked as done, so writing it early would achieve nothing.
    if (step.guard.empty() || prefs.hasKey(step.guard)) continue;
    // For "FreeMode", step 4 matches through its writes and all seven values are stored, its guard
    // among them. The caller must set its own value after this call.
    bool writesKey = step.guard == key;
    for (const DefaultWrite& w : step.writes) writesKey = writesKey || w.key == key;
    if (!writesKey) continue;
    for (const DefaultWrite& w : step.writes) store(prefs, w);
  }
}

void writePlayerPrefsManagerDefaults(platform::Preferences& prefs) {
  int level = deviceMemoryMb() >= kHighQualityMinMemoryMb ? 1 : 0;
  setQualityLevel(level, /*applyExpensiveChanges=*/true);
  run(prefs, false);
}
