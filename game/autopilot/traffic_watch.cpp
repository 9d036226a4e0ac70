/*
 * Works out the fastest pace the traffic allows and which car sets it. watchTraffic cuts the path
 * to a window round the bus, then goes through the cars twice: first those facing the bus's way,
 * then the rest. Both passes predict poses, turn them into path coordinates with inPathFrame and
 * offer a pace to take, which keeps the lowest. The second pass projects the bus at the limit the
 * first one found, so their order matters. With no path, no cars or a window under a metre, the
 * limit stays infinite.
 */
#include "game/autopilot/traffic_watch.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

namespace {

constexpr float kDeg2Rad = 0.0174532925f;
constexpr float kFarAside_m = 40.0f;  // cars farther than this from the path are not looked at
constexpr float kMostWatched_m = 140.0f;

glm::vec3 flat(glm::vec3 v) {
  v.y = 0;
  return v;
}

// The fallback covers a vector too short to have a direction, which would otherwise divide by
// almost zero.
glm::vec3 unitOr(const glm::vec3& v, const glm::vec3& fallback) {
  const float l = glm::length(v);
  return l > 1e-4f ? v / l : fallback;
}

// Facing +z gives +x, so offsets across the path grow to the right.
glm::vec3 rightOfDir(const glm::vec3& d) {
  return glm::vec3(d.z, 0, -d.x);
}

bool overlaps(float lo, float hi, float otherLo, float otherHi) {
  return hi >= otherLo && lo <= otherHi;
}

}  // namespace

// Drives the car along a circular arc until the turn limit, then straight on. At 0.5 rad/s and a
// limit of 100 degrees (1.745 rad) the arc lasts at most 3.49 s. A turn rate near zero skips the
// arc, which also keeps the divisions by w finite.
PredictedPose predictCar(const TrafficCar& car, float t, float turnLimitDeg) {
  const glm::vec3 v = flat(car.velocity);
  const float speed = glm::length(v);
  const glm::vec3 facing = unitOr(flat(car.forward), glm::vec3(0, 0, 1));
  // Travel follows the velocity, which can differ from where the body points; below 0.5 m/s it is
  // too small to trust and the facing is used.
  const glm::vec3 dir = speed > 0.5f ? v / speed : facing;
  const float h0 = std::atan2(dir.x, dir.z);
  const float w = car.yawRate;
  const float turnFor =
      std::fabs(w) > 1e-3f ? std::min(t, turnLimitDeg * kDeg2Rad / std::fabs(w)) : 0.0f;
  glm::vec3 p = car.position;
  float h1 = h0;
  if (turnFor > 0 && speed > 0.05f) {
    h1 = h0 + w * turnFor;
    // The turning radius, signed like w, so one formula serves left and right turns.
    const float k = speed / w;
    p += glm::vec3((std::cos(h0) - std::cos(h1)) * k, 0, (std::sin(h1) - std::sin(h0)) * k);
  }
  p += glm::vec3(std::sin(h1), 0, std::cos(h1)) * (speed * (t - turnFor));
  const float turned = speed > 0.05f ? w * turnFor : 0.0f;
  // The body turns by the same angle as the path of travel but from its own heading, so a car
  // rolling backwards keeps facing as it did.
  const float hf = std::atan2(facing.x, facing.z) + turned;
  return {p, glm::vec3(std::sin(hf), 0, std::cos(hf))};
}

// With speed 4, wanted 10 and accel 1.2 the climb takes 5 s: t = 2 gives 8 + 2.4 = 10.4 m, and t =
// 6 gives 20 + 15 + 10 = 45 m.
float busTravel(const BusMotion& bus, float wanted, float t) {
  const float v0 = std::max(0.0f, bus.speed);
  if (t <= 0 || wanted <= v0 || bus.accel <= 0) return v0 * t;
  const float tUp = (wanted - v0) / bus.accel;
  if (t <= tUp) return v0 * t + 0.5f * bus.accel * t * t;
  return v0 * tUp + 0.5f * bus.accel * tUp * tUp + wanted * (t - tUp);
}

PathBox inPathFrame(const world::Polyline& stretch, float offset, const glm::vec3& position,
                    const glm::vec3& forward, float halfWidth, float halfLength) {
  PathBox box;
  const world::Projection p = stretch.project(position);
  const glm::vec3 t = stretch.directionAt(p.along);
  const glm::vec3 n = rightOfDir(t);
  const glm::vec3 rel = flat(position - p.point);
  // The leftover along the tangent is added back, so a car beyond an end gets s below 0 or above
  // the length and the next test can reject it.
  const float s = p.along + glm::dot(rel, t);
  const float d = glm::dot(rel, n);
  // Past either end the projection sticks to the end point: such a car is out of the stretch.
  if (s < -halfLength || s > stretch.length() + halfLength || std::fabs(d) > kFarAside_m) {
    return box;
  }
  const glm::vec3 f = unitOr(flat(forward), t);
  const glm::vec3 r = rightOfDir(f);
  // Half extents of the turned rectangle on the path's axes. A car square across the path takes up
  // its halfWidth along it and its halfLength across it.
  const float extAlong =
      std::fabs(glm::dot(f, t)) * halfLength + std::fabs(glm::dot(r, t)) * halfWidth;
  const float extAcross =
      std::fabs(glm::dot(f, n)) * halfLength + std::fabs(glm::dot(r, n)) * halfWidth;
  box.valid = true;
  box.sLo = offset + s - extAlong;
  box.sHi = offset + s + extAlong;
  box.dLo = d - extAcross;
  box.dHi = d + extAcross;
  box.tangent = t;
  return box;
}

TrafficAnswer watchTraffic(const world::Polyline& path, const BusMotion& bus,
                           const std::vector<TrafficCar>& cars, const TrafficWatchTuning& tuning) {
  TrafficAnswer out;
  if (path.empty() || cars.empty()) return out;
  const float step = std::max(0.05f, tuning.step_s);
  const float reach =
      busTravel(bus, std::max(bus.wanted, bus.speed), tuning.horizon_s + tuning.clearTime_s);
  // At a steady 10 m/s the default tuning gives a reach of 48 m, so 58 m are watched; a slow bus
  // still gets lookAhead_m.
  const float ahead = std::min(kMostWatched_m, std::max(tuning.lookAhead_m, reach + 10.0f));
  const float from = std::max(0.0f, bus.along - bus.halfLength - 10.0f);
  const float to = std::min(path.length(), bus.along + bus.halfLength + ahead);
  if (to - from < 1.0f) return out;
  // Kept from call to call so that watching allocates nothing (the game runs on one thread and
  // nothing below calls back in here).
  static world::Polyline stretch;
  path.sliceInto(from, to, stretch);
  if (stretch.empty()) return out;

  const float nose = bus.along + bus.halfLength;
  const float tail = bus.along - bus.halfLength;
  const float lane = bus.halfWidth + tuning.lateralMargin_m;
  // Only the side the bus leans to widens: with the defaults and offLine_m = 0.5 the lane runs
  // from -1.75 to 2.25.
  const float laneLo = -lane + std::min(0.0f, bus.offLine_m);
  const float laneHi = lane + std::max(0.0f, bus.offLine_m);
  const float alignedCos = std::cos(tuning.alignedDeg * kDeg2Rad);

  // Beside the bus (not ahead of its nose, not behind its tail) and within a hair of its side.
  const float brush = bus.halfWidth + tuning.brushMargin_m;
  auto brushing = [&](const PathBox& b) {
    return b.sLo < nose && b.sHi > tail && overlaps(b.dLo, b.dHi, -brush, brush);
  };
  auto take = [&out](float limit, TrafficReaction why, const TrafficCar& car, float gap) {
    // On a tie the earlier car keeps the answer, so the reaction and car id always belong to the
    // limit reported.
    if (limit >= out.limit) return;
    out.limit = limit;
    out.reaction = why;
    out.car = car.id;
    out.carSpeed = glm::length(flat(car.velocity));
    out.gap_m = gap;
  };

  // Cars going the bus's way in its lane, or about to cut into it: follow the nearest.
  std::vector<bool> followed(cars.size(), false);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const TrafficCar& car = cars[i];
    const PathBox now =
        inPathFrame(stretch, from, car.position, car.forward, car.halfWidth, car.halfLength);
    if (!now.valid) continue;
    const glm::vec3 facing = unitOr(flat(car.forward), now.tangent);
    if (glm::dot(facing, now.tangent) < alignedCos) continue;
    followed[i] = true;  // same way: followed or left alone, never given way to
    if (brushing(now)) take(tuning.brushPace, TrafficReaction::Brush, car, now.sLo - nose);
    // The metre of slack keeps a car whose tail the nose already overlaps slightly; its gap is
    // then negative and byBrake falls to the car's own pace.
    if (now.sLo < nose - 1.0f) continue;  // beside or behind the bus
    bool inLane = false;
    // The small addition keeps the last sample when repeated float steps land just past the
    // horizon.
    for (float t = 0; t <= tuning.cutInHorizon_s + 1e-4f && !inLane; t += step) {
      const PredictedPose pose = predictCar(car, t, tuning.turnLimitDeg);
      const PathBox b =
          inPathFrame(stretch, from, pose.position, pose.forward, car.halfWidth, car.halfLength);
      inLane = b.valid && overlaps(b.dLo, b.dHi, laneLo, laneHi);
    }
    if (!inLane) continue;
    const float gap = now.sLo - nose;
    const float lead = std::max(0.0f, glm::dot(flat(car.velocity), now.tangent));
    const float wantedGap = tuning.standstillGap_m + tuning.timeGap_s * lead;
    // The pace from which brakeDecel brings the bus down to the leader's pace within the spare
    // room. With lead 8 and gap 15, byBrake is 11.7 and byGap is 8 + 0.5 * (15 - 10.2) = 10.4, so
    // 10.4 is offered.
    const float byBrake = std::sqrt(lead * lead + 2 * tuning.brakeDecel *
                                                      std::max(0.0f, gap - tuning.standstillGap_m));
    const float byGap = lead + tuning.closeIn * (gap - wantedGap);
    take(std::max(0.0f, std::min(byBrake, byGap)), TrafficReaction::Follow, car, gap);
  }

  // Everything else that would be where the bus is heading when the bus gets there.
  const float wanted = std::min(bus.wanted, out.limit);
  // The projected pace is fixed before this loop, so a limit found for one car does not change how
  // the next is judged.
  for (std::size_t i = 0; i < cars.size(); ++i) {
    if (followed[i]) continue;
    const TrafficCar& car = cars[i];
    {
      const PathBox now =
          inPathFrame(stretch, from, car.position, car.forward, car.halfWidth, car.halfLength);
      if (now.valid && brushing(now)) {
        take(tuning.brushPace, TrafficReaction::Brush, car, now.sLo - nose);
      }
    }
    // Where the car's footprint first meets the bus's lane while the bus is there, with the
    // car at `pose(t)` at time t; infinity if never.
    auto meetsBus = [&](auto pose) {
      float line = std::numeric_limits<float>::infinity();
      for (float t = 0; t <= tuning.horizon_s + 1e-4f; t += step) {
        const PredictedPose p = pose(t);
        const PathBox b =
            inPathFrame(stretch, from, p.position, p.forward, car.halfWidth, car.halfLength);
        if (!b.valid || !overlaps(b.dLo, b.dHi, laneLo, laneHi)) continue;
        if (b.sHi < nose) continue;  // beside or behind the nose: braking would not help
        // The bus's span is stretched by clearTime_s both ways; early samples give a negative
        // time, which busTravel answers with a distance behind the present place.
        const float busLo = tail + busTravel(bus, wanted, t - tuning.clearTime_s);
        const float busHi = nose + busTravel(bus, wanted, t + tuning.clearTime_s);
        // Keeps the nearest edge over all meeting samples, not the first in time, so a car
        // slanting towards the bus is stopped for at its closest.
        if (overlaps(b.sLo, b.sHi, busLo, busHi)) line = std::min(line, b.sLo);
      }
      return line;
    };
    const float stopLine =
        meetsBus([&](float t) { return predictCar(car, t, tuning.turnLimitDeg); });
    if (std::isfinite(stopLine)) {
      const float room = std::max(0.0f, stopLine - nose - tuning.crossingGap_m);
      take(std::sqrt(2 * tuning.brakeDecel * room), TrafficReaction::GiveWay, car, stopLine - nose);
      continue;
    }
    if (glm::length(flat(car.velocity)) >= tuning.standingBelow) continue;
    const glm::vec3 facing = unitOr(flat(car.forward), glm::vec3(0, 0, 1));
    const float wary = meetsBus([&](float t) {
      return PredictedPose{car.position + facing * (0.5f * tuning.standingPullAway * t * t),
                           facing};
    });
    if (!std::isfinite(wary)) continue;
    const float room = std::max(0.0f, wary - nose - tuning.crossingGap_m);
    // Unlike giving way, this brakes down to waryPace rather than to a stop, so at zero room the
    // limit is still 5 m/s by default.
    take(std::sqrt(tuning.waryPace * tuning.waryPace + 2 * tuning.brakeDecel * room),
         TrafficReaction::Wary, car, wary - nose);
  }
  return out;
}

}  // namespace autopilot
