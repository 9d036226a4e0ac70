#pragma once
// Per-bus drive settings: the gear table of each garage bus and the bonuses the bus component
// adds to its own tuning, with the garage upgrades from the preference store applied on top.
//
// Units: speeds km/h, torques N m per wheel, steering rates in steering-input units per drive
// tick before the sensitivity divisor (see SimpleCarController).

#include <vector>

#include "platform/core/component.h"

// One row of a gear table. The bus stays in a row while its speed is between this row's speed
// and the next row's; gearNo picks the engine-pitch curve (curves exist for 1 to 4).
struct Gears {
  int gearNo = 1;
  int speed = 0;       // km/h, lower bound of this gear
  int gearTorque = 0;  // N m given to each driven wheel in this gear
};

// The drive settings of one bus.
struct Buses {
  int BusNo = 0;
  int DefaultBrakeForce = 0;        // N m per rear wheel
  std::vector<::Gears> Gears;       // lowest gear first; at least one row
  float MaxSteerAngle = 0;          // data only: the bus component's own MaxSteerAngle steers
  float TurnForce = 0;              // added to the bus component's steering rate
  float BackToNormalTurnForce = 0;  // added to its return-to-centre rate
  int UpgradedMaxSpeed = 0;         // km/h added to the speed cap
  // Data only: the bus component's scene MaxSpeed when this bus is the one built (km/h, before
  // the upgrade bonus); 0 keeps the component's shared value. See controllerTuningFor.
  int MaxSpeed = 0;
};

// Scene component holding the settings of every garage bus, indexed by bus number.
class CurrentBusSetting : public platform::Component {
 public:
  static CurrentBusSetting* Instance;

  std::vector<::Buses> Buses;

  void awake() override;
  void onDestroy() override;

  // The entry of bus busNo with the garage upgrades of that bus applied, changed in place (so
  // call it once per level, on fresh scene data):
  //   UpgradedMaxSpeed = 10; every gear's gearTorque += 30 x "TorqueLevel<n>"; every gear but
  //   the first gets speed += 5 x "Speed<n>"; TurnForce and BackToNormalTurnForce += 0.8 x
  //   "Handling<n>"; DefaultBrakeForce += 100 x "Brake<n>".
  // A bus number with no entry is a scene fault: it is logged and entry 0 is used instead (a
  // built-in single-gear bus when the list is empty), so the level still runs.
  ::Buses GetCurrentSetting(int busNo);
};

// The upgrade formulas on their own, for the garage screens and tests. Each level is held to
// the garage's 0 to kMaxUpgradeLevel whatever the save says.
void applyBusUpgrades(Buses& bus, int speedLevel, int torqueLevel, int brakeLevel,
                      int handlingLevel);

// The bus used when the scene has none: one gear that pulls from standstill.
Buses fallbackBus();
