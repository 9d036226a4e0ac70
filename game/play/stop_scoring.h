#pragma once
// How a stop is scored, as the level's contacts see it: the grade of a stop (how exactly the
// bus came to rest in the bay) and the one place the level's fares and stop rewards are
// counted. The passenger ticket system is that place (PassengerTicketSystem implements
// StopScoring); the bus's contacts report to it through this seam, so game/play names nothing
// of game/passengers.

// How exactly the bus stopped at a bay: both ground-axis offsets within the same bound.
enum class StopGrade { None, Average, Good, Perfect };
struct StopGradeBounds {
  float perfect_m = 0.5f;
  float good_m = 1.5f;
  float average_m = 2.5f;
};
// dx, dz: offsets of the bus from the zone centre along world x and z, metres.
StopGrade gradeStop(float dx, float dz, const StopGradeBounds& bounds = {});

class StopScoring {
 public:
  // The level's scorer; set when one is created, cleared when it goes.
  static inline StopScoring* current = nullptr;

  virtual ~StopScoring() = default;
  // Adds one to the count of the grade (nothing for None).
  virtual void countGrade(StopGrade grade) = 0;
  // The level's fares and its stop-accuracy bonus so far, coins.
  virtual int fares() const = 0;
  virtual int stopRewards() const = 0;

 protected:
  StopScoring() = default;
  StopScoring(const StopScoring&) = default;
  StopScoring& operator=(const StopScoring&) = default;
};
