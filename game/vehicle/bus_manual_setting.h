#pragma once
// The parking bus's drive settings (scene data): a gear table and the force bonuses, in the
// parking bus's own units (speed = body velocity in m/s x 10; torques N m per rear wheel).

#include <vector>

#include "game/vehicle/bus_settings.h"
#include "platform/core/component.h"

struct Buse {
  int DefaultBrakeForce = 0;   // N m per rear wheel
  std::vector<::Gears> Gears;  // lowest first; speeds in m/s x 10
  float TurnForce = 0;
  float BackToNormalTurnForce = 0;
  int UpgradedMaxSpeed = 0;  // m/s x 10
};

class BusManualSetting : public platform::Component {
 public:
  static BusManualSetting* Instance;

  std::vector<Buse> Buses;  // at least one entry (scene data)

  void awake() override;
  void onDestroy() override;

  // Entry 0 whatever busNo is, with 0.8 added to its TurnForce and BackToNormalTurnForce in
  // place; so it is called once per level. An empty list (a scene fault) gives a one-gear
  // stand-in so the level still drives.
  Buse getCurrentSetting(int busNo);
};
