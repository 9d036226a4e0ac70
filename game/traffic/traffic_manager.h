#pragma once
// Small traffic pieces of level scenes:
//   TrafficManager  a one-shot spawner without a pool: on its first frame, unless the current
//                   career level ("PD_CurrentLevel", default 1) is 1, one car from a random
//                   template at each of TrafficSpawns. Its cars are no pool members: handing
//                   themselves back only hides them.
//   BlockRoad       a road block's trigger zone: the player's vehicle ("PlayerFollow") hides
//                   wall and sign for good.
//   CarStopper      a diagnostic zone that logs its own name whenever anything enters it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/template.h"

class TrafficManager : public platform::Component {
 public:
  std::vector<platform::Template> TrafficVehiclePrefabs;
  std::vector<platform::ObjectHandle> TrafficSpawns;  // each carries a Traffic_SpawnPoint
  platform::ObjectHandle Nodes;                       // not used by any behaviour

  void start() override;
  // The cars it made, in spawn order (tests and diagnostics).
  const std::vector<platform::ObjectHandle>& spawned() const { return spawned_; }

 private:
  std::vector<platform::ObjectHandle> spawned_;
};

class BlockRoad : public platform::Component {
 public:
  platform::ObjectHandle wall;
  platform::ObjectHandle sign;
  void onTriggerEnter(platform::Collider& other) override;
};

class CarStopper : public platform::Component {
 public:
  void onTriggerEnter(platform::Collider& other) override;
};
