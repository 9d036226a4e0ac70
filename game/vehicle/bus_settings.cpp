#include "game/vehicle/bus_settings.h"

#include <algorithm>
#include <string>

#include "game/state/pref_keys.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"

CurrentBusSetting* CurrentBusSetting::Instance = nullptr;

namespace {

// Garage upgrade steps per level.
constexpr int kUpgradedMaxSpeed_kmh = 10;
constexpr int kTorquePerLevel_Nm = 30;
constexpr int kGearSpeedPerLevel_kmh = 5;
constexpr float kHandlingPerLevel = 0.8f;
constexpr int kBrakePerLevel_Nm = 100;

}  // namespace

void applyBusUpgrades(Buses& bus, int speedLevel, int torqueLevel, int brakeLevel,
                      int handlingLevel) {
  // The garage never goes past its top level; a save that says otherwise gets the top level,
  // not a bus with the torque of a freight train (or an overflowed, negative one).
  auto level = [](int l) { return std::clamp(l, 0, kMaxUpgradeLevel); };
  speedLevel = level(speedLevel);
  torqueLevel = level(torqueLevel);
  brakeLevel = level(brakeLevel);
  handlingLevel = level(handlingLevel);
  // The speed cap bonus is the same for every level of the speed upgrade; the speed upgrade
  // only moves the shift points up.
  bus.UpgradedMaxSpeed = kUpgradedMaxSpeed_kmh;
  for (std::size_t i = 0; i < bus.Gears.size(); ++i) {
    bus.Gears[i].gearTorque += kTorquePerLevel_Nm * torqueLevel;
    if (i > 0) bus.Gears[i].speed += kGearSpeedPerLevel_kmh * speedLevel;
  }
  bus.TurnForce += kHandlingPerLevel * static_cast<float>(handlingLevel);
  bus.BackToNormalTurnForce += kHandlingPerLevel * static_cast<float>(handlingLevel);
  bus.DefaultBrakeForce += kBrakePerLevel_Nm * brakeLevel;
}

Buses fallbackBus() {
  Buses bus;
  bus.BusNo = 0;
  bus.DefaultBrakeForce = 9000;
  bus.Gears = {::Gears{1, 0, 3500}};
  return bus;
}

void CurrentBusSetting::awake() {
  Instance = this;
}

void CurrentBusSetting::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

Buses CurrentBusSetting::GetCurrentSetting(int busNo) {
  const auto& prefs = platform::Preferences::instance();
  const int speed = getPref(prefs, pref::kSpeed, busNo);
  const int torque = getPref(prefs, pref::kTorqueLevel, busNo);
  const int brake = getPref(prefs, pref::kBrake, busNo);
  const int handling = getPref(prefs, pref::kHandling, busNo);

  if (busNo < 0 || busNo >= static_cast<int>(Buses.size())) {
    platform::log::error("CurrentBusSetting: no settings for bus " + std::to_string(busNo) +
                         " (the scene has " + std::to_string(Buses.size()) + "); using " +
                         (Buses.empty() ? "a stand-in bus" : "bus 0"));
    if (Buses.empty()) {
      ::Buses stand = fallbackBus();
      applyBusUpgrades(stand, speed, torque, brake, handling);
      return stand;
    }
    busNo = 0;
  }
  ::Buses& entry = Buses[static_cast<std::size_t>(busNo)];
  applyBusUpgrades(entry, speed, torque, brake, handling);
  return entry;
}
