/*
 * Measures a planned route in metres along its path. The constructor turns the left and right
 * connector lanes into stretches of that path, and follow() moves the bus's place, along_.
 * nextTurn() and the remaining distance only compare against along_, so they are as current as the
 * last follow() call. The free functions turn distances into display texts, all rounded by
 * roundedDistance().
 */
#include "game/guidance/route_track.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace guidance {

RouteTrack::RouteTrack(const world::RoadNetwork& network, world::Route route)
    : route_(std::move(route)) {
  // The path runs through the lanes in order, from the start point on the first to the end
  // point on the last, so each lane's share of it is its length cut at those two points.
  const auto& lanes = network.lanes();
  // Path metres covered by the lanes so far. Starting 20 m into a 100 m lane followed by a 12 m
  // right connector, the turn is recorded from 80 to 92.
  float s = 0;
  for (std::size_t i = 0; i < route_.lanes.size(); ++i) {
    const int id = route_.lanes[i];
    if (id < 0 || id >= static_cast<int>(lanes.size())) continue;
    const world::Lane& lane = lanes[static_cast<std::size_t>(id)];
    // A route of one lane gets both cuts, start and end.
    const float lo = i == 0 ? route_.start.along_m : 0.0f;
    const float hi = i + 1 == route_.lanes.size() ? route_.end.along_m : lane.length();
    const float share = std::max(0.0f, hi - lo);
    if (lane.kind == world::LaneKind::Connector &&
        (lane.turn == world::Turn::Left || lane.turn == world::Turn::Right)) {
      turns_.push_back({lane.turn, id, s, s + share});
    }
    s += share;
  }
}

float RouteTrack::follow(const glm::vec3& p) {
  if (empty()) return std::numeric_limits<float>::infinity();
  const auto& pts = path().points();
  const auto& cum = path().cumulative();
  const float lo = along_ - windowBack_m, hi = along_ + windowAhead_m;
  float bestD2 = std::numeric_limits<float>::infinity();
  float bestAlong = along_;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    // Skips pieces wholly outside the window, which also keeps the lower bound of the clamp below
    // from exceeding its upper one.
    if (cum[i + 1] < lo || cum[i] > hi) continue;
    const glm::vec2 a(pts[i].x, pts[i].z), b(pts[i + 1].x, pts[i + 1].z), q(p.x, p.z);
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Two equal points give a piece without length; its start is used, avoiding a division by
    // zero.
    float t = len2 > 0 ? glm::dot(q - a, ab) / len2 : 0.0f;
    // Keep to the window's part of this piece.
    const float pieceLen = cum[i + 1] - cum[i];
    if (pieceLen > 0) {
      // A piece may reach beyond the window: with the window ending at 110 m, a piece from 100 to
      // 200 m allows t only up to 0.1.
      t = std::clamp(t, std::max(0.0f, (lo - cum[i]) / pieceLen),
                     std::min(1.0f, (hi - cum[i]) / pieceLen));
    }
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec2 c = a + ab * t;
    const float d2 = glm::dot(q - c, q - c);
    if (d2 < bestD2) {
      bestD2 = d2;
      bestAlong = cum[i] + pieceLen * t;
    }
  }
  along_ = bestAlong;
  return std::sqrt(bestD2);
}

const RouteTurn* RouteTrack::nextTurn() const {
  for (const RouteTurn& t : turns_) {
    // Turns are stored in path order, so the first one ending ahead is the next. A turn the bus is
    // in the middle of still counts.
    if (t.endAlong_m > along_) return &t;
  }
  return nullptr;
}

int roundedDistance(float metres, float step_m) {
  // Written as a negated comparison so that NaN gives 0 as well.
  if (!(metres > 0)) return 0;
  if (!(step_m > 0)) return static_cast<int>(std::lround(metres));
  // Halves round up: in steps of 10, 84 gives 80, 85 gives 90 and 4 gives 0.
  return static_cast<int>(std::lround(metres / step_m) * static_cast<long>(step_m));
}

std::string turnCueText(world::Turn turn, float distance_m, float step_m) {
  const char* side = turn == world::Turn::Left ? "left" : "right";
  const int d = roundedDistance(distance_m, step_m);
  if (d <= 0) return std::string("turn ") + side + " now";
  return std::string("turn ") + side + " in " + std::to_string(d) + " m";
}

std::string stopCueText(float distance_m, float step_m) {
  const int d = roundedDistance(distance_m, step_m);
  if (d <= 0) return "bus stop here";
  return "bus stop in " + std::to_string(d) + " m";
}

std::string stopDistanceText(float distance_m, float coarseFrom_m, float coarseStep_m) {
  // With a limit of 100 and a step of 10, 237 shows as 240, while 96.4 shows as 96.
  const int d = roundedDistance(distance_m, distance_m >= coarseFrom_m ? coarseStep_m : 1.0f);
  return "STOP " + std::to_string(d) + " m";
}

}  // namespace guidance
