/*
 * Collects counts during a level and turns them into two coin totals at its end. Placed passengers
 * and stop grades must all be counted before the Calculate methods run, as later counts do not
 * change a total already worked out. The bus code reaches the same object through
 * StopScoring::current.
 */
#include "game/passengers/passenger_ticket_system.h"

#include <cmath>

#include "game/passengers/my_passenger_system.h"
#include "game/state/pref_keys.h"
#include "platform/prefs/preferences.h"

PassengerTicketSystem* PassengerTicketSystem::instance = nullptr;

void PassengerTicketSystem::awake() {
  // Reachable from creation on, so a passenger placed before our first frame still counts.
  instance = this;
  StopScoring::current = this;
}

void PassengerTicketSystem::start() {
  instance = this;
  StopScoring::current = this;
  currentLevel = getPref(pref::kPdCurrentLevel);
  const MyPassengerSystem* system = MyPassengerSystem::Instance;
  const int index = currentLevel - 1;
  // A stored level of 2 reads LevelsData[1]; 0 or a number past the end leaves the price alone.
  if (system && index >= 0 && index < static_cast<int>(system->LevelsData.size())) {
    PricePerTicket = system->LevelsData[static_cast<std::size_t>(index)].LevelReward;
  }
}

void PassengerTicketSystem::onDestroy() {
  // Each pointer is cleared only while it still names this object, so a successor stays
  // registered.
  if (instance == this) instance = nullptr;
  if (StopScoring::current == this) StopScoring::current = nullptr;
}

void PassengerTicketSystem::CalculatePassengerReward() {
  TotalEarnedCoins = TotalPassangerInTrip * PricePerTicket;
}

void PassengerTicketSystem::CalculateParkingReward() {
  // With rewards 50, 30 and 10 and counts 2, 1 and 0, this adds 130.
  TotalEarnedCoinsByParking += PerfectParkingReward * PerfectCount + GoodParkingReward * GoodCount +
                               AverageParkingReward * AverageCount;
}

void PassengerTicketSystem::countGrade(StopGrade grade) {
  switch (grade) {
    case StopGrade::Perfect:
      ++PerfectCount;
      break;
    case StopGrade::Good:
      ++GoodCount;
      break;
    case StopGrade::Average:
      ++AverageCount;
      break;
    case StopGrade::None:
      break;
  }
}
