#include "game/passengers/passenger_ticket_system.h"

#include <cmath>

#include "game/passengers/my_passenger_system.h"
#include "game/state/pref_keys.h"
#include "platform/prefs/preferences.h"

PassengerTicketSystem* PassengerTicketSystem::instance = nullptr;

StopGrade gradeStop(float dx, float dz, const StopGradeBounds& bounds) {
  auto within = [&](float bound) { return std::abs(dx) <= bound && std::abs(dz) <= bound; };
  if (within(bounds.perfect_m)) return StopGrade::Perfect;
  if (within(bounds.good_m)) return StopGrade::Good;
  if (within(bounds.average_m)) return StopGrade::Average;
  return StopGrade::None;
}

void PassengerTicketSystem::awake() {
  // Reachable from creation on, so a passenger placed before our first frame still counts.
  instance = this;
}

void PassengerTicketSystem::start() {
  instance = this;
  currentLevel = getPref(pref::kPdCurrentLevel);
  const MyPassengerSystem* system = MyPassengerSystem::Instance;
  const int index = currentLevel - 1;
  if (system && index >= 0 && index < static_cast<int>(system->LevelsData.size())) {
    PricePerTicket = system->LevelsData[static_cast<std::size_t>(index)].LevelReward;
  }
}

void PassengerTicketSystem::onDestroy() {
  if (instance == this) instance = nullptr;
}

void PassengerTicketSystem::CalculatePassengerReward() {
  TotalEarnedCoins = TotalPassangerInTrip * PricePerTicket;
}

void PassengerTicketSystem::CalculateParkingReward() {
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
