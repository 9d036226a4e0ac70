/*
 * Raises one of four stored levels of the selected bus and redraws the bars from the store. The
 * public UpGrade methods differ only in the key family they hand to upgrade(), which writes the
 * level and then calls CurrentEngineSpeed() to read all four back. No level is kept in the object,
 * so the preferences are the single source for the bars.
 */
#include "game/menu/bus_upgradation_ui_controller.h"

#include "game/state/coins.h"
#include "game/state/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"

BusUpgradationUIController* BusUpgradationUIController::Instance = nullptr;

namespace {

int selectedBus() {
  return platform::Preferences::instance().getInt("SelectedVehicle");
}

void drawBar(const std::vector<platform::ObjectHandle>& segments, int level) {
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    auto* segment = segments[i].get();
    // A skipped segment still uses up its index, so the others keep their place in the bar.
    if (!segment || segment->transform().children().empty()) continue;
    // With level 3 and five segments, indexes 0 to 2 are lit and 3 and 4 go dark.
    segment->transform().children().front()->gameObject().setActive(i < level);
  }
}

}  // namespace

void BusUpgradationUIController::awake() {
  Instance = this;
}

void BusUpgradationUIController::onDestroy() {
  // A newer controller may have registered itself already, so only the object's own pointer is
  // cleared.
  if (Instance == this) Instance = nullptr;
}

void BusUpgradationUIController::upgrade(const char* family) {
  auto& prefs = platform::Preferences::instance();
  std::string key = busKey(family, selectedBus());
  // The limit is tested before adding, so a bus at kMaxLevel keeps its level and is merely
  // redrawn.
  if (prefs.getInt(key) < kMaxLevel) addToCounter(key, 1);
  CurrentEngineSpeed();
}

void BusUpgradationUIController::UpGradeEngineTorque() {
  upgrade("TorqueLevel");
}
void BusUpgradationUIController::UpGradeBrake() {
  upgrade("Brake");
}
void BusUpgradationUIController::UpGradeBusHandling() {
  upgrade("Handling");
}
void BusUpgradationUIController::UpGradeBusSpeed() {
  upgrade("Speed");
}

void BusUpgradationUIController::CurrentEngineSpeed() {
  auto& prefs = platform::Preferences::instance();
  int n = selectedBus();
  drawBar(EngineSpeedLevelImages, prefs.getInt(busKey("TorqueLevel", n)));
  drawBar(BrakeLevelImages, prefs.getInt(busKey("Brake", n)));
  drawBar(HandlingLevelImages, prefs.getInt(busKey("Handling", n)));
  drawBar(SpeedLevelImages, prefs.getInt(busKey("Speed", n)));
}
