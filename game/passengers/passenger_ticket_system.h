#pragma once
// PassengerTicketSystem: the fares and stop-accuracy counts of one career level, one per gameplay
// scene, reached through PassengerTicketSystem::instance.
//
// During the level MyPassengerSystem counts every boarding passenger it places
// (TotalPassangerInTrip) and the bus grades each stop it comes to rest at (PerfectCount,
// GoodCount, AverageCount; see gradeStop). After the last stop CalculateParkingReward() and then
// CalculatePassengerReward() work out the two totals the level-complete step pays.
//
// On its first frame PricePerTicket becomes the LevelReward of the current career level
// ("PD_CurrentLevel", 1-based) from MyPassengerSystem::Instance->LevelsData; with no such record
// the scene value stays.

#include "game/play/stop_scoring.h"
#include "platform/core/component.h"

class PassengerTicketSystem : public platform::Component, public StopScoring {
 public:
  static PassengerTicketSystem* instance;

  int TotalPassangerInTrip = 0;  // boarding passengers placed at stops this level
  int TotalEarnedCoins = 0;      // fares: TotalPassangerInTrip x PricePerTicket
  int PricePerTicket = 0;        // coins; replaced on the first frame by the level's LevelReward
  int PerfectParkingReward = 0;  // coins per stop graded perfect (scene value)
  int GoodParkingReward = 0;
  int AverageParkingReward = 0;
  int PerfectCount = 0, GoodCount = 0, AverageCount = 0;
  int TotalEarnedCoinsByParking = 0;

  void awake() override;
  void start() override;
  void onDestroy() override;

  // Fares: an assignment, so calling it twice gives the same total.
  void CalculatePassengerReward();
  // Parking bonus: adds the current counts' value each call (called once per level).
  void CalculateParkingReward();
  // Adds one to the count of the grade (nothing for None).
  void countGrade(StopGrade grade) override;
  int fares() const override { return TotalEarnedCoins; }
  int stopRewards() const override { return TotalEarnedCoinsByParking; }

  int currentLevelRead() const { return currentLevel; }

 private:
  int currentLevel = 0;
};
