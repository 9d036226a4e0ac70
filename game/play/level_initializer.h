#pragma once
// LevelInitializer: decides, when the gameplay scene is created, which of its levels, buses and
// mode controllers take part in this run. It creates the chosen bus ("SelectedVehicle") from
// its template, hands it to GamePlay, shows the level's objects and controllers for the level
// mode (VelstraPkg::MyGlobalValues::lvlmode) and puts the bus and the main camera at the start.
//
// Order: the scene builder must create the GamePlay object before this one, so that
// GamePlay::instance is this scene's controller (camIndex 0) when the set-up runs.
//
// Bad scene data never stops the level: a bus index outside Cars uses bus 0, a career level
// outside CurrentLevel shows none, and the start uses at most LevelsPositions[14].

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/template.h"

class LevelInitializer : public platform::Component {
 public:
  static LevelInitializer* Instance;

  // Timed checkpoint levels; declared for scene data, no behaviour reads it.
  struct CheckPoint {
    platform::ObjectHandle Level_GO;
    int StartTime = 0;
    std::vector<int> CP_Reward_time;
  };

  platform::ObjectHandle FreeRunSpawnPoint;             // start in a challenge (pose)
  std::vector<platform::ObjectHandle> LevelsPositions;  // career starts, by level - 1
  platform::ObjectHandle City;                          // not switched here
  std::vector<platform::ObjectHandle> CurrentLevel;     // level objects
  platform::ObjectHandle HighwaySpawnPoint;             // start in free drive (pose)
  platform::ObjectHandle Highway;                       // not switched here
  std::vector<platform::Template> Cars;                 // bus templates, by "SelectedVehicle"
  platform::ObjectHandle CarsParent;                    // parent of the created bus
  platform::ObjectHandle Pool;                          // the traffic pool; not used here
  int level = 0;                                        // career index, 0-based, at most 14
  platform::ObjectHandle challengeModeController;
  platform::ObjectHandle pickandDropController;
  platform::ObjectHandle timer;

  void awake() override;
  void onDestroy() override;

  // The bus created by the set-up (missing when Cars was empty).
  platform::ObjectHandle createdBus() const { return bus_; }

  static constexpr int kLastStartIndex = 14;

 private:
  platform::ObjectHandle bus_;
};
