/*
 * Publishes the scene's settings component through Instance and hands out its first entry by
 * value.
 */
#include "game/vehicle/bus_manual_setting.h"

#include "platform/core/log.h"

BusManualSetting* BusManualSetting::Instance = nullptr;

namespace {
constexpr float kHandlingBonus = 0.8f;
}

void BusManualSetting::awake() {
  Instance = this;
}

void BusManualSetting::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

Buse BusManualSetting::getCurrentSetting(int /*busNo*/) {
  if (Buses.empty()) {
    platform::log::warning("BusManualSetting: no parking bus settings; using a one-gear stand-in");
    Buse b;
    b.DefaultBrakeForce = 8000;
    b.Gears = {{1, 0, 2500}};
    return b;
  }
  // The bonus accumulates in the stored entry: a TurnForce of 2 is returned as 2.8, then 3.6 on a
  // second call.
  Buses[0].TurnForce += kHandlingBonus;
  Buses[0].BackToNormalTurnForce += kHandlingBonus;
  return Buses[0];
}
