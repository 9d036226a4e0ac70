#pragma once
// Passing a slow car on a street with a second lane going the bus's way. The bus never leaves
// its planned lanes in the plan itself: a pass is a sideways shift of the planned path by one
// lane width, eased out over one stretch and back over another, so everything that reads the
// path (the steer, the traffic watch, the pace in bends) sees the lane the bus is really in.
//
// The shifts happen only on street lanes, a few metres clear of junctions; through a junction
// straight on the shifted path runs along the lane beside's own straight connector. A pass
// starts only when the car ahead is clearly slower than the bus wants to go, the lane beside is
// clear of traffic beside, ahead and behind for as long as the pass takes (cars moved on as they
// are going), and the run of such lanes is long enough to get past and back before the next
// turn or the stop. The way back is planned at the last place that allows it and brought forward
// as soon as the bus's own lane is clear behind and beside it.

#include <optional>
#include <utility>
#include <vector>

#include "game/autopilot/traffic_watch.h"
#include "game/environment/polyline.h"
#include "game/environment/road_network.h"

namespace autopilot {

// A lane of a plan and the stretch of the plan (metres along it) that runs on it.
struct PlannedLane {
  int lane = -1;
  float from = 0, to = 0;
};

// Where a pass may be made on a plan, from the lane under the bus.
struct PassingRoom {
  float offset_m = 0;  // signed, right positive: from the bus's lane to the lane beside
  // Stretches along the plan where the bus may move sideways, in order: the street lanes of the
  // run, kept clear of its junctions and of what follows the run. Empty: no room at all.
  std::vector<std::pair<float, float>> windows;
  bool valid() const { return !windows.empty(); }
  // The first start at or after `earliest` of a shift `length` long that fits in one window.
  std::optional<float> fit(float earliest, float length) const;
  // The last start of such a shift.
  std::optional<float> latest(float length) const;
};

// The run of planned lanes from the one under `along` that have a lane beside going the same
// way, on the same side and at the same spacing, joined by straight-on junction crossings, and
// ending at `until` at the latest.
PassingRoom passingRoom(const world::RoadNetwork& net, const std::vector<PlannedLane>& lanes,
                        float along, float until, float junctionMargin_m);

// One pass: the path shifted by offset_m, easing out over [outFrom, outTo] and back over
// [backFrom, backTo] (metres along the plan).
struct Pass {
  bool active = false;
  float offset_m = 0;
  float outFrom = 0, outTo = 0, backFrom = 0, backTo = 0;
  bool givenUp = false;         // the bus drops back behind the car instead
  float at(float along) const;  // the shift there, right positive
};

// The plan with the pass's shift applied; the plan itself when no pass is active.
world::Polyline shiftedPath(const world::Polyline& base, const Pass& pass, float step_m = 1.0f);

struct LaneChangeTuning {
  // The car ahead is clearly slower when it goes this much below the bus's wanted pace (m/s)
  // and below this share of it.
  float slowerBy = 2.5f;
  float slowerShare = 0.85f;
  float nearGap_m = 30;  // a car farther ahead than this is not worth passing yet
  // A slow car may be pulling away: the pass must work out even if it gathers pace up to this
  // (m/s; the city's cars cruise at about 27-34 km/h).
  float leaderMayReach = 9.5f;
  // A sideways move takes this long at the pace the bus has when it starts, within these lengths.
  float shiftTime_s = 3.2f;
  float shortestShift_m = 20, longestShift_m = 45;
  float lead_m = 1.0f;      // a shift starts this far ahead of the bus's centre
  float startWithin_m = 3;  // and only when it can start that soon
  // Clear means: each car in the lane stays behind the bus's tail by rearGap_m plus
  // rearTimeGap_s of its own pace, and ahead of the bus's nose by frontGap_m plus frontTimeGap_s
  // of the bus's pace, all through the horizon.
  float rearGap_m = 6, rearTimeGap_s = 0.6f;
  float frontGap_m = 5, frontTimeGap_s = 1.0f;
  float laneMargin_m = 0.5f;  // added to the bus's half width: the band of the lane watched
  float step_s = 0.25f;
  float longestPass_s = 14;  // a pass that would take longer is not begun
  float spare_m = 20;        // room kept between where the bus should be past and the way back
  float dropBackBy = 2.5f;   // m/s: giving a pass up, the bus keeps this far below the car's pace
  float holdAfter_s = 4;     // after moving back, no new pass for this long
  float junctionMargin_m = 3;
};

// Whether the lane offset_m to the side of `base` is clear for the bus over horizon_s, the bus
// driving on at `wanted` and each car on at its own speed and turn rate.
bool laneClear(const world::Polyline& base, float offset_m, const BusMotion& bus, float wanted,
               float horizon_s, const std::vector<TrafficCar>& cars,
               const LaneChangeTuning& tuning);

// A pass of `leader` (the car the bus follows), or nullopt when one should not begin now.
// bus.along is the bus's distance along `base`.
std::optional<Pass> startPass(const world::Polyline& base, const PassingRoom& room,
                              const BusMotion& bus, const TrafficCar& leader,
                              const std::vector<TrafficCar>& cars, const LaneChangeTuning& tuning);

// During a pass: an earlier start of the way back when the bus's own lane is clear for it
// now, or nullopt to hold on.
std::optional<float> earlierReturn(const world::Polyline& base, const PassingRoom& room,
                                   const Pass& pass, const BusMotion& bus,
                                   const std::vector<TrafficCar>& cars,
                                   const LaneChangeTuning& tuning);

// During a pass: false once the bus can no longer get clear ahead of a car in its own lane
// beside it before the way back has to begin (the car sped up, or something ahead holds the bus
// up). `dropTo` then gets the pace (m/s) to keep below to fall in behind that car. Once the
// pass is given up, a car counts until it leads the bus by the room kept to a car ahead.
bool passGoingWell(const world::Polyline& base, const Pass& pass, const BusMotion& bus,
                   const std::vector<TrafficCar>& cars, const LaneChangeTuning& tuning,
                   float* dropTo);

}  // namespace autopilot
