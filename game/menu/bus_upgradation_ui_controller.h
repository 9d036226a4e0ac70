#pragma once
// The garage's four upgrades of the selected bus (engine torque, brakes, handling, top speed),
// each a level 0..5 stored per bus ("TorqueLevel" + n, "Brake" + n, "Handling" + n,
// "Speed" + n with n = "SelectedVehicle"), drawn as bars of segments whose first child is the
// lit face. An upgrade costs nothing; level 5 is the limit.

#include <vector>

#include "game/state/pref_keys.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class BusUpgradationUIController : public platform::Component {
 public:
  static BusUpgradationUIController* Instance;
  static constexpr int kMaxLevel = kMaxUpgradeLevel;

  std::vector<platform::ObjectHandle> EngineSpeedLevelImages;  // lowest segment first
  std::vector<platform::ObjectHandle> BrakeLevelImages;
  std::vector<platform::ObjectHandle> HandlingLevelImages;
  std::vector<platform::ObjectHandle> SpeedLevelImages;

  void awake() override;
  void onDestroy() override;

  void CurrentEngineSpeed();  // redraws the four bars
  void UpGradeEngineTorque();
  void UpGradeBrake();
  void UpGradeBusHandling();
  void UpGradeBusSpeed();

 private:
  void upgrade(const IntPrefKeyFamily& family);
};
