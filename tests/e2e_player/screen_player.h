#pragma once
// A test driver that plays a career route the way a person at the screen would: it reads only
// what the driving display shows (the turn cue, the distance to the next stop, the speed
// read-out and the minimap's route line, stop mark and traffic, in the minimap's own
// coordinates) and
// acts only through the arrow keys of the input layer. It knows nothing of world positions or
// the lane graph, and nothing of the autopilot.
//
// What it has learnt as a player learns it, by feel: the minimap's scale, how quickly the
// steering answers a held arrow key and returns when let go, how hard the bus brakes.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {
class Engine;
class Input;
class UiSystem;
}  // namespace platform

namespace e2e_player {

// One look at the driving display.
struct Screen {
  bool driving = false;  // the driving display is up (not a stop's camera or a panel)
  std::optional<int> speedKmh;
  std::string turnCue;                  // "" when none is shown
  std::optional<float> stopDistance_m;  // from "STOP 240 m"
  std::vector<platform::Vec2> route;    // the minimap's route line, bus end first
  std::optional<platform::Vec2> stopMark;
  std::vector<std::vector<platform::Vec2>> cars;  // the traffic's outlines on the minimap
  platform::Vec2 busMark{0, 0};                   // where the minimap draws the bus
};

Screen readScreen(platform::Engine& engine);

struct PlayerTuning {
  float mapUnitsPerMetre = 0.8f;  // the minimap shows 300 m across its 240 units
  float cruiseKmh = 28;
  float turnKmh = 17;      // through a junction's turn
  float planDecel = 1.3f;  // m/s^2, the braking a careful driver plans with
  float stopDecel = 1.1f;  // the same towards a stop
  float lookAheadMin_m = 7;
  float lookAheadPer_kmh = 0.3f;  // metres more per km/h
  float lookAheadMax_m = 16;
  float wheelbase_m = 6.5f;
  float maxSteerDeg = 35;
  float steerUpPerSecond = 1.3f;    // how fast a held arrow key turns the wheels (share of lock)
  float steerBackPerSecond = 8.0f;  // how fast they come back when let go
  float swingIn_m = 32;             // start pulling into the bay this far before it
  float stopAt_m = 0.5f;            // where in the bay to come to rest, metres short of centre
  // Traffic on the route ahead: what counts as in the way, and the room left to it.
  float busHalfLength_m = 6.0f;
  float pathHalfWidth_m = 1.9f;
  float gap_m = 4.0f;
  float trafficLook_m = 60;
  // Waiting behind a car that does not move (one that waits for the bus to go first): after
  // this long, creep on below the pace at which a touch counts as a crash.
  float waitBeforeCreep_s = 4.0f;
  float creepKmh = 7;
  float creepFor_s = 3.0f;
};

class ScreenPlayer {
 public:
  explicit ScreenPlayer(platform::Engine& engine, PlayerTuning tuning = {});
  // Looks at the screen and sets the keys for the next frame.
  void step(float dt);
  const Screen& lastScreen() const { return screen_; }
  // Km/h the driver wanted on the last step, for logs.
  float wantedKmh() const { return wanted_; }

 private:
  void key(const char* name, bool down);
  void releaseAll();
  float steerTarget(const Screen& s) const;
  float speedTarget(const Screen& s) const;
  // Aim point on the map: the route at the look-ahead distance, or the bay's line near it.
  std::optional<platform::Vec2> aimPoint(const Screen& s, float lookAheadUnits) const;
  // Metres from the bus's front to the nearest car on the route ahead, if any.
  std::optional<float> clearanceAhead(const Screen& s) const;
  float trafficCap(const Screen& s, float dt);  // m/s

  platform::Engine& engine_;
  PlayerTuning t_;
  Screen screen_;
  float steerEstimate_ = 0;  // what the driver feels the wheels are at, -1..1
  float wanted_ = 0;
  std::optional<float> lastClearance_;
  float closing_ = 0;  // m/s the gap to the car ahead shrinks by, smoothed
  float waited_s_ = 0;
  float creepLeft_s_ = 0;
  bool up_ = false, down_ = false, left_ = false, right_ = false;
};

}  // namespace e2e_player
