/*
 * Raises the stored upgrade levels of the selected bus and draws them as bars. The four UpGrade
 * methods differ only in the key family they hand to upgrade(), which adds one level and then
 * redraws through CurrentEngineSpeed(). No level is held in the class: each call reads the
 * selected bus and its levels from the preferences afresh.
 */
#include "game/menu/bus_upgradation_ui_controller.h"

#include "game/state/coins.h"
#include "game/state/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"

BusUpgradationUIController* BusUpgradationUIController::Instance = nullptr;

namespace {

int selectedBus() {
  return getPref(pref::kSelectedVehicle);
}

void drawBar(const std::vector<platform::ObjectHandle>& segments, int level) {
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    auto* segment = segments[i].get();
    if (!segment || segment->transform().children().empty()) continue;
    // Level 3 lights segments 0, 1 and 2. A segment skipped above still takes up its place, so the
    // others keep their meaning.
    segment->transform().children().front()->gameObject().setActive(i < level);
  }
}

}  // namespace

void BusUpgradationUIController::awake() {
  Instance = this;
}

void BusUpgradationUIController::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void BusUpgradationUIController::upgrade(const IntPrefKeyFamily& family) {
  const int bus = selectedBus();
  // At the limit nothing is stored, yet the bars are still redrawn.
  if (getPref(platform::Preferences::instance(), family, bus) < kMaxLevel) {
    addToCounter(family, bus, 1);
  }
  CurrentEngineSpeed();
}

void BusUpgradationUIController::UpGradeEngineTorque() {
  upgrade(pref::kTorqueLevel);
}
void BusUpgradationUIController::UpGradeBrake() {
  upgrade(pref::kBrake);
}
void BusUpgradationUIController::UpGradeBusHandling() {
  upgrade(pref::kHandling);
}
void BusUpgradationUIController::UpGradeBusSpeed() {
  upgrade(pref::kSpeed);
}

void BusUpgradationUIController::CurrentEngineSpeed() {
  auto& prefs = platform::Preferences::instance();
  int n = selectedBus();
  drawBar(EngineSpeedLevelImages, getPref(prefs, pref::kTorqueLevel, n));
  drawBar(BrakeLevelImages, getPref(prefs, pref::kBrake, n));
  drawBar(HandlingLevelImages, getPref(prefs, pref::kHandling, n));
  drawBar(SpeedLevelImages, getPref(prefs, pref::kSpeed, n));
}
