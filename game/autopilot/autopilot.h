#pragma once
// A stand-in player for demos and tests: drives the player's bus through the same controls a
// player uses (the pedals, the paddles, the direction selector of GamePlay) along the streets,
// to each target its provider names, stopping on it when asked. It follows the road layout's
// lanes with a pure-pursuit steer, picks its speed from the bends and the stop ahead, follows or
// gives way to the traffic on its path, and brakes for what a ray straight ahead finds. It is not
// part of the game's rules.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/autopilot/bay_brake.h"
#include "game/autopilot/contact_guard.h"
#include "game/autopilot/lane_change.h"
#include "game/autopilot/path_progress.h"
#include "game/autopilot/steering_choice.h"
#include "game/autopilot/traffic_watch.h"
#include "game/environment/polyline.h"
#include "game/environment/road_network.h"
#include "platform/core/component.h"
#include "platform/physics/collision.h"

class DriveControls;
class SimpleCarController;

namespace autopilot {

struct Target {
  glm::vec3 position{0};  // where the bus should end up (a stop's centre)
  float headingDeg = 0;   // the heading it should have there
  bool stop = true;       // come to rest on it; otherwise drive through
  int id = -1;            // changes when the target does
  // A stop that takes the bus where it first drops below some pace (a bus bay grades it there
  // and the opened doors hold the bus): above 0, the bus keeps above this pace through the
  // last bayApproach_m and brakes so that it falls below it right on the position.
  // 0: brake smoothly to rest on it.
  float passKmh = 0;
};

class Autopilot : public platform::Component {
 public:
  std::shared_ptr<const world::RoadNetwork> network;
  // The target now, or nullopt to cruise along the lanes.
  std::function<std::optional<Target>()> target;

  // Tuning (km/h, metres, m/s^2).
  float cruiseKmh = 55;
  float highwayKmh = 65;
  float lateralAccel = 3.2f;  // comfort limit in bends
  float brakeDecel = 3.0f;    // planned deceleration towards a stop
  float stopSpeedKmh = 6;     // below this, near the end of a cruise, brake to rest
  // Above the wanted pace by more than this, brake; below it, coast. A lifted pedal barely
  // slows the bus (a few tenths of a m/s^2), so coasting alone would carry it into a bend.
  float brakeAboveKmh = 2.0f;
  // Stopping on a target with a pass pace: passMarginKmh above it from bayApproach_m out, then
  // the brake timed by bayBrake. Within stopBrake_m of a stop the bus never creeps on.
  float bayApproach_m = 20;
  float passMarginKmh = 2.5f;
  BayBrake bayBrake;
  float stopBrake_m = 0.45f;
  float wheelbase_m = 6.5f;
  float pullAwayKmh = 4;           // below this the steer is held within pullAwayLock
  float pullAwayLock = 0.45f;      // share of full lock
  std::uint32_t obstacleMask = 0;  // layers the look-ahead ray brakes for; 0 turns it off
  float obstacleRange_m = 30;
  // Traffic cars (objects with this tag) are read each frame along the path ahead (see
  // traffic_watch.h): the bus follows the one ahead in its lane and gives way to one that would
  // meet it. Held at a standstill for unblockAfter_s by a car that does not move (a car waiting
  // for the bus would wait for ever), the bus creeps on at creepKmh, never above touchKmh, where
  // a touch is no crash.
  std::string trafficTag = "AICar";
  TrafficWatchTuning trafficTuning;
  float busHalfLength_m = 6.0f;
  float busHalfWidth_m = 1.3f;
  float pullAwayAccel = 1.2f;  // m/s^2, what the bus gathers from a standstill, for the watch
  float gap_m = 3.0f;          // room left to an obstacle the look-ahead ray finds
  float touchKmh = 8.5f;
  float creepKmh = 7.0f;
  float unblockAfter_s = 3.0f;
  float creepHold_s = 2.5f;          // a creep, once begun, lasts at least this long
  float creepFutileAfter_s = 12.0f;  // held and creeping this long getting nowhere: back off
  // The bus's body within contactMargin_m of a car's, now or within contactLookAhead_s (see
  // contact_guard.h): never above touchKmh, whatever the path ahead says.
  float contactMargin_m = 0.35f;
  float contactLookAhead_s = 0.6f;
  // Held fast with the way clear (wedged against a post or kerb) for backOffAfter_s, the bus
  // backs off for backOff_s, below backOffKmh, then plans afresh.
  float backOffAfter_s = 4.0f;
  float backOff_s = 3.0f;
  float backOffKmh = 5.0f;
  // Passing a slower car on a street with a second lane the bus's way (see lane_change.h).
  bool overtake = true;
  float passKmh = 60;  // the pace while passing, where the street's limit allows it
  LaneChangeTuning laneChange;
  // Stopping at the junction signals (RoadRules::Instance) while this says so: for red, and for
  // amber where the bus can still stop at amberDecel; a stop once begun is held until green.
  // The bus's middle stays signalMargin_m plus half its length short of the stop line.
  std::function<bool()> obeySignals;
  float amberDecel = 4.5f;  // m/s^2
  float signalMargin_m = 1.0f;
  float signalLookAhead_m = 90;
  // The button of the first-level "how do you steer?" panel that picks the paddles.
  std::string choiceButton = "ChooseButtons";

  void start() override;
  void update() override;

  // For tests and the report.
  const world::Polyline& path() const { return path_; }
  float pathProgress() const { return progress_.along(); }  // metres along path()
  float targetSpeedKmh() const { return targetSpeed_; }
  bool stoppedOnTarget() const { return restingOnTarget_; }
  // What the traffic asked for on the last frame.
  const TrafficAnswer& traffic() const { return traffic_; }
  int replans() const { return replans_; }
  // The pass under way (or last made, inactive once done), and how many have begun.
  const Pass& pass() const { return pass_; }
  int passes() const { return passes_; }
  // The planned path before any pass shifts it.
  const world::Polyline& plannedPath() const { return basePath_; }

 private:
  // What one frame of driving works out, phase by phase.
  struct DriveFrame {
    glm::vec3 pos{0}, fwd{0};
    float speed_ms = 0;
    world::Projection proj;
    float passingExtra = 0;  // m/s the bus may go faster than wanted while passing
    float toStop = std::numeric_limits<float>::infinity();  // metres to the stop point
    bool nearStop = false;                                  // on the stop, doors about to open
    float ahead = std::numeric_limits<float>::infinity();   // metres to a standing obstacle
    const std::vector<TrafficCar>* cars = nullptr;          // the traffic around the bus
  };
  // The path to the target, planned afresh when the target changed or the bus left it; false
  // when no path can be planned.
  bool followPath(const SimpleCarController& bus, DriveFrame& f);
  void steer(SimpleCarController& bus, DriveControls& drive, const DriveFrame& f);
  // The pace of the lane, the bends ahead and the stop, km/h.
  float paceLimit(const SimpleCarController& bus, DriveFrame& f);
  float stopLimit(const SimpleCarController& bus, const DriveFrame& f, float limit);
  // The traffic's say, and a pass begun or given up.
  float trafficLimit(DriveFrame& f, float limit);
  // Hold, creep and back-off (autopilot_unstick.cpp). backOffStep drives a back-off under way
  // and answers whether it did; creepPastHold raises limit to a creep when held up and answers
  // the cap on it.
  bool backOffStep(const SimpleCarController& bus, DriveControls& drive);
  float creepPastHold(const SimpleCarController& bus, const DriveFrame& f, float& limit);
  void backOffIfWedged(const SimpleCarController& bus, bool accelerate, float limit);
  // Whether there is ground just beyond the nose: past the map's edge there is none.
  bool groundBeyondNose(const DriveFrame& f) const;
  bool plan(const glm::vec3& pos, float headingDeg);
  void planStop(const glm::vec3& pos, float headingDeg, const Target& t);
  void planCruise(const glm::vec3& pos, float headingDeg);
  float curvatureAhead(float along, float distance) const;
  float obstacleDistance() const;
  // The pace (km/h) that keeps the bus short of the next stop line it must stop at; infinity
  // when none.
  float signalLimit(float along, float speed_ms, const glm::vec3& pos, const glm::vec3& fwd);
  // The traffic cars within range of pos, written into cars_ (kept to spare an allocation a
  // frame).
  const std::vector<TrafficCar>& trafficAround(const glm::vec3& pos);
  std::vector<TrafficCar> cars_;
  mutable std::vector<platform::RaycastHit> hits_;  // obstacleDistance's, kept likewise
  void answerControlChoice();
  // passingExtra: m/s the bus may go faster than motion.wanted while passing.
  bool updatePass(const world::Projection& proj, const BusMotion& motion, float passingExtra,
                  const std::vector<TrafficCar>& cars);

  world::Polyline path_;      // what the bus drives: the plan, shifted while passing
  world::Polyline basePath_;  // the plan along the lanes
  std::vector<PlannedLane> plannedLanes_;
  float passUntil_ = 0;  // along the plan, where any pass must be over
  Pass pass_;
  float passHold_s_ = 0;
  float dropBack_ = std::numeric_limits<float>::infinity();  // m/s, giving a pass up
  int passes_ = 0;
  PathProgress progress_;  // where the bus is along path_
  std::optional<Target> current_;
  float stopAlong_ = -1;  // distance along path_ of the stop point, -1 for none
  float targetSpeed_ = 0;
  bool restingOnTarget_ = false;
  int replans_ = 0;
  int laneForCruise_ = -1;
  float blocked_s_ = 0;
  float creep_s_ = 0;
  float creepFor_s_ = 0;    // held or creeping since the bus last got anywhere
  glm::vec3 creepFrom_{0};  // where it was then
  float wedged_s_ = 0;
  float backingOff_s_ = 0;
  TrafficAnswer traffic_;
  // The signal the bus is stopping for: its junction, arm and stop line. Kept apart from the
  // plan, which a replan at the line may start beyond it.
  int heldAtJunction_ = -1;
  float heldArm_ = 0;
  glm::vec3 heldLine_{0};
};

}  // namespace autopilot
