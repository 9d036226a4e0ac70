// Geometric queries on a built network: nearest lane point, road surface, lane samples and
// spawn points. The nearest-lane search visits lanes by the distance to their bounding boxes
// and stops once no box can hold anything closer; it takes its lanes from a grid of cells
// around the point, ring by ring, so that it never looks at the far side of the map. The
// road-surface test is brute force over segments and junctions (cheap: a few hundred simple
// shapes; the next candidate for the grid if a caller needs it many times a frame).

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

void RoadNetwork::buildLaneGrid() {
  cellStart_.clear();
  cellLanes_.clear();
  gridCols_ = gridRows_ = 0;
  laneSeen_.assign(lanes_.size(), 0);
  if (lanes_.empty()) return;
  constexpr float kGrow_m = 1.0f;  // so that rounding at a cell's edge never loses a lane
  glm::vec2 lo{INFINITY}, hi{-INFINITY};
  for (const glm::vec4& b : laneBounds_) {
    lo = glm::min(lo, glm::vec2(b.x, b.y) - kGrow_m);
    hi = glm::max(hi, glm::vec2(b.z, b.w) + kGrow_m);
  }
  gridOrigin_ = lo;
  gridCols_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / kLaneCell_m)));
  gridRows_ = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / kLaneCell_m)));
  auto span = [&](const glm::vec4& b, int& c0, int& c1, int& r0, int& r1) {
    c0 = std::clamp(static_cast<int>((b.x - kGrow_m - lo.x) / kLaneCell_m), 0, gridCols_ - 1);
    c1 = std::clamp(static_cast<int>((b.z + kGrow_m - lo.x) / kLaneCell_m), 0, gridCols_ - 1);
    r0 = std::clamp(static_cast<int>((b.y - kGrow_m - lo.y) / kLaneCell_m), 0, gridRows_ - 1);
    r1 = std::clamp(static_cast<int>((b.w + kGrow_m - lo.y) / kLaneCell_m), 0, gridRows_ - 1);
  };
  std::vector<int> counts(static_cast<size_t>(gridCols_ * gridRows_) + 1, 0);
  for (const glm::vec4& b : laneBounds_) {
    int c0, c1, r0, r1;
    span(b, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) ++counts[static_cast<size_t>(r * gridCols_ + c)];
    }
  }
  cellStart_.assign(counts.size(), 0);
  for (size_t i = 1; i < counts.size(); ++i) cellStart_[i] = cellStart_[i - 1] + counts[i - 1];
  cellLanes_.resize(static_cast<size_t>(cellStart_.back()));
  std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t id = 0; id < laneBounds_.size(); ++id) {
    int c0, c1, r0, r1;
    span(laneBounds_[id], c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        cellLanes_[static_cast<size_t>(fill[static_cast<size_t>(r * gridCols_ + c)]++)] =
            static_cast<int>(id);
      }
    }
  }
}

// The search over a set of lanes: `order` holds (squared distance to the lane's box, lane id)
// of every lane that may be closest; they are visited nearest box first, ties by id.
LanePoint RoadNetwork::nearestByScan(const glm::vec3& p, const LaneQuery& q,
                                     std::vector<std::pair<float, int>>& order) const {
  std::sort(order.begin(), order.end());
  LanePoint best;
  best.distance_m = INFINITY;
  for (const auto& [boxDistance2, id] : order) {
    if (boxDistance2 > best.distance_m * best.distance_m) break;
    const Lane& lane = lanes_[id];
    const Projection pr = lane.path.project(p);
    if (pr.distance >= best.distance_m) continue;
    const float heading = lane.path.headingAt(pr.along);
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
  return best;
}

LanePoint RoadNetwork::nearestLanePoint(const glm::vec3& p, const LaneQuery& q) const {
  auto boxDistance2 = [&](int id) {
    const glm::vec4& b = laneBounds_[static_cast<size_t>(id)];
    const float dx = std::max({b.x - p.x, 0.0f, p.x - b.z});
    const float dz = std::max({b.y - p.z, 0.0f, p.z - b.w});
    return dx * dx + dz * dz;
  };
  std::vector<std::pair<float, int>>& order = candidates_;
  order.clear();
  LanePoint best;
  // A point that is not a number is near nothing (and would break the sort's ordering).
  if (!std::isfinite(p.x) || !std::isfinite(p.z)) {
    best.distance_m = 0;
    return best;
  }
  const bool gridUsable = gridCols_ > 0 && std::abs(p.x) < 1e7f && std::abs(p.z) < 1e7f;
  if (!gridUsable) {
    // Every lane (no grid, or a point no cell holds): the plain search.
    for (const Lane& lane : lanes_) {
      if (!q.includeConnectors && lane.kind == LaneKind::Connector) continue;
      order.push_back({boxDistance2(lane.id), lane.id});
    }
    best = nearestByScan(p, q, order);
  } else {
    // Rings of cells around the point's cell. Every lane not yet gathered lies wholly outside
    // the block searched so far, so no farther than `reach` can it be; once the best found is
    // nearer than that, the plain search over everything would have stopped before reaching
    // any lane not gathered, and so gives this same answer.
    if (++searchStamp_ == 0) {
      std::fill(laneSeen_.begin(), laneSeen_.end(), 0);
      searchStamp_ = 1;
    }
    const int cx = static_cast<int>(std::floor((p.x - gridOrigin_.x) / kLaneCell_m));
    const int cz = static_cast<int>(std::floor((p.z - gridOrigin_.y) / kLaneCell_m));
    const int lastRing = std::max({std::abs(cx), std::abs(cx - (gridCols_ - 1)), std::abs(cz),
                                   std::abs(cz - (gridRows_ - 1))});
    auto gather = [&](int c, int r) {
      if (c < 0 || r < 0 || c >= gridCols_ || r >= gridRows_) return;
      const size_t cell = static_cast<size_t>(r * gridCols_ + c);
      for (int i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
        const int id = cellLanes_[static_cast<size_t>(i)];
        if (laneSeen_[static_cast<size_t>(id)] == searchStamp_) continue;
        laneSeen_[static_cast<size_t>(id)] = searchStamp_;
        if (!q.includeConnectors && lanes_[static_cast<size_t>(id)].kind == LaneKind::Connector) {
          continue;
        }
        order.push_back({boxDistance2(id), id});
      }
    };
    best.distance_m = INFINITY;
    for (int ring = 0; ring <= lastRing; ++ring) {
      if (ring == 0) {
        gather(cx, cz);
      } else {
        for (int c = cx - ring; c <= cx + ring; ++c) {
          gather(c, cz - ring);
          gather(c, cz + ring);
        }
        for (int r = cz - ring + 1; r <= cz + ring - 1; ++r) {
          gather(cx - ring, r);
          gather(cx + ring, r);
        }
      }
      if (ring == 0 && lastRing > 0) continue;  // the first ring costs little: always take it
      float reach = INFINITY;
      if (ring < lastRing) {
        const float x0 = gridOrigin_.x + static_cast<float>(cx - ring) * kLaneCell_m;
        const float x1 = gridOrigin_.x + static_cast<float>(cx + ring + 1) * kLaneCell_m;
        const float z0 = gridOrigin_.y + static_cast<float>(cz - ring) * kLaneCell_m;
        const float z1 = gridOrigin_.y + static_cast<float>(cz + ring + 1) * kLaneCell_m;
        reach = std::min({p.x - x0, x1 - p.x, p.z - z0, z1 - p.z});
      }
      if (order.empty() && std::isfinite(reach)) continue;
      best = nearestByScan(p, q, order);
      if (best.distance_m < reach) break;
    }
  }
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
