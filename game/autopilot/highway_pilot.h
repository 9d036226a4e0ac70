#pragma once
// A stand-in player for the endless highway (demos, tests, benchmarks): drives the bus through
// the same pedals and paddles a player uses, keeping to the kerb lane of its carriageway,
// following the car ahead at a time gap (traffic_watch.h), and passing a slower car on the next
// lane over when that lane is clear beside and ahead of the bus, returning to the kerb lane once
// it is clear again. The road is straight along +Z; the lanes are given by their centres. It is
// not part of the game's rules.

#include <string>
#include <vector>

#include "game/autopilot/traffic_watch.h"
#include "platform/core/component.h"

namespace autopilot {

class HighwayPilot : public platform::Component {
 public:
  // Centres (X, metres) of the lanes running the bus's way (+Z), the kerb lane first.
  std::vector<float> laneX_m;

  // Tuning (km/h, metres, seconds).
  float cruiseKmh = 80;
  float passWhenSlowerBy_kmh = 6;  // pass a car followed at this much below the cruise
  float passWithin_m = 45;         // ... once the bus is this close behind it
  float clearBehind_m = 18;        // a lane is clear when no car going the bus's way is this far
  float clearAhead_m = 40;         // behind the bus's centre, or this far ahead of it
  float returnMargin_m = 10;       // back to the kerb lane only with this much more clear ahead
  float laneHalfWidth_m = 1.75f;
  float closingLookAhead_s = 4;  // a faster car behind counts as this much nearer per m/s
  float letGoAfter_s = 1.5f;     // a car pressed against the bus's side this long ...
  float letGoFor_s = 3;          // ... is let go by, the bus braking to a stop
  float holdAfterChange_s = 3;   // no new lane change this soon after one began
  float onLane_m = 0.6f;         // within this of a lane's centre the bus is on it
  float wheelbase_m = 6.5f;
  float busHalfLength_m = 6.0f;
  float busHalfWidth_m = 1.3f;
  std::string trafficTag = "AICar";
  TrafficWatchTuning trafficTuning;
  std::string choiceButton = "ChooseButtons";

  void update() override;

  // For tests and the report.
  int lane() const { return lane_; }
  int laneChanges() const { return laneChanges_; }
  float targetSpeedKmh() const { return target_kmh_; }

 private:
  std::vector<TrafficCar> carsAround(const glm::vec3& pos) const;
  bool laneClear(int lane, const glm::vec3& pos, float speed_ms,
                 const std::vector<TrafficCar>& cars, float ahead_m) const;
  TrafficAnswer watchLane(int lane, const glm::vec3& pos, float speed_ms,
                          const std::vector<TrafficCar>& cars) const;

  int lane_ = -1;
  int laneChanges_ = 0;
  float hold_s_ = 0;
  float target_kmh_ = 0;
  float brush_s_ = 0;
  float letGo_s_ = 0;
};

}  // namespace autopilot
