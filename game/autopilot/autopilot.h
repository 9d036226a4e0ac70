#pragma once
// A stand-in player for demos and tests: drives the player's bus through the same controls a
// player uses (the pedals, the paddles, the direction selector of GamePlay) along the streets,
// to each target its provider names, stopping on it when asked. It follows the road layout's
// lanes with a pure-pursuit steer, picks its speed from the bends and the stop ahead, and brakes
// for what a ray straight ahead finds. It is not part of the game's rules.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/autopilot/steering_choice.h"
#include "game/environment/polyline.h"
#include "game/environment/road_network.h"
#include "platform/core/component.h"

namespace autopilot {

struct Target {
  glm::vec3 position{0};  // where the bus should end up (a stop's centre)
  float headingDeg = 0;   // the heading it should have there
  bool stop = true;       // come to rest on it; otherwise drive through
  int id = -1;            // changes when the target does
};

class Autopilot : public platform::Component {
 public:
  std::shared_ptr<const world::RoadNetwork> network;
  // The target now, or nullopt to cruise along the lanes.
  std::function<std::optional<Target>()> target;

  // Tuning (km/h, metres, m/s^2).
  float cruiseKmh = 38;
  float highwayKmh = 65;
  float lateralAccel = 1.6f;  // comfort limit in bends
  float brakeDecel = 1.8f;    // planned deceleration towards a stop
  float stopSpeedKmh = 6;     // below this, near the stop, brake to rest
  float wheelbase_m = 6.5f;
  std::uint32_t obstacleMask = 0;  // layers the look-ahead ray brakes for; 0 turns it off
  float obstacleRange_m = 30;
  // The button of the first-level "how do you steer?" panel that picks the paddles.
  std::string choiceButton = "ChooseButtons";

  void start() override;
  void update() override;

  // For tests and the report.
  const world::Polyline& path() const { return path_; }
  float targetSpeedKmh() const { return targetSpeed_; }
  bool stoppedOnTarget() const { return restingOnTarget_; }
  int replans() const { return replans_; }

 private:
  bool plan(const glm::vec3& pos, float headingDeg);
  void planStop(const glm::vec3& pos, float headingDeg, const Target& t);
  void planCruise(const glm::vec3& pos, float headingDeg);
  float curvatureAhead(float along, float distance) const;
  float obstacleDistance() const;
  void answerControlChoice();

  world::Polyline path_;
  std::optional<Target> current_;
  float stopAlong_ = -1;  // distance along path_ of the stop point, -1 for none
  float targetSpeed_ = 0;
  bool restingOnTarget_ = false;
  int replans_ = 0;
  int laneForCruise_ = -1;
};

}  // namespace autopilot
