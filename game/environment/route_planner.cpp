// Shortest driving routes over the lane graph (street lanes and junction connectors alike).

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>

#include "game/environment/road_network.h"

namespace world {

std::optional<Route> RoadNetwork::planRoute(const glm::vec3& from, float headingDeg,
                                            const LanePoint& target) const {
  if (target.lane < 0 || target.lane >= static_cast<int>(lanes_.size())) return std::nullopt;
  LaneQuery q;
  q.headingDeg = headingDeg;
  const LanePoint start = nearestLanePoint(from, q);
  if (!start.valid()) return std::nullopt;
  const LanePoint end = lanePoint(target.lane, target.along_m);

  std::vector<int> lanes;
  if (start.lane == end.lane && end.along_m >= start.along_m) {
    lanes.push_back(start.lane);
  } else {
    // Dijkstra on the cost of reaching each lane's start.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::vector<float> dist(lanes_.size(), kInf);
    std::vector<int> prev(lanes_.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    const float leave = lanes_[start.lane].length() - start.along_m;
    for (int s : lanes_[start.lane].successors) {
      if (leave < dist[s]) {
        dist[s] = leave;
        prev[s] = start.lane;
        open.push({leave, s});
      }
    }
    bool found = false;
    while (!open.empty()) {
      const auto [d, u] = open.top();
      open.pop();
      if (d > dist[u]) continue;
      if (u == end.lane) {
        found = true;
        break;
      }
      const float next = d + lanes_[u].length();
      for (int v : lanes_[u].successors) {
        if (next < dist[v]) {
          dist[v] = next;
          prev[v] = u;
          open.push({next, v});
        }
      }
    }
    if (!found) return std::nullopt;
    // The start lane is prev of its successors only; walk back until we reach it. When the
    // target is the start lane itself (behind us) the walk ends at the first step back to it.
    for (int at = end.lane;;) {
      lanes.push_back(at);
      const int p = prev[at];
      if (p == start.lane) break;
      at = p;
    }
    lanes.push_back(start.lane);
    std::reverse(lanes.begin(), lanes.end());
  }

  std::vector<glm::vec3> pts{start.position};
  for (size_t i = 0; i < lanes.size(); ++i) {
    const Polyline& path = lanes_[lanes[i]].path;
    const float lo = i == 0 ? start.along_m : 0.0f;
    const float hi = i + 1 == lanes.size() ? end.along_m : path.length();
    for (size_t k = 0; k < path.points().size(); ++k) {
      const float c = path.cumulative()[k];
      if ((i > 0 || c > lo) && (i + 1 < lanes.size() || c < hi)) pts.push_back(path.points()[k]);
    }
  }
  pts.push_back(end.position);
  Route r;
  r.lanes = std::move(lanes);
  r.path = Polyline(std::move(pts));
  r.length_m = r.path.length();
  r.start = start;
  r.end = end;
  return r;
}

std::optional<Route> RoadNetwork::planRouteToBay(const glm::vec3& from, float headingDeg,
                                                 int bay) const {
  if (bay < 0 || bay >= static_cast<int>(bays_.size())) return std::nullopt;
  return planRoute(from, headingDeg, lanePoint(bays_[bay].lane, bays_[bay].laneAlong_m));
}

}  // namespace world
