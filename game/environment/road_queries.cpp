// Geometric queries on a built network: nearest lane point, road surface, lane samples and
// spawn points. The nearest-lane search visits lanes by the distance to their bounding boxes
// and stops once no box can hold anything closer; the road-surface test is brute force over
// segments and junctions (cheap: a few hundred simple shapes). A grid index would be the next
// step if a caller needs either many times a frame.

#include <algorithm>
#include <cmath>

#include "game/environment/road_network.h"

namespace world {
namespace {

// Takes the side of p relative to each edge and gives up once both signs have appeared, so either
// winding works and points on an edge count as inside. For the square (0,0) to (2,2), (1,1) gives
// +2 on all edges, while (3,1) gives +2 and -2.
bool insideConvex(const std::vector<glm::vec2>& poly, const glm::vec2& p) {
  if (poly.size() < 3) return false;
  bool pos = false, neg = false;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2& a = poly[i];
    const glm::vec2& b = poly[(i + 1) % poly.size()];
    const float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (c > 1e-6f) pos = true;
    if (c < -1e-6f) neg = true;
    if (pos && neg) return false;
  }
  return true;
}

}  // namespace

// An unknown lane yields a point that is not valid(); a distance outside the lane is clamped to
// its ends, so 60 on a 50 m lane becomes 50.
LanePoint RoadNetwork::lanePoint(int lane, float along) const {
  LanePoint lp;
  if (lane < 0 || lane >= static_cast<int>(lanes_.size())) return lp;
  const Polyline& path = lanes_[lane].path;
  lp.lane = lane;
  lp.along_m = std::clamp(along, 0.0f, path.length());
  lp.position = path.pointAt(lp.along_m);
  lp.headingDeg = path.headingAt(lp.along_m);
  return lp;
}

LanePoint RoadNetwork::nearestLanePoint(const glm::vec3& p, const LaneQuery& q) const {
  std::vector<std::pair<float, int>> order;
  order.reserve(lanes_.size());
  for (const Lane& lane : lanes_) {
    if (!q.includeConnectors && lane.kind == LaneKind::Connector) continue;
    const glm::vec4& b = laneBounds_[lane.id];
    // Distance to the box on each axis, zero between its sides: for a box from x = 10 to 20, a
    // point at x = 25 gives 5.
    const float dx = std::max({b.x - p.x, 0.0f, p.x - b.z});
    const float dz = std::max({b.y - p.z, 0.0f, p.z - b.w});
    order.push_back({dx * dx + dz * dz, lane.id});
  }
  std::sort(order.begin(), order.end());
  LanePoint best;
  best.distance_m = INFINITY;
  for (const auto& [boxDistance2, id] : order) {
    // A lane cannot be nearer than its box, and the boxes are sorted, so nothing later can win.
    // The comparison is between squares.
    if (boxDistance2 > best.distance_m * best.distance_m) break;
    const Lane& lane = lanes_[id];
    const Projection pr = lane.path.project(p);
    if (pr.distance >= best.distance_m) continue;
    const float heading = lane.path.headingAt(pr.along);
    // A lane with the wrong heading leaves best untouched, so it does not cut the search short for
    // a farther lane that fits.
    if (q.headingDeg && std::abs(headingDelta(*q.headingDeg, heading)) > q.maxHeadingDiffDeg) {
      continue;
    }
    best.lane = lane.id;
    best.along_m = pr.along;
    best.lateral_m = pr.lateral;
    best.distance_m = pr.distance;
    best.position = pr.point;
    best.headingDeg = heading;
  }
  // When no lane qualifies the distance is reset from infinity to 0, so callers must test valid()
  // and not the distance.
  if (!best.valid()) best.distance_m = 0;
  return best;
}

bool RoadNetwork::isOnRoad(const glm::vec3& p) const {
  const glm::vec2 q{p.x, p.z};
  for (const Segment& seg : segments_) {
    const Projection pr = seg.centre.project(p);
    if (pr.distance > seg.halfWidth_m) continue;
    // Past a map-edge end the asphalt stops square; junction ends are covered by the junction.
    const bool beforeStart = pr.along <= 1e-4f && junctions_[seg.fromJunction].mapEdge;
    const bool afterEnd =
        pr.along >= seg.centre.length() - 1e-4f && junctions_[seg.toJunction].mapEdge;
    // Beyond a square end the distance also includes the overshoot: 3 m past and 2 m aside gives
    // about 3.6 against a lateral of 2, so the rounded cap is left out.
    if ((beforeStart || afterEnd) && pr.distance > std::abs(pr.lateral) + 1e-3f) continue;
    return true;
  }
  for (const Junction& j : junctions_) {
    for (const auto& piece : j.surface) {
      if (insideConvex(piece, q)) return true;
    }
  }
  // Tests each bay as a rotated rectangle, measuring the offset from its centre along and across
  // its heading.
  for (const Bay& b : bays_) {
    const glm::vec3 d = p - b.centre;
    const glm::vec3 f = headingVector(b.headingDeg);
    if (std::abs(glm::dot(d, f)) <= b.length_m / 2 &&
        std::abs(glm::dot(d, rightOf(f))) <= b.width_m / 2) {
      return true;
    }
  }
  return false;
}

std::vector<LaneSample> RoadNetwork::sampleLanes(float spacing) const {
  if (!(spacing > 0.1f)) spacing = 0.1f;  // a zero or NaN spacing would never finish
  std::vector<LaneSample> out;
  std::vector<int> first(lanes_.size()), last(lanes_.size());
  for (const Lane& lane : lanes_) {
    first[lane.id] = static_cast<int>(out.size());
    const float len = lane.length();
    // The lane's end is left out because the next lane's first sample lies there: 10 m at 4 m
    // spacing gives 0, 4 and 8. The d == 0 case gives even a zero-length lane one sample, so first
    // and last always refer to a real one.
    for (float d = 0; d < len - 1e-3f || d == 0; d += spacing) {
      LaneSample s;
      s.lane = lane.id;
      s.along_m = d;
      s.position = lane.path.pointAt(d);
      s.headingDeg = lane.path.headingAt(d);
      if (!out.empty() && out.back().lane == lane.id) {
        out.back().successors.push_back(static_cast<int>(out.size()));
      }
      out.push_back(std::move(s));
    }
    last[lane.id] = static_cast<int>(out.size()) - 1;
  }
  // Needs a second pass, since a successor may have a higher id and its first sample is unknown
  // until all lanes are sampled.
  for (const Lane& lane : lanes_) {
    for (int next : lane.successors) out[last[lane.id]].successors.push_back(first[next]);
  }
  return out;
}

// Points stay on the given lane, so there may be fewer than count. On a 50 m lane at 20 m, with
// spacing 15 and count 3, forward gets 35 and 50 and backward gets 5.
SpawnPoints RoadNetwork::spawnPointsAround(const LanePoint& at, float spacing, int count) const {
  SpawnPoints out;
  if (!at.valid() || at.lane >= static_cast<int>(lanes_.size()) || !(spacing > 0)) return out;
  const Polyline& path = lanes_[at.lane].path;
  for (int k = 1; k <= count; ++k) {
    const float ahead = at.along_m + k * spacing;
    if (ahead <= path.length()) {
      out.forward.push_back({path.pointAt(ahead), path.headingAt(ahead), at.lane, ahead});
    }
    const float behind = at.along_m - k * spacing;
    if (behind >= 0) {
      out.backward.push_back({path.pointAt(behind), path.headingAt(behind), at.lane, behind});
    }
  }
  return out;
}

SpawnPoints RoadNetwork::spawnPointsAround(const glm::vec3& position, float headingDeg,
                                           float spacing, int count) const {
  LaneQuery q;
  // Without the heading, the nearest lane could be the one for oncoming traffic.
  q.headingDeg = headingDeg;
  return spawnPointsAround(nearestLanePoint(position, q), spacing, count);
}

}  // namespace world
