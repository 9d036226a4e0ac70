/*
 * Plans a sideways shift of the bus's path into the lane beside and back, and judges from
 * predicted traffic whether to begin, shorten or abandon it. passingRoom finds the stretches where
 * a shift may lie, startPass picks one for going out and one for coming back, and shiftedPath
 * bends the plan accordingly. While the pass runs, earlierReturn looks for a sooner way back and
 * passGoingWell tells whether the bus can still get ahead. Distances along are measured on the
 * unshifted plan throughout, so the base path must be handed in, not the shifted one. The static
 * buffers are shared between calls, so these functions must stay on one thread.
 */
#include "game/autopilot/lane_change.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autopilot {

namespace {

constexpr float kSameSpacing_m = 0.3f;  // lanes beside that far from the first one's spacing differ
constexpr float kBehindWatched_m = 60;  // how far behind the bus the lane is looked at

// The slope is zero at both ends, so a shifted path leaves one lane and joins the other without a
// kink.
float smoothstep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

glm::vec3 flat(glm::vec3 v) {
  v.y = 0;
  return v;
}

bool isStreetLane(const world::Lane& l) {
  return l.kind != world::LaneKind::Connector && l.segment >= 0;
}

// Signed distance from `lane` across to `other`, right positive, half way along.
float spacing(const world::RoadNetwork& net, int lane, int other) {
  const world::Polyline& a = net.lanes()[static_cast<size_t>(lane)].path;
  const world::Polyline& b = net.lanes()[static_cast<size_t>(other)].path;
  return a.project(b.pointAt(b.length() / 2)).lateral;
}

// Faster means longer, within limits: with the default tuning 10 m/s gives 32 m, while 5 m/s would
// give 16 m and is raised to 20 m.
float shiftLength(float speed, const LaneChangeTuning& tuning) {
  return std::clamp(speed * tuning.shiftTime_s, tuning.shortestShift_m, tuning.longestShift_m);
}

}  // namespace

// Windows are in order, so the first that fits is the earliest. With windows 3 to 50 and 60 to
// 110, a 32 m shift wanted from 30 would end at 62, past the first window, and so starts at 60. A
// shift never spans two windows, as a junction lies between them.
std::optional<float> PassingRoom::fit(float earliest, float length) const {
  for (const auto& [lo, hi] : windows) {
    const float s = std::max(lo, earliest);
    if (s + length <= hi) return s;
  }
  return std::nullopt;
}

// Searches from the far end and puts the shift against the end of its window: 32 m in a window
// from 60 to 110 starts at 78.
std::optional<float> PassingRoom::latest(float length) const {
  for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
    if (w->second - w->first >= length) return w->second - length;
  }
  return std::nullopt;
}

PassingRoom passingRoom(const world::RoadNetwork& net, const std::vector<PlannedLane>& lanes,
                        float along, float until, float margin) {
  PassingRoom room;
  const auto& all = net.lanes();
  auto known = [&](int id) { return id >= 0 && id < static_cast<int>(all.size()); };
  size_t k = 0;
  while (k < lanes.size() && !(along >= lanes[k].from && along < lanes[k].to)) ++k;
  // Off the plan, on an unknown lane or on a connector the room stays empty, which callers read as
  // no pass possible.
  if (k == lanes.size() || !known(lanes[k].lane)) return room;
  const world::Lane& home = all[static_cast<size_t>(lanes[k].lane)];
  if (!isStreetLane(home)) return room;
  // Past on the centre-line side where there is a lane, else on the kerb side.
  bool towardKerb = false;
  int beside = net.laneBeside(home.id, towardKerb);
  if (beside < 0) beside = net.laneBeside(home.id, towardKerb = true);
  if (beside < 0) return room;
  // The first lane fixes both side and offset for the whole run, because a pass has a single
  // offset_m from start to end.
  room.offset_m = spacing(net, home.id, beside);

  for (size_t j = k; j < lanes.size(); ++j) {
    if (!known(lanes[j].lane)) break;
    const world::Lane& l = all[static_cast<size_t>(lanes[j].lane)];
    if (l.kind == world::LaneKind::Connector) {
      // A turn ends the run; a straight crossing adds no window of its own but lets the run go on
      // behind it.
      if (l.turn != world::Turn::Straight) break;
      continue;  // the next street lane decides whether the run goes on
    }
    const int b = net.laneBeside(l.id, towardKerb);
    // Where the lane beside ends or lies at another distance, the same offset would no longer put
    // the bus on its centre.
    if (b < 0 || std::fabs(spacing(net, l.id, b) - room.offset_m) > kSameSpacing_m) break;
    const float lo = lanes[j].from + margin;
    const float hi = std::min(lanes[j].to - margin, until);
    // A lane shorter than twice the margin gives no window, but the run still continues through
    // it.
    if (hi > lo) room.windows.emplace_back(lo, hi);
    if (lanes[j].to >= until) break;
  }
  return room;
}

// With an offset of 3.5 m and the way out from 10 to 42, the shift at 26 is half way, 1.75 m. The
// floors of 0.1 m keep an empty ramp from dividing by zero.
float Pass::at(float s) const {
  if (!active || s <= outFrom || s >= backTo) return 0;
  if (s < outTo) return offset_m * smoothstep((s - outFrom) / std::max(0.1f, outTo - outFrom));
  if (s <= backFrom) return offset_m;
  return offset_m * (1 - smoothstep((s - backFrom) / std::max(0.1f, backTo - backFrom)));
}

world::Polyline shiftedPath(const world::Polyline& base, const Pass& pass, float step) {
  if (!pass.active || base.empty()) return base;
  step = std::max(0.1f, step);
  const auto& pts = base.points();
  const auto& cum = base.cumulative();
  std::vector<glm::vec3> out;
  size_t i = 0;
  for (; i < pts.size() && cum[i] < pass.outFrom; ++i) out.push_back(pts[i]);
  const float end = std::min(pass.backTo, base.length());
  // The shifted part is sampled afresh, since the plan's own points may lie too far apart to carry
  // the curve of the ramps. Clamping s puts the last sample exactly on the end, where the loop
  // stops.
  for (float s = pass.outFrom;; s += step) {
    s = std::min(s, end);
    out.push_back(base.pointAt(s) + world::rightOf(base.directionAt(s)) * pass.at(s));
    if (s >= end) break;
  }
  // Plan points inside the shifted part are dropped; the samples above replace them.
  for (; i < pts.size(); ++i) {
    if (cum[i] > end) out.push_back(pts[i]);
  }
  return world::Polyline(std::move(out));
}

bool laneClear(const world::Polyline& base, float offset_m, const BusMotion& bus, float wanted,
               float horizon_s, const std::vector<TrafficCar>& cars,
               const LaneChangeTuning& tuning) {
  // The stretch looked at must reach as far as the bus gets within the horizon, or cars it meets
  // late in the pass would fall outside it.
  const float reach = busTravel(bus, wanted, horizon_s);
  const float wantedFrom = bus.along - bus.halfLength - kBehindWatched_m;
  float from = std::max(0.0f, wantedFrom);
  const float to = std::min(base.length(), bus.along + bus.halfLength + reach + 60.0f);
  if (to - from < 1.0f) return true;
  // Kept from call to call so that looking for a pass allocates nothing (one thread plays).
  static world::Polyline sliced, extended;
  static std::vector<glm::vec3> pts;
  base.sliceInto(from, to, sliced);
  const world::Polyline* watched = &sliced;
  if (wantedFrom < from) {
    // A plan starts where the bus is, but what comes up behind it matters as much: the lane
    // behind is taken to run straight on back.
    pts.assign(sliced.points().begin(), sliced.points().end());
    // With the bus's centre at 2 and a half length of 6, the lane is wanted from -64, so a point
    // 64 m back is put in front. Setting from to the same negative value keeps distances along
    // equal to those of the plan.
    pts.insert(pts.begin(), pts.front() - base.directionAt(0) * (from - wantedFrom));
    extended.assign(pts);
    watched = &extended;
    from = wantedFrom;
  }
  const world::Polyline& stretch = *watched;
  const float band = bus.halfWidth + tuning.laneMargin_m;
  const float step = std::max(0.05f, tuning.step_s);
  for (const TrafficCar& car : cars) {
    const float carSpeed = glm::length(flat(car.velocity));
    // The small addition keeps rounding from skipping the step at the horizon itself.
    for (float t = 0; t <= horizon_s + 1e-4f; t += step) {
      const PredictedPose pose = predictCar(car, t, 100.0f);
      const PathBox b =
          inPathFrame(stretch, from, pose.position, pose.forward, car.halfWidth, car.halfLength);
      // Only moments when the car overlaps the watched band count, so a car that moves into the
      // lane later is tested from then on.
      if (!b.valid || b.dHi < offset_m - band || b.dLo > offset_m + band) continue;
      const float moved = busTravel(bus, wanted, t);
      const float tail = bus.along - bus.halfLength + moved;
      const float nose = bus.along + bus.halfLength + moved;
      // Never below the present speed, even when wanted is lower, so the gap asked for in front
      // errs on the long side.
      const float busPace = std::max(bus.speed, std::min(wanted, bus.speed + bus.accel * t));
      // By default a car coming at 10 m/s must stay 12 m behind the tail: 6 m plus 0.6 s of its
      // own speed.
      const bool behind = b.sHi < tail - tuning.rearGap_m - tuning.rearTimeGap_s * carSpeed;
      const bool ahead = b.sLo > nose + tuning.frontGap_m + tuning.frontTimeGap_s * busPace;
      if (!behind && !ahead) return false;
    }
  }
  return true;
}

std::optional<Pass> startPass(const world::Polyline& base, const PassingRoom& room,
                              const BusMotion& bus, const TrafficCar& leader,
                              const std::vector<TrafficCar>& cars, const LaneChangeTuning& tuning) {
  if (!room.valid() || base.empty() || bus.wanted <= 0) return std::nullopt;
  const float from = std::max(0.0f, bus.along - bus.halfLength - 10.0f);
  const float to = std::min(base.length(), bus.along + bus.halfLength + 80.0f);
  if (to - from < 1.0f) return std::nullopt;
  static world::Polyline stretch;  // kept likewise
  base.sliceInto(from, to, stretch);
  const PathBox car = inPathFrame(stretch, from, leader.position, leader.forward, leader.halfWidth,
                                  leader.halfLength);
  if (!car.valid) return std::nullopt;
  const float nose = bus.along + bus.halfLength;
  const float tail = bus.along - bus.halfLength;
  const float gap = car.sLo - nose;
  // The gap runs from the bus's nose to the leader's rear; a negative one means they already
  // overlap along the path.
  if (gap < 0 || gap > tuning.nearGap_m) return std::nullopt;
  const float pace = std::max(0.0f, glm::dot(flat(leader.velocity), car.tangent));
  // Both limits must hold. With the defaults the fixed 2.5 m/s decides below about 16.7 m/s
  // wanted, and the share above it: at 20 m/s the leader may do 17, not 17.5.
  if (pace > bus.wanted - tuning.slowerBy || pace > tuning.slowerShare * bus.wanted) {
    return std::nullopt;
  }

  // Out now, or not yet.
  const float out = shiftLength(bus.speed, tuning);
  const std::optional<float> outFrom = room.fit(bus.along + tuning.lead_m, out);
  // If no shift can start almost at once, nothing is planned; a later call judges the traffic
  // afresh.
  if (!outFrom || *outFrom > bus.along + tuning.startWithin_m) return std::nullopt;

  // Past it when the tail leads its nose by the room the bus keeps to a car behind.
  const float may = std::max(pace, tuning.leaderMayReach);
  const float need = car.sHi - tail + tuning.rearGap_m + tuning.rearTimeGap_s * may;
  float passed = -1;
  // Finds the first step at which the bus has gained enough on the leader. With 48.2 m to gain, a
  // steady 13.9 m/s and the leader taken at 9.5, it gains 4.4 m each second and is past at 11 s;
  // at 12 m/s it would need over 19 s and the pass is refused.
  for (float t = 0; t <= tuning.longestPass_s; t += tuning.step_s) {
    if (busTravel(bus, bus.wanted, t) - may * t >= need) {
      passed = t;
      break;
    }
  }
  if (passed < 0) return std::nullopt;
  const float back = shiftLength(bus.wanted, tuning);
  const float passedAt = bus.along + busTravel(bus, bus.wanted, passed);
  // The way back must fit after both the passing and the way out, with room to spare.
  const std::optional<float> earliestBack =
      room.fit(std::max(passedAt, *outFrom + out) + tuning.spare_m, back);
  const std::optional<float> latestBack = room.latest(back);
  if (!earliestBack || !latestBack) return std::nullopt;

  // The lane beside has to stay clear until the bus has left it again, so the time of the way back
  // is added.
  const float horizon = passed + back / std::max(1.0f, bus.wanted);
  if (!laneClear(base, room.offset_m, bus, bus.wanted, horizon, cars, tuning)) {
    return std::nullopt;
  }
  Pass p;
  p.active = true;
  p.offset_m = room.offset_m;
  p.outFrom = *outFrom;
  p.outTo = *outFrom + out;
  // Never before the earliest one, as both come from the same windows.
  p.backFrom = *latestBack;
  p.backTo = *latestBack + back;
  return p;
}

std::optional<float> earlierReturn(const world::Polyline& base, const PassingRoom& room,
                                   const Pass& pass, const BusMotion& bus,
                                   const std::vector<TrafficCar>& cars,
                                   const LaneChangeTuning& tuning) {
  // Not before the way out is complete, since the two ramps must not overlap.
  if (!pass.active || bus.along < pass.outTo) return std::nullopt;
  const float back = pass.backTo - pass.backFrom;
  const std::optional<float> s = room.fit(bus.along + tuning.lead_m, back);
  if (!s || *s >= pass.backFrom || *s > bus.along + tuning.startWithin_m) return std::nullopt;
  // Time to finish the way back at the present speed plus one second; the floor of 3 m/s keeps a
  // crawling bus from asking for an endless horizon.
  const float horizon = (*s + back - bus.along) / std::max(3.0f, bus.speed) + 1.0f;
  if (!laneClear(base, 0.0f, bus, std::max(bus.speed, bus.wanted), horizon, cars, tuning)) {
    return std::nullopt;
  }
  // Only the start is given; backTo has to move by the same amount for the ramp to keep its
  // length.
  return s;
}

bool passGoingWell(const world::Polyline& base, const Pass& pass, const BusMotion& bus,
                   const std::vector<TrafficCar>& cars, const LaneChangeTuning& tuning,
                   float* dropTo) {
  if (!pass.active || base.empty()) return true;
  const float from = std::max(0.0f, bus.along - bus.halfLength - 30.0f);
  const float to = std::min(base.length(), bus.along + bus.halfLength + 40.0f);
  if (to - from < 1.0f) return true;
  static world::Polyline stretch;  // kept likewise
  base.sliceInto(from, to, stretch);
  const float band = bus.halfWidth + tuning.laneMargin_m;
  const float nose = bus.along + bus.halfLength;
  const float tail = bus.along - bus.halfLength;
  bool well = true;
  float slowest = std::numeric_limits<float>::infinity();
  for (const TrafficCar& car : cars) {
    const PathBox b =
        inPathFrame(stretch, from, car.position, car.forward, car.halfWidth, car.halfLength);
    if (!b.valid || b.dHi < -band || b.dLo > band) continue;
    if (glm::dot(flat(car.forward), b.tangent) < 0.8f) continue;  // not one going the bus's way
    const float pace = std::max(0.0f, glm::dot(flat(car.velocity), b.tangent));
    // Measured as in startPass, but with the car's actual pace instead of the pace it might reach.
    const float need = b.sHi - tail + tuning.rearGap_m + tuning.rearTimeGap_s * pace;
    if (need <= 0) continue;  // clear behind
    if (pass.givenUp) {
      if (b.sLo > nose + tuning.frontGap_m + tuning.frontTimeGap_s * bus.speed) continue;
      well = false;
      slowest = std::min(slowest, pace);
      continue;
    }
    // The leader is judged only once the bus's nose has reached its rear.
    if (b.sLo > nose) continue;  // ahead, not being passed
    bool clears = false;
    for (float t = 0; t <= tuning.longestPass_s && !clears; t += tuning.step_s) {
      const float moved = busTravel(bus, bus.wanted, t);
      // Time gained beyond the start of the way back is of no use, so the car must be cleared
      // before it.
      if (bus.along + moved > pass.backFrom) break;
      clears = moved - pace * t >= need;
    }
    if (!clears) {
      well = false;
      slowest = std::min(slowest, pace);
    }
  }
  // Falling in behind the slowest such car also drops the bus behind the others. dropTo is left
  // untouched while all is well.
  if (!well && dropTo) *dropTo = std::max(0.0f, slowest - tuning.dropBackBy);
  return well;
}

}  // namespace autopilot
