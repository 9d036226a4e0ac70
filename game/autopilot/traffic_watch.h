#pragma once
// How the autopilot reads the traffic around the bus. Everything is measured along the path the
// bus is about to drive: each car is projected into that path's frame (distance along it, offset
// across it) now and over a short horizon, moving on with its own velocity and turn rate, so a
// car in the next lane that follows the bend stays in its lane in the prediction and a car
// crossing a junction is seen coming.
//
// Three kinds of answer, the slowest wins:
// - a car ahead in (or cutting into) the bus's lane going its way is followed: at its pace, a
//   standstill gap plus a time gap behind it, never by dropping far below its pace;
// - a car that would meet the bus where the bus is heading, if the bus drove on as it wants to,
//   is given way to: the bus plans to stop short of where the car crosses its path;
// - a car so close beside the bus that they may touch is passed at a touch's pace;
// - a car standing with its nose to the bus's lane, that would meet the bus if it pulled away
//   now, is passed slowly (traffic cars pull away hard the moment their way clears);
// - anything else (oncoming lane, beside, behind, moving away, parked beside the path) is left
//   alone.
// Traffic cars never yield, so the bus does; but a car that waits for the bus waits for ever, so
// a stopped car off the bus's path is never waited for.

#include <glm/glm.hpp>

#include <limits>
#include <vector>

#include "game/environment/polyline.h"

namespace autopilot {

// One traffic car as the watch sees it, on the ground plane.
struct TrafficCar {
  glm::vec3 position{0};  // centre of its footprint
  glm::vec3 forward{0, 0, 1};
  glm::vec3 velocity{0};  // m/s
  float yawRate = 0;      // rad/s, positive turning right (heading growing)
  float halfWidth = 0.9f;
  float halfLength = 2.2f;
  int id = -1;
};

// The bus along its path.
struct BusMotion {
  float along = 0;     // the bus centre's distance along the path
  float speed = 0;     // m/s, forward
  float wanted = 0;    // m/s, the pace it would drive at with no traffic about
  float accel = 1.2f;  // m/s^2, how fast it gathers pace pulling away
  float halfLength = 6.0f;
  float halfWidth = 1.3f;
  // How far off the path (signed, right positive) the bus's centre line reaches now, at its
  // centre or its nose; the lane watched widens by as much on that side.
  float offLine_m = 0;
};

struct TrafficWatchTuning {
  float horizon_s = 4.0f;         // how far ahead in time cars and bus are projected
  float step_s = 0.2f;            // prediction step
  float lookAhead_m = 45.0f;      // least stretch of path watched ahead of the nose
  float lateralMargin_m = 0.45f;  // added to the bus's half width: its lane as far as cars go
  float alignedDeg = 35.0f;       // a car within this of the path's direction goes its way
  float cutInHorizon_s = 1.5f;    // a same-way car entering the lane this soon is followed
  float brakeDecel = 3.0f;        // m/s^2, planned deceleration for following and giving way
  float standstillGap_m = 3.0f;   // room left to a car ahead when stopped behind it
  float timeGap_s = 0.9f;         // following: extra room per m/s of the car's pace
  float closeIn = 0.5f;           // following: 1/s, pace gained per metre of extra room
  float crossingGap_m = 1.5f;     // room left to a crossing car's side when giving way
  float clearTime_s = 0.8f;       // giving way: time kept clear either side of a crossing car
  float turnLimitDeg = 100.0f;    // a turning car's prediction stops turning after this
  // A car whose footprint reaches within this of the bus's side (one stalled at the kerb, one
  // squeezing past) may be scraped: the bus keeps to brushPace, where a touch is no crash.
  float brushMargin_m = 0.3f;
  float brushPace = 2.2f;  // m/s
  // A car standing with its nose towards the bus's lane (waiting at the mouth of a side street,
  // or for a car ahead of it to move) pulls away hard the moment its way clears. Such a car,
  // if it would meet the bus were it to pull away now at standingPullAway, is reached no faster
  // than waryPace, from which the bus stops in a few metres.
  float standingBelow = 1.0f;     // m/s
  float standingPullAway = 2.5f;  // m/s^2
  float waryPace = 5.0f;          // m/s
};

enum class TrafficReaction { None, Follow, GiveWay, Brush, Wary };

struct TrafficAnswer {
  float limit = std::numeric_limits<float>::infinity();  // m/s
  TrafficReaction reaction = TrafficReaction::None;
  int car = -1;                                          // the car that set the limit
  float carSpeed = 0;                                    // its speed, m/s
  float gap_m = std::numeric_limits<float>::infinity();  // bus nose to the car's near edge
};

TrafficAnswer watchTraffic(const world::Polyline& path, const BusMotion& bus,
                           const std::vector<TrafficCar>& cars,
                           const TrafficWatchTuning& tuning = {});

// Metres the bus covers in t seconds if it drives on as it wants to: gathering pace up to
// `wanted`, or holding its pace when that is already above it (it would brake, but a watch must
// not count on it). Negative t looks back at where it was.
float busTravel(const BusMotion& bus, float wanted, float t);

// The car's pose after t seconds of driving on at its speed and turn rate.
struct PredictedPose {
  glm::vec3 position{0};
  glm::vec3 forward{0, 0, 1};
};
PredictedPose predictCar(const TrafficCar& car, float t, float turnLimitDeg);

// A footprint in the frame of a stretch of path that starts `offset` metres down the whole
// path: its extent along (absolute distance along the whole path) and across (positive right of
// the travel direction). Not valid past either end of the stretch or far to its side.
struct PathBox {
  bool valid = false;
  float sLo = 0, sHi = 0, dLo = 0, dHi = 0;
  glm::vec3 tangent{0, 0, 1};
};
PathBox inPathFrame(const world::Polyline& stretch, float offset, const glm::vec3& position,
                    const glm::vec3& forward, float halfWidth, float halfLength);

}  // namespace autopilot
