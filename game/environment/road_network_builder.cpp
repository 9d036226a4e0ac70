// Derives a RoadNetwork from a CityLayout.
//
// Sections: grid streets and their junctions / the highway / segments, arms and setbacks /
// lanes and junction surfaces / connectors / bays, starts and routes / building lots.

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "game/environment/content_error.h"
#include "game/environment/road_network.h"

namespace world {
namespace {

constexpr float kEps = 1e-3f;
// Lanes shorter than this between two junctions leave no room to drive or stop.
constexpr float kMinLaneLength_m = 5.0f;
// Arms of one junction closer than this in heading would overlap.
constexpr float kMinArmAngleDeg = 30.0f;
// Above this change of heading a connector would be a U-turn, which the network never offers.
constexpr float kMaxTurnDeg = 150.0f;
constexpr float kStraightWithinDeg = 30.0f;
// Highway arcs are sampled at least this finely.
constexpr float kHighwayStep_m = 5.0f;
// Blocks smaller than this leave no building lot.
constexpr float kMinLotSide_m = 4.0f;

std::string fmt(float v) {
  std::ostringstream s;
  s << std::round(v * 100.0f) / 100.0f;
  return s.str();
}

std::vector<glm::vec2> convexHull(std::vector<glm::vec2> pts) {
  std::sort(pts.begin(), pts.end(), [](const glm::vec2& a, const glm::vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  if (pts.size() < 3) return pts;
  auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k - 1);
  return hull;
}

glm::vec2 xz(const glm::vec3& p) {
  return {p.x, p.z};
}

}  // namespace

class NetworkBuilder {
 public:
  NetworkBuilder(const CityLayout& layout, RoadNetwork& net) : L(layout), N(net) {}

  void run() {
    N.file_ = L.file;
    N.style_ = L.style;
    buildGridStreets();
    buildHighway();
    buildSegments();
    buildLanes();
    buildConnectors();
    checkLaneEnds();
    buildLots();
    buildBays();
    buildStarts();
    buildRoutes();
    for (const Lane& lane : N.lanes_) {
      glm::vec4 b{INFINITY, INFINITY, -INFINITY, -INFINITY};
      for (const glm::vec3& p : lane.path.points()) {
        b = {std::min(b.x, p.x), std::min(b.y, p.z), std::max(b.z, p.x), std::max(b.w, p.z)};
      }
      N.laneBounds_.push_back(b);
    }
  }

 private:
  [[noreturn]] void fail(const std::string& entry, const std::string& fault) const {
    throw ContentError(L.file + ": " + entry + ": " + fault);
  }

  int addJunction(const std::string& name, const glm::vec3& centre, bool mapEdge) {
    Junction j;
    j.id = static_cast<int>(N.junctions_.size());
    j.name = name;
    j.centre = centre;
    j.mapEdge = mapEdge;
    N.junctions_.push_back(std::move(j));
    junctionStreets_.emplace_back();
    return N.junctions_.back().id;
  }

  int addStreet(const std::string& name, bool highway, Polyline centre, int lanes, float speed,
                const std::string& entry) {
    Street s;
    s.id = static_cast<int>(N.streets_.size());
    s.name = name;
    s.highway = highway;
    s.centre = std::move(centre);
    s.lanesEachWay = lanes;
    s.speed_kmh = speed;
    s.halfWidth_m = lanes * L.style.laneWidth_m;
    N.streets_.push_back(std::move(s));
    entries_.push_back(entry);
    cuts_.emplace_back();
    return N.streets_.back().id;
  }

  void addCut(int street, float along, int junction) {
    cuts_[street].push_back({along, junction});
    junctionStreets_[junction].push_back(street);
  }

  // ---- grid streets and their junctions ----

  struct Extent {
    float start = 0, end = 0;  // coordinate along the street's axis
  };

  void buildGridStreets() {
    for (const auto* list : {&L.columns, &L.rows}) {
      for (size_t i = 0; i < list->size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
          if (std::abs((*list)[i].coord - (*list)[k].coord) < kEps) {
            fail((*list)[i].entry, "lies on the same line as \"" + (*list)[k].name + "\"");
          }
        }
      }
    }
    auto bounds = [](const std::vector<GridStreetSpec>& v) {
      float lo = INFINITY, hi = -INFINITY;
      for (const auto& s : v) lo = std::min(lo, s.coord), hi = std::max(hi, s.coord);
      return std::pair{lo, hi};
    };
    const auto [minX, maxX] = bounds(L.columns);
    const auto [minZ, maxZ] = bounds(L.rows);

    auto extentOf = [&](const GridStreetSpec& s, const std::vector<GridStreetSpec>& crossing,
                        float lo, float hi) {
      const char* before = s.axis == StreetAxis::Column ? "south" : "west";
      auto find = [&](const std::string& name, const char* key) {
        for (const auto& c : crossing) {
          if (c.name == name) return c.coord;
        }
        fail(s.entry, std::string("\"") + key + "\" names \"" + name + "\", which is not a " +
                          (s.axis == StreetAxis::Column ? "row" : "column") + " of the grid");
      };
      const float from = s.from.empty() ? lo : find(s.from, "from");
      const float to = s.to.empty() ? hi : find(s.to, "to");
      if (from >= to) {
        fail(s.entry, std::string("\"from\" must lie ") + before + " of \"to\"");
      }
      return Extent{from - s.extendBefore_m, to + s.extendAfter_m};
    };

    for (const auto& c : L.columns) {
      const Extent e = extentOf(c, L.rows, minZ, maxZ);
      columnStreets_.push_back(addStreet(c.name, false,
                                         Polyline({{c.coord, 0, e.start}, {c.coord, 0, e.end}}),
                                         c.lanes, c.speed_kmh, c.entry));
      columnExtent_.push_back(e);
    }
    for (const auto& r : L.rows) {
      const Extent e = extentOf(r, L.columns, minX, maxX);
      rowStreets_.push_back(addStreet(r.name, false,
                                      Polyline({{e.start, 0, r.coord}, {e.end, 0, r.coord}}),
                                      r.lanes, r.speed_kmh, r.entry));
      rowExtent_.push_back(e);
    }

    for (size_t ci = 0; ci < L.columns.size(); ++ci) {
      for (size_t ri = 0; ri < L.rows.size(); ++ri) {
        const float x = L.columns[ci].coord, z = L.rows[ri].coord;
        const Extent& ce = columnExtent_[ci];
        const Extent& re = rowExtent_[ri];
        if (z < ce.start - kEps || z > ce.end + kEps || x < re.start - kEps || x > re.end + kEps) {
          continue;
        }
        const int j = addJunction(L.columns[ci].name + " / " + L.rows[ri].name, {x, 0, z}, false);
        gridJunction_[{ci, ri}] = j;
        addCut(columnStreets_[ci], z - ce.start, j);
        addCut(rowStreets_[ri], x - re.start, j);
      }
    }

    // Street ends that meet no crossing street: allowed only as stubs out to the map edge.
    auto closeEnds = [&](const GridStreetSpec& s, int street, const Extent& e, float lo, float hi) {
      const bool column = s.axis == StreetAxis::Column;
      const float length = N.streets_[street].centre.length();
      for (int end = 0; end < 2; ++end) {
        const float along = end == 0 ? 0.0f : length;
        const bool met =
            std::any_of(cuts_[street].begin(), cuts_[street].end(),
                        [&](const auto& c) { return std::abs(c.first - along) < kEps; });
        if (met) continue;
        const char* side = end == 0 ? (column ? "south" : "west") : (column ? "north" : "east");
        const float extension = end == 0 ? s.extendBefore_m : s.extendAfter_m;
        if (extension <= 0) {
          fail(s.entry, std::string("its ") + side +
                            " end meets no crossing street: a dead end inside the map (run it"
                            " on to the map edge with extend_before_m / extend_after_m)");
        }
        const float coord = end == 0 ? e.start : e.end;
        if (coord > lo + kEps && coord < hi - kEps) {
          fail(s.entry, std::string("its ") + side +
                            " end stops inside the map: a street may end only at the map edge");
        }
        const glm::vec3 at = N.streets_[street].centre.pointAt(along);
        addCut(street, along, addJunction("map edge, " + s.name + " " + side, at, true));
      }
    };
    for (size_t i = 0; i < L.columns.size(); ++i) {
      closeEnds(L.columns[i], columnStreets_[i], columnExtent_[i], minZ, maxZ);
    }
    for (size_t i = 0; i < L.rows.size(); ++i) {
      closeEnds(L.rows[i], rowStreets_[i], rowExtent_[i], minX, maxX);
    }
  }

  // ---- the highway ----

  void buildHighway() {
    const HighwaySpec& h = L.highway;
    if (!h.present) return;
    auto indexOf = [&](const std::vector<GridStreetSpec>& v, const std::string& name,
                       const char* what) {
      for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].name == name) return i;
      }
      fail(h.entry + ".start", std::string("\"") + name + "\" is not a " + what + " of the grid");
    };
    const size_t ci = indexOf(L.columns, h.column, "column");
    const size_t ri = indexOf(L.rows, h.row, "row");
    auto it = gridJunction_.find({ci, ri});
    if (it == gridJunction_.end()) {
      fail(h.entry + ".start", "\"" + h.column + "\" and \"" + h.row + "\" do not meet");
    }
    const int start = it->second;
    glm::vec3 p = N.junctions_[start].centre;
    float heading = h.headingDeg;
    std::vector<glm::vec3> pts{p};
    for (const HighwayPiece& piece : h.path) {
      if (piece.turnDeg == 0) {
        p += headingVector(heading) * piece.straight_m;
        pts.push_back(p);
        continue;
      }
      const float arc = piece.radius_m * std::abs(piece.turnDeg) * 3.14159265f / 180.0f;
      const int steps = std::max(2, static_cast<int>(std::ceil(arc / kHighwayStep_m)));
      const float dTheta = piece.turnDeg / steps;
      const float chord = 2.0f * piece.radius_m * std::sin(std::abs(dTheta) * 3.14159265f / 360.0f);
      for (int s = 0; s < steps; ++s) {
        p += headingVector(heading + dTheta / 2) * chord;  // exact points on the arc
        heading += dTheta;
        pts.push_back(p);
      }
    }
    Polyline centre(std::move(pts));
    const float length = centre.length();
    const glm::vec3 end = centre.points().back();
    const int street = addStreet(h.name, true, std::move(centre), h.lanes, h.speed_kmh, h.entry);
    highwayStreet_ = street;
    addCut(street, 0, start);
    addCut(street, length, addJunction("map edge, " + h.name + " far end", end, true));
  }

  // ---- segments, arms and setbacks ----

  void buildSegments() {
    for (Street& street : N.streets_) {
      auto& cuts = cuts_[street.id];
      std::sort(cuts.begin(), cuts.end());
      for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        Segment seg;
        seg.id = static_cast<int>(N.segments_.size());
        seg.street = street.id;
        seg.fromJunction = cuts[i].second;
        seg.toJunction = cuts[i + 1].second;
        seg.startAlong_m = cuts[i].first;
        seg.endAlong_m = cuts[i + 1].first;
        seg.centre = street.centre.slice(seg.startAlong_m, seg.endAlong_m);
        seg.halfWidth_m = street.halfWidth_m;
        JunctionArm a;
        a.segment = seg.id;
        a.segmentStartsHere = true;
        a.headingDeg = seg.centre.headingAt(0);
        a.halfWidth_m = seg.halfWidth_m;
        N.junctions_[seg.fromJunction].arms.push_back(a);
        a.segmentStartsHere = false;
        a.headingDeg = headingOf(-seg.centre.directionAt(seg.centre.length()));
        N.junctions_[seg.toJunction].arms.push_back(a);
        street.segments.push_back(seg.id);
        N.segments_.push_back(std::move(seg));
      }
    }
    for (Junction& j : N.junctions_) {
      for (size_t a = 0; a < j.arms.size(); ++a) {
        float widest = 0;
        for (size_t b = 0; b < j.arms.size(); ++b) {
          if (b == a) continue;
          widest = std::max(widest, j.arms[b].halfWidth_m);
          if (b < a && std::abs(headingDelta(j.arms[a].headingDeg, j.arms[b].headingDeg)) <
                           kMinArmAngleDeg) {
            fail(entries_[N.segments_[j.arms[a].segment].street],
                 "leaves the junction \"" + j.name + "\" too close alongside \"" +
                     N.streets_[N.segments_[j.arms[b].segment].street].name + "\"");
          }
        }
        j.arms[a].setback_m = j.mapEdge ? 0.0f : widest + L.style.junctionMargin_m;
      }
    }
    for (const Segment& seg : N.segments_) {
      const float room = seg.centre.length() - setback(seg, true) - setback(seg, false);
      if (room < kMinLaneLength_m) {
        fail(entries_[seg.street], "the piece between \"" + N.junctions_[seg.fromJunction].name +
                                       "\" and \"" + N.junctions_[seg.toJunction].name +
                                       "\" is too short for its junctions (" + fmt(room) +
                                       " m of lane left)");
      }
    }
  }

  float setback(const Segment& seg, bool atStart) const {
    const Junction& j = N.junctions_[atStart ? seg.fromJunction : seg.toJunction];
    for (const JunctionArm& a : j.arms) {
      if (a.segment == seg.id && a.segmentStartsHere == atStart) return a.setback_m;
    }
    return 0;
  }

  // ---- lanes and junction surfaces ----

  void buildLanes() {
    const float w = L.style.laneWidth_m;
    for (Segment& seg : N.segments_) {
      const Street& street = N.streets_[seg.street];
      const float len = seg.centre.length();
      const Polyline base = seg.centre.slice(setback(seg, true), len - setback(seg, false));
      for (int dir = 0; dir < 2; ++dir) {
        const bool forward = dir == 0;
        const Polyline oriented = forward ? base : base.reversed();
        for (int i = 0; i < street.lanesEachWay; ++i) {
          Lane lane;
          lane.id = static_cast<int>(N.lanes_.size());
          lane.kind = street.highway ? LaneKind::Highway : LaneKind::Street;
          lane.street = street.id;
          lane.segment = seg.id;
          lane.forward = forward;
          lane.index = i;
          lane.path = oriented.offset((i + 0.5f) * w);
          lane.speed_kmh = street.speed_kmh;
          lane.fromJunction = forward ? seg.fromJunction : seg.toJunction;
          lane.toJunction = forward ? seg.toJunction : seg.fromJunction;
          lane.mapEdgeEnd = N.junctions_[lane.toJunction].mapEdge;
          (forward ? seg.forwardLanes : seg.backwardLanes).push_back(lane.id);
          N.lanes_.push_back(std::move(lane));
        }
      }
    }
    for (Junction& j : N.junctions_) {
      if (j.mapEdge) continue;
      std::vector<glm::vec2> mouths;
      for (const JunctionArm& a : j.arms) {
        const Segment& seg = N.segments_[a.segment];
        const float along = a.segmentStartsHere ? a.setback_m : seg.centre.length() - a.setback_m;
        const glm::vec3 mouth = seg.centre.pointAt(along);
        const glm::vec3 dir = headingVector(a.headingDeg);
        const glm::vec3 right = rightOf(dir) * a.halfWidth_m;
        mouths.push_back(xz(mouth + right));
        mouths.push_back(xz(mouth - right));
        // The arm's own asphalt reaches back across the junction to the far kerb of the
        // widest crossing street, so the middle and the outer corners are covered.
        float widest = 0;
        for (const JunctionArm& b : j.arms) {
          if (&b != &a) widest = std::max(widest, b.halfWidth_m);
        }
        const glm::vec3 back = j.centre - dir * widest;
        j.surface.push_back(
            convexHull({xz(back + right), xz(back - right), xz(mouth - right), xz(mouth + right)}));
      }
      j.surface.push_back(convexHull(mouths));
    }
  }

  // ---- connectors ----

  void buildConnectors() {
    for (Junction& j : N.junctions_) {
      if (j.mapEdge) continue;
      auto lanesOf = [&](const JunctionArm& a, bool incoming) -> const std::vector<int>& {
        const Segment& seg = N.segments_[a.segment];
        // A segment starting here brings its backward lanes in and takes its forward lanes out.
        return (a.segmentStartsHere == incoming) ? seg.backwardLanes : seg.forwardLanes;
      };
      for (size_t a = 0; a < j.arms.size(); ++a) {
        const std::vector<int>& in = lanesOf(j.arms[a], true);
        const float inHeading = j.arms[a].headingDeg + 180.0f;
        std::vector<bool> served(in.size(), false);
        struct Exit {
          size_t arm;
          Turn turn;
        };
        std::vector<Exit> exits;
        for (size_t b = 0; b < j.arms.size(); ++b) {
          if (b == a) continue;
          const float delta = headingDelta(inHeading, j.arms[b].headingDeg);
          if (std::abs(delta) > kMaxTurnDeg) continue;
          const Turn t = std::abs(delta) <= kStraightWithinDeg ? Turn::Straight
                         : delta > 0                           ? Turn::Right
                                                               : Turn::Left;
          exits.push_back({b, t});
        }
        const int nIn = static_cast<int>(in.size());
        for (const Exit& e : exits) {
          const std::vector<int>& out = lanesOf(j.arms[e.arm], false);
          const int nOut = static_cast<int>(out.size());
          // Straight on keeps its lane; turns leave from the lane on their side.
          for (int i = 0; i < nIn; ++i) {
            const bool take = e.turn == Turn::Straight || (e.turn == Turn::Right && i == nIn - 1) ||
                              (e.turn == Turn::Left && i == 0);
            if (!take) continue;
            const int o = e.turn == Turn::Right  ? nOut - 1
                          : e.turn == Turn::Left ? 0
                                                 : std::min(i, nOut - 1);
            connect(j, in[i], out[o], e.turn);
            served[i] = true;
          }
        }
        // A lane none of the rules served (a two-lane street into a bend) follows every exit.
        for (int i = 0; i < nIn; ++i) {
          if (served[i]) continue;
          for (const Exit& e : exits) {
            const std::vector<int>& out = lanesOf(j.arms[e.arm], false);
            connect(j, in[i], out[std::min<int>(i, static_cast<int>(out.size()) - 1)], e.turn);
          }
        }
      }
    }
  }

  void connect(Junction& j, int fromLane, int toLane, Turn turn) {
    const Lane& from = N.lanes_[fromLane];
    const Lane& to = N.lanes_[toLane];
    Lane c;
    c.id = static_cast<int>(N.lanes_.size());
    c.kind = LaneKind::Connector;
    c.junction = j.id;
    c.turn = turn;
    c.path = junctionCurve(from.path.points().back(), from.path.headingAt(from.length()),
                           to.path.points().front(), to.path.headingAt(0), L.style.curveStep_m);
    c.speed_kmh = std::min(from.speed_kmh, to.speed_kmh);
    if (turn != Turn::Straight) c.speed_kmh = std::min(c.speed_kmh, L.style.turnSpeed_kmh);
    c.fromJunction = c.toJunction = j.id;
    c.successors = {toLane};
    c.predecessors = {fromLane};
    N.lanes_[fromLane].successors.push_back(c.id);
    N.lanes_[toLane].predecessors.push_back(c.id);
    j.connectors.push_back(c.id);
    N.lanes_.push_back(std::move(c));
  }

  void checkLaneEnds() const {
    for (const Lane& lane : N.lanes_) {
      if (lane.kind == LaneKind::Connector || !lane.successors.empty() || lane.mapEdgeEnd) continue;
      fail(entries_[lane.street], std::string("its ") + (lane.forward ? "forward" : "backward") +
                                      " lane " + std::to_string(lane.index) + " ends at \"" +
                                      N.junctions_[lane.toJunction].name + "\" with no way on");
    }
  }

  // ---- building lots ----

  void buildLots() {
    std::vector<size_t> cols(L.columns.size()), rows(L.rows.size());
    for (size_t i = 0; i < cols.size(); ++i) cols[i] = i;
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = i;
    std::sort(cols.begin(), cols.end(),
              [&](size_t a, size_t b) { return L.columns[a].coord < L.columns[b].coord; });
    std::sort(rows.begin(), rows.end(),
              [&](size_t a, size_t b) { return L.rows[a].coord < L.rows[b].coord; });
    const RoadStyle& s = L.style;
    const float edge = s.kerbWidth_m + s.pavementWidth_m + s.lotSetback_m;
    // How far a block side is set in: a street along the whole side keeps its asphalt,
    // kerb, pavement and verge; an open side (no street there) keeps nothing.
    auto inset = [&](const GridStreetSpec& street, const Extent& e, float lo, float hi) {
      const bool along = e.start <= lo + kEps && e.end >= hi - kEps;
      return along ? street.lanes * s.laneWidth_m + edge : 0.0f;
    };
    for (size_t c = 0; c + 1 < cols.size(); ++c) {
      for (size_t r = 0; r + 1 < rows.size(); ++r) {
        const size_t w = cols[c], e = cols[c + 1], so = rows[r], n = rows[r + 1];
        const float x0 = L.columns[w].coord, x1 = L.columns[e].coord;
        const float z0 = L.rows[so].coord, z1 = L.rows[n].coord;
        Lot lot;
        lot.min = {x0 + inset(L.columns[w], columnExtent_[w], z0, z1),
                   z0 + inset(L.rows[so], rowExtent_[so], x0, x1)};
        lot.max = {x1 - inset(L.columns[e], columnExtent_[e], z0, z1),
                   z1 - inset(L.rows[n], rowExtent_[n], x0, x1)};
        if (lot.max.x - lot.min.x < kMinLotSide_m || lot.max.y - lot.min.y < kMinLotSide_m) {
          fail("grid", "the block between \"" + L.columns[w].name + "\", \"" + L.columns[e].name +
                           "\", \"" + L.rows[so].name + "\" and \"" + L.rows[n].name +
                           "\" is too small for its streets and pavements");
        }
        lot.id = static_cast<int>(N.lots_.size());
        N.lots_.push_back(lot);
      }
    }
    if (highwayStreet_ >= 0) {
      const Street& h = N.streets_[highwayStreet_];
      const float reach = h.halfWidth_m;  // its asphalt may not reach into a lot
      for (float d = 0; d <= h.centre.length(); d += 2.0f) {
        const glm::vec3 p = h.centre.pointAt(d);
        for (const Lot& lot : N.lots_) {
          if (p.x > lot.min.x - reach && p.x < lot.max.x + reach && p.z > lot.min.y - reach &&
              p.z < lot.max.y + reach) {
            fail(L.highway.entry, "runs through a building lot " + fmt(d) + " m from its start");
          }
        }
      }
    }
  }

  // ---- bays, starts and routes ----

  struct Placed {
    int lane = -1;
    float along = 0;
  };

  // Finds the lane for a place on a street; halfLength is how much lane it needs either side.
  Placed place(const PlaceSpec& p, bool kerbLane, float halfLength) const {
    const Street* street = N.findStreet(p.street);
    if (!street) fail(p.entry, "\"" + p.street + "\" is not a street of this file");
    float s = p.at_m;
    bool forward = p.forward;
    if (!p.from.empty()) {
      auto meet = [&](const std::string& name, const char* key) {
        for (const auto& [along, j] : cuts_[street->id]) {
          for (int other : junctionStreets_[j]) {
            if (other != street->id && N.streets_[other].name == name) return along;
          }
        }
        fail(p.entry,
             "\"" + p.street + "\" does not meet the \"" + key + "\" street \"" + name + "\"");
      };
      const float from = meet(p.from, "from");
      const float toward = meet(p.toward, "toward");
      forward = toward > from;
      s = forward ? from + p.at_m : from - p.at_m;
    }
    const float length = street->centre.length();
    if (s < 0 || s > length) {
      fail(p.entry,
           "lies beside no street: " + fmt(p.at_m) + " m runs off the end of \"" + p.street + "\"");
    }
    if (p.lane >= street->lanesEachWay) {
      fail(p.entry, "lane " + std::to_string(p.lane) + " does not exist: \"" + p.street +
                        "\" has " + std::to_string(street->lanesEachWay) + " lane each way");
    }
    for (int id : street->segments) {
      const Segment& seg = N.segments_[id];
      if (s < seg.startAlong_m - kEps || s > seg.endAlong_m + kEps) continue;
      const auto& lanes = forward ? seg.forwardLanes : seg.backwardLanes;
      const int laneId = kerbLane ? lanes.back() : lanes[p.lane];
      const Lane& lane = N.lanes_[laneId];
      const float along = forward ? s - seg.startAlong_m - setback(seg, true)
                                  : seg.endAlong_m - s - setback(seg, false);
      if (along - halfLength < -kEps || along + halfLength > lane.length() + kEps) {
        fail(p.entry, "lies beside no street lane: at " + fmt(along) + " m it reaches into " +
                          "the junction (the lane there runs from 0 to " + fmt(lane.length()) +
                          " m)");
      }
      return {laneId, along};
    }
    fail(p.entry, "lies beside no street");
  }

  void buildBays() {
    const RoadStyle& s = L.style;
    for (const BaySpec& spec : L.bays) {
      if (spec.placement == BayPlacement::Pavement &&
          spec.width_m > s.kerbWidth_m + s.pavementWidth_m + s.lotSetback_m + kEps) {
        fail(spec.entry, "is " + fmt(spec.width_m) + " m wide, more than the kerb, pavement and " +
                             "verge it is set into (" +
                             fmt(s.kerbWidth_m + s.pavementWidth_m + s.lotSetback_m) + " m)");
      }
      const Placed at = place(spec.place, true, spec.length_m / 2);
      const Lane& lane = N.lanes_[at.lane];
      Bay bay;
      bay.id = static_cast<int>(N.bays_.size());
      bay.name = spec.name;
      bay.street = lane.street;
      bay.lane = at.lane;
      bay.laneAlong_m = at.along;
      bay.length_m = spec.length_m;
      bay.width_m = spec.width_m;
      bay.placement = spec.placement;
      bay.headingDeg = lane.path.headingAt(at.along);
      const float side =
          spec.placement == BayPlacement::Pavement ? s.laneWidth_m / 2 + spec.width_m / 2 : 0.0f;
      bay.centre = lane.path.pointAt(at.along) + rightOf(lane.path.directionAt(at.along)) * side;
      for (const Bay& other : N.bays_) {
        if (other.lane == bay.lane &&
            std::abs(other.laneAlong_m - bay.laneAlong_m) < (other.length_m + bay.length_m) / 2) {
          fail(spec.entry, "overlaps the bay \"" + other.name + "\"");
        }
      }
      N.bays_.push_back(std::move(bay));
    }
  }

  Pose startPose(const PlaceSpec& p) const {
    const Placed at = place(p, false, 0);
    const Lane& lane = N.lanes_[at.lane];
    return {lane.path.pointAt(at.along), lane.path.headingAt(at.along), at.lane, at.along};
  }

  void buildStarts() {
    N.depot_ = startPose(L.depot);
    N.highwayStart_ = startPose(L.highwayStart);
    N.freeRun_ = startPose(L.freeRun);
  }

  void buildRoutes() {
    for (const CareerRouteSpec& spec : L.careerRoutes) {
      CareerRoute r;
      r.name = spec.name;
      for (const std::string& stop : spec.stops) r.bays.push_back(N.findBay(stop)->id);
      N.careerRoutes_.push_back(std::move(r));
    }
  }

  const CityLayout& L;
  RoadNetwork& N;
  std::vector<std::string> entries_;                      // per street: its file entry
  std::vector<std::vector<std::pair<float, int>>> cuts_;  // per street: (along, junction)
  std::vector<std::vector<int>> junctionStreets_;         // per junction: streets meeting
  std::vector<int> columnStreets_, rowStreets_;
  std::vector<Extent> columnExtent_, rowExtent_;
  std::map<std::pair<size_t, size_t>, int> gridJunction_;  // (column, row) -> junction
  int highwayStreet_ = -1;
};

RoadNetwork RoadNetwork::build(const CityLayout& layout) {
  RoadNetwork net;
  NetworkBuilder(layout, net).run();
  return net;
}

RoadNetwork RoadNetwork::load(const std::string& path) {
  return build(loadCityLayout(path));
}

}  // namespace world
