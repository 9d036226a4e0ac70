#pragma once
// MyPassengerSystem: the stop sequencer of a career (pick-and-drop) level, one per gameplay
// scene, reached through MyPassengerSystem::Instance (set when created, in every mode).
//
// Per stop: the stop's object is shown and its boarding figures wait at their spots; when the
// bus has stopped in the stop's zone GamePlay calls BusStationReached() (0.4 s after the
// bus-stop view opens), the waiting figures walk into the bus and the oldest riders walk out;
// each arrival is counted and, when the stop's total is reached, the next stop is shown and the
// driving view returns, or after the last stop the fares are worked out and the level finishes.
// Figures are never reused within a level.
//
// Outside level mode 2 the component keeps Instance and LevelsData (the ticket system reads
// them) but removes its object after the first frame and places nobody.
//
// Publishes, while it lives: the career level records (career_levels.h) and GamePlay's
// "bus reached the stop" hook (level_links.h).
//
// Preferences: reads "PD_CurrentLevel" (1-based); writes "TotalLevels" = LevelsData size.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class BusStop;

class MyPassengerSystem : public platform::Component {
 public:
  // One career level: time limit (s), ticket price (coins), crashes allowed, stops in order.
  struct Levels {
    int LevelTime = 90;
    int LevelReward = 0;
    int CollisionChances = 5;
    std::vector<platform::Ref<BusStop>> busStops;
  };

  static MyPassengerSystem* Instance;

  std::vector<Levels> LevelsData;  // entry i is level i + 1
  // Boarding figures (hidden at scene start) and the alighting figures that replace them:
  // DropPassengers[i] gets off in place of rider Passengers[i]. Same length.
  std::vector<platform::ObjectHandle> Passengers;
  std::vector<platform::ObjectHandle> DropPassengers;
  // Walking paths into the bus (each the root object of a waypoint path: its children in
  // order, or the root itself when it has none); copied from the bus at the start step.
  std::vector<platform::ObjectHandle> WaypointsForPassengers;
  int totalStopPassengers = 0;  // arrivals that complete the current stop
  int NoOfPassReached = 0;      // arrivals so far at the current stop

  void awake() override;
  void start() override;
  void onDestroy() override;

  void ActivateNextStation();
  void BusStationReached();
  void AllPassengersReached();
  void FuelMissionCompleted();

  // --- Read-outs ------------------------------------------------------------------------------
  int stopCompleted() const { return StopCompleted; }
  int levelIndex() const { return level; }
  const std::vector<int>& riders() const { return usedPassengersIndexes; }
  const std::vector<int>& availablePassengers() const { return AvailablePassengers; }
  // The stops of the current level (empty when the level index has no record).
  const std::vector<platform::Ref<BusStop>>& currentStops() const;
  BusStop* currentStop() const;  // nullptr once every stop is done

  static constexpr const char* kStartStepCall = "StartStep";
  static constexpr double kStartStepDelay_s = 1.0;
  static constexpr float kWalkPlaybackSpeed = 1.4f;

 private:
  void startStep();
  bool careerMode() const;

  std::vector<int> usedPassengersIndexes;  // riders, oldest first
  std::vector<int> AvailablePassengers;    // figures not used yet this level
  std::vector<int> pathOfFigure_;          // index into WaypointsForPassengers, or -1
  int StopCompleted = 0;
  int level = 0;
};

// The waypoints of a path root: its children in order, or the root alone when it has none.
namespace platform {
class GameObject;
class Transform;
}  // namespace platform
std::vector<platform::Transform*> passengerPathWaypoints(platform::GameObject* pathRoot);
