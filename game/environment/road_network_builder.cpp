// Derives a RoadNetwork's streets, junctions, lanes and connectors from a CityLayout.
//
// Sections, in build order: grid streets and their junctions / the highway / segments, arms and
// setbacks / lanes and junction surfaces / connectors / lane-end check.

#include <algorithm>
#include <cmath>

#include "game/environment/network_builder.h"

namespace world {
namespace {

// Tolerance of one millimetre, in metres, for deciding that two grid lines coincide or that a
// street end lies on a crossing line.
constexpr float kEps = 1e-3f;
// Lanes shorter than this between two junctions leave no room to drive or stop.
constexpr float kMinLaneLength_m = 5.0f;
// Arms of one junction closer than this in heading would overlap.
constexpr float kMinArmAngleDeg = 30.0f;
// Above this change of heading a connector would be a U-turn, which the network never offers.
constexpr float kMaxTurnDeg = 150.0f;
// Inclusive limit: a change of 30 degrees still counts as straight on, 31 is a right turn and -31
// a left turn, while 151 gets no connector at all.
constexpr float kStraightWithinDeg = 30.0f;
// Highway arcs are sampled at least this finely.
constexpr float kHighwayStep_m = 5.0f;

// Monotone-chain convex hull: one sweep over the sorted points builds the lower chain and a sweep
// back builds the upper one. Collinear and repeated points are dropped. The result runs
// counter-clockwise with x to the right and y up, and does not repeat its first point. Fewer than
// three points come back sorted but otherwise unchanged.
std::vector<glm::vec2> convexHull(std::vector<glm::vec2> pts) {
  // Both sweeps rely on this order. The tie-break on y makes points with equal x come in a
  // definite sequence.
  std::sort(pts.begin(), pts.end(), [](const glm::vec2& a, const glm::vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  if (pts.size() < 3) return pts;
  // Positive when going from o through a to b turns counter-clockwise, zero when the three are in
  // line.
  auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  // Room for both chains before trimming; k is the number of entries in use, so popping a point is
  // just --k.
  std::vector<glm::vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Starting t at k + 1 protects the last point of the lower chain from being popped while the
  // upper chain grows from it.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The upper sweep ends on the point the lower one began with, so the last entry is a duplicate.
  // For the four corners of a square k reaches 5 and 4 points are kept.
  hull.resize(k - 1);
  return hull;
}

// Drops the height: world z becomes the y of the vec2.
glm::vec2 xz(const glm::vec3& p) {
  return {p.x, p.z};
}

}  // namespace

// Runs the build steps in dependency order. Grid streets and highway record cuts, segments are
// made between cuts and fix the setbacks, lanes are trimmed by those setbacks, and connectors join
// the finished lane ends. The bounds come last because connectors are lanes too and need an entry.
void NetworkBuilder::run() {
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
    // Starts inside out so that the first point sets all four values. One box is pushed per lane
    // in list order, which keeps laneBounds_ indexed by lane id.
    glm::vec4 b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const glm::vec3& p : lane.path.points()) {
      b = {std::min(b.x, p.x), std::min(b.y, p.z), std::max(b.z, p.x), std::max(b.w, p.z)};
    }
    N.laneBounds_.push_back(b);
  }
  N.buildLaneGrid();
}

// Appends a junction whose id is its index, with an empty list in junctionStreets_ so the two stay
// parallel. Junctions must not be reordered or removed afterwards.
int NetworkBuilder::addJunction(const std::string& name, const glm::vec3& centre, bool mapEdge) {
  Junction j;
  j.id = static_cast<int>(N.junctions_.size());
  j.name = name;
  j.centre = centre;
  j.mapEdge = mapEdge;
  N.junctions_.push_back(std::move(j));
  junctionStreets_.emplace_back();
  return N.junctions_.back().id;
}

// Appends a street together with its slots in entries_ and cuts_, all three indexed by street id.
// The entry is kept so that later steps can name the layout entry at fault.
int NetworkBuilder::addStreet(const std::string& name, bool highway, Polyline centre, int lanes,
                              float speed, float trafficSpeed, const std::string& entry) {
  Street s;
  s.id = static_cast<int>(N.streets_.size());
  s.name = name;
  s.highway = highway;
  s.centre = std::move(centre);
  s.lanesEachWay = lanes;
  s.speed_kmh = speed;
  s.trafficSpeed_kmh = trafficSpeed;
  // Lanes are counted per direction, so this is one side only: 2 lanes of 3.5 m give 7 m from
  // centre line to kerb.
  s.halfWidth_m = lanes * L.style.laneWidth_m;
  N.streets_.push_back(std::move(s));
  entries_.push_back(entry);
  cuts_.emplace_back();
  return N.streets_.back().id;
}

// Records that a junction lies `along` metres down a street, and the street at that junction. Both
// must already have been added. Cuts may arrive in any order, since buildSegments sorts them.
void NetworkBuilder::addCut(int street, float along, int junction) {
  cuts_[street].push_back({along, junction});
  junctionStreets_[junction].push_back(street);
}

// ---- grid streets and their junctions ----

void NetworkBuilder::buildGridStreets() {
  // Compares each pair once within its own list. Two parallel streets on one line would overlap
  // along their length, so the later entry is reported.
  for (const auto* list : {&L.columns, &L.rows}) {
    for (size_t i = 0; i < list->size(); ++i) {
      for (size_t k = 0; k < i; ++k) {
        if (std::abs((*list)[i].coord - (*list)[k].coord) < kEps) {
          fail((*list)[i].entry, "lies on the same line as \"" + (*list)[k].name + "\"");
        }
      }
    }
  }
  // Lowest and highest coordinate of a list; an empty list gives +infinity and -infinity, which
  // the from/to check in extentOf then rejects.
  auto bounds = [](const std::vector<GridStreetSpec>& v) {
    float lo = INFINITY, hi = -INFINITY;
    for (const auto& s : v) lo = std::min(lo, s.coord), hi = std::max(hi, s.coord);
    return std::pair{lo, hi};
  };
  const auto [minX, maxX] = bounds(L.columns);
  const auto [minZ, maxZ] = bounds(L.rows);

  // Works out where a street starts and ends along its own axis. A missing from or to means the
  // outermost crossing street, and the extensions are added last: from 0 to 400 with 60 m after
  // gives 0 to 460.
  auto extentOf = [&](const GridStreetSpec& s, const std::vector<GridStreetSpec>& crossing,
                      float lo, float hi) {
    const char* before = s.axis == StreetAxis::Column ? "south" : "west";
    // Looks up a crossing street's coordinate by name. There is no value to return after the loop,
    // so this relies on fail() not returning.
    auto find = [&](const std::string& name, const char* key) {
      for (const auto& c : crossing) {
        if (c.name == name) return c.coord;
      }
      fail(s.entry, std::string("\"") + key + "\" names \"" + name + "\", which is not a " +
                        (s.axis == StreetAxis::Column ? "row" : "column") + " of the grid");
    };
    const float from = s.from.empty() ? lo : find(s.from, "from");
    const float to = s.to.empty() ? hi : find(s.to, "to");
    // Tested before the extensions are added, so a street needs two distinct crossing lines. A
    // grid with a single row therefore fails for every column, however far it is extended.
    if (from >= to) {
      fail(s.entry, std::string("\"from\" must lie ") + before + " of \"to\"");
    }
    return Extent{from - s.extendBefore_m, to + s.extendAfter_m};
  };

  for (const auto& c : L.columns) {
    const Extent e = extentOf(c, L.rows, minZ, maxZ);
    // Columns are drawn towards +Z and rows towards +X, which defines what "forward" means for
    // their lanes.
    columnStreets_.push_back(addStreet(c.name, false,
                                       Polyline({{c.coord, 0, e.start}, {c.coord, 0, e.end}}),
                                       c.lanes, c.speed_kmh, c.traffic_kmh, c.entry));
    columnExtent_.push_back(e);
  }
  for (const auto& r : L.rows) {
    const Extent e = extentOf(r, L.columns, minX, maxX);
    rowStreets_.push_back(addStreet(r.name, false,
                                    Polyline({{e.start, 0, r.coord}, {e.end, 0, r.coord}}), r.lanes,
                                    r.speed_kmh, r.traffic_kmh, r.entry));
    rowExtent_.push_back(e);
  }

  // Places a junction wherever a column and a row both reach the crossing point; a street that
  // stops short of the other gets none there.
  for (size_t ci = 0; ci < L.columns.size(); ++ci) {
    for (size_t ri = 0; ri < L.rows.size(); ++ri) {
      const float x = L.columns[ci].coord, z = L.rows[ri].coord;
      const Extent& ce = columnExtent_[ci];
      const Extent& re = rowExtent_[ri];
      // The tolerance lets a street that ends exactly on the crossing line count as meeting it,
      // which is how corners and T-junctions arise.
      if (z < ce.start - kEps || z > ce.end + kEps || x < re.start - kEps || x > re.end + kEps) {
        continue;
      }
      const int j = addJunction(L.columns[ci].name + " / " + L.rows[ri].name, {x, 0, z}, false);
      // Kept by column and row index so buildHighway can find the junction it starts from.
      gridJunction_[{ci, ri}] = j;
      // The centre line is straight and begins at the extent's start, so the distance along is a
      // plain difference: a column starting at -60 meets a row at z = 100 after 160 m.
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
      // An end is closed if some crossing was cut within a millimetre of it. Otherwise it must
      // qualify as a map edge below and gets its own junction, so that both ends of the street
      // carry a cut.
      const bool met = std::any_of(cuts_[street].begin(), cuts_[street].end(),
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
      // Only an end at or beyond the outermost crossing streets counts as the map edge. With
      // bounds 0 and 400, an end at 350 is refused and one at 460 accepted.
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

void NetworkBuilder::buildHighway() {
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
  // Both streets may exist and still not cross, because from and to can cut either of them short.
  auto it = gridJunction_.find({ci, ri});
  if (it == gridJunction_.end()) {
    fail(h.entry + ".start", "\"" + h.column + "\" and \"" + h.row + "\" do not meet");
  }
  const int start = it->second;
  glm::vec3 p = N.junctions_[start].centre;
  // Position and heading are carried from piece to piece, so each piece leaves in the direction
  // the previous one ended.
  float heading = h.headingDeg;
  std::vector<glm::vec3> pts{p};
  for (const HighwayPiece& piece : h.path) {
    if (piece.turnDeg == 0) {
      p += headingVector(heading) * piece.straight_m;
      pts.push_back(p);
      continue;
    }
    // Arc length is radius times angle in radians. A 90 degree turn at radius 100 m is 157.1 m,
    // giving 32 steps of 2.8125 degrees with a chord of about 4.91 m.
    const float arc = piece.radius_m * std::abs(piece.turnDeg) * 3.14159265f / 180.0f;
    const int steps = std::max(2, static_cast<int>(std::ceil(arc / kHighwayStep_m)));
    const float dTheta = piece.turnDeg / steps;
    // Chord of one step, 2 r sin(half the step angle); dividing by 360 rather than 180 does the
    // halving.
    const float chord = 2.0f * piece.radius_m * std::sin(std::abs(dTheta) * 3.14159265f / 360.0f);
    for (int s = 0; s < steps; ++s) {
      // A chord points halfway between the arc's headings at its two ends, hence the half step
      // here before the heading takes the full one.
      p += headingVector(heading + dTheta / 2) * chord;  // exact points on the arc
      heading += dTheta;
      pts.push_back(p);
    }
  }
  Polyline centre(std::move(pts));
  // Length and end point are read now because the centre line is moved into the street just below.
  const float length = centre.length();
  const glm::vec3 end = centre.points().back();
  const int street =
      addStreet(h.name, true, std::move(centre), h.lanes, h.speed_kmh, h.traffic_kmh, h.entry);
  highwayStreet_ = street;
  addCut(street, 0, start);
  addCut(street, length, addJunction("map edge, " + h.name + " far end", end, true));
}

// ---- segments, arms and setbacks ----

void NetworkBuilder::buildSegments() {
  for (Street& street : N.streets_) {
    auto& cuts = cuts_[street.id];
    // Cuts were added crossing by crossing with the map edges last, so they must be put in order
    // of distance before neighbours are paired.
    std::sort(cuts.begin(), cuts.end());
    // Each neighbouring pair of cuts bounds one segment: cuts at 0, 100 and 250 m give segments 0
    // to 100 and 100 to 250.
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
      // The centre line arrives at this junction, so its direction is negated to make the arm
      // point away from it.
      a.headingDeg = headingOf(-seg.centre.directionAt(seg.centre.length()));
      N.junctions_[seg.toJunction].arms.push_back(a);
      street.segments.push_back(seg.id);
      N.segments_.push_back(std::move(seg));
    }
  }
  // A separate pass, because a setback depends on the other arms of the junction and these come
  // from several streets.
  for (Junction& j : N.junctions_) {
    for (size_t a = 0; a < j.arms.size(); ++a) {
      float widest = 0;
      for (size_t b = 0; b < j.arms.size(); ++b) {
        if (b == a) continue;
        widest = std::max(widest, j.arms[b].halfWidth_m);
        // Testing only b < a checks each pair once and blames the arm added later. The highway is
        // added after the grid streets, so it is the one reported when it hugs one of them.
        if (b < a &&
            std::abs(headingDelta(j.arms[a].headingDeg, j.arms[b].headingDeg)) < kMinArmAngleDeg) {
          fail(entries_[N.segments_[j.arms[a].segment].street],
               "leaves the junction \"" + j.name + "\" too close alongside \"" +
                   N.streets_[N.segments_[j.arms[b].segment].street].name + "\"");
        }
      }
      // Lanes stop clear of the widest other arm: with a half width of 7 m and a margin of 2 m the
      // setback is 9 m. At a map edge nothing crosses, so they run to the very end.
      j.arms[a].setback_m = j.mapEdge ? 0.0f : widest + L.style.junctionMargin_m;
    }
  }
  for (const Segment& seg : N.segments_) {
    // What is left for lanes once both ends are trimmed: 30 m less setbacks of 9 and 12 leaves 9 m
    // and passes, while 24 m leaves 3 and fails.
    const float room = seg.centre.length() - setback(seg, true) - setback(seg, false);
    if (room < kMinLaneLength_m) {
      fail(entries_[seg.street], "the piece between \"" + N.junctions_[seg.fromJunction].name +
                                     "\" and \"" + N.junctions_[seg.toJunction].name +
                                     "\" is too short for its junctions (" + formatMetres(room) +
                                     " m of lane left)");
    }
  }
}

// Finds the setback at one end of a segment through the matching arm of the junction there. It is
// meaningful only after buildSegments has filled in the setbacks.
float NetworkBuilder::setback(const Segment& seg, bool atStart) const {
  const Junction& j = N.junctions_[atStart ? seg.fromJunction : seg.toJunction];
  for (const JunctionArm& a : j.arms) {
    if (a.segment == seg.id && a.segmentStartsHere == atStart) return a.setback_m;
  }
  return 0;
}

// ---- lanes and junction surfaces ----

void NetworkBuilder::buildLanes() {
  const float w = L.style.laneWidth_m;
  for (Segment& seg : N.segments_) {
    const Street& street = N.streets_[seg.street];
    const float len = seg.centre.length();
    // The centre line between the two setbacks, from which every lane of the segment is offset.
    const Polyline base = seg.centre.slice(setback(seg, true), len - setback(seg, false));
    for (int dir = 0; dir < 2; ++dir) {
      const bool forward = dir == 0;
      // Reversing the line for the second direction puts its right-hand side across the street, so
      // the same positive offset serves both directions and they cannot share a side.
      const Polyline oriented = forward ? base : base.reversed();
      for (int i = 0; i < street.lanesEachWay; ++i) {
        Lane lane;
        lane.id = static_cast<int>(N.lanes_.size());
        lane.kind = street.highway ? LaneKind::Highway : LaneKind::Street;
        lane.street = street.id;
        lane.segment = seg.id;
        lane.forward = forward;
        lane.index = i;
        // Offset to the middle of the lane: with 3.5 m lanes, index 0 runs 1.75 m and index 1 runs
        // 5.25 m from the centre line.
        lane.path = oriented.offset((i + 0.5f) * w);
        lane.speed_kmh = street.speed_kmh;
        lane.trafficSpeed_kmh = street.trafficSpeed_kmh;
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
      // Measured from the segment's own start, so an arm at its far end counts back: 100 m with a
      // 9 m setback gives 91. This is where the lanes stop, so asphalt and lanes meet without a
      // gap.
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
    // The hull over all arm mouths fills the corners between the arms, where turning connectors
    // cut across.
    j.surface.push_back(convexHull(mouths));
  }
}

// ---- connectors ----

void NetworkBuilder::buildConnectors() {
  for (Junction& j : N.junctions_) {
    if (j.mapEdge) continue;
    // Lanes that enter or leave the junction by an arm. The returned reference stays valid while
    // connecting, since connect() grows the lane list and not the segments.
    auto lanesOf = [&](const JunctionArm& a, bool incoming) -> const std::vector<int>& {
      const Segment& seg = N.segments_[a.segment];
      // A segment starting here brings its backward lanes in and takes its forward lanes out.
      return (a.segmentStartsHere == incoming) ? seg.backwardLanes : seg.forwardLanes;
    };
    for (size_t a = 0; a < j.arms.size(); ++a) {
      const std::vector<int>& in = lanesOf(j.arms[a], true);
      // Arms point away from the junction, so arriving traffic faces the opposite way. Coming in
      // by the arm at 270 means driving at 90, and the exit arm at 180 is then a right turn.
      const float inHeading = j.arms[a].headingDeg + 180.0f;
      // Marks incoming lanes that received a connector, for the fallback after the exit loop.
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
          // Right turns leave only from the kerb lane and left turns only from the centre lane, so
          // a single lane takes every exit.
          const bool take = e.turn == Turn::Straight || (e.turn == Turn::Right && i == nIn - 1) ||
                            (e.turn == Turn::Left && i == 0);
          if (!take) continue;
          // Turns land in the lane on their own side. Straight on keeps the index, clamped when
          // the exit is narrower: three lanes into two go 0 to 0, 1 to 1 and 2 to 1.
          const int o = e.turn == Turn::Right  ? nOut - 1
                        : e.turn == Turn::Left ? 0
                                               : std::min(i, nOut - 1);
          connect(j, in[i], out[o], e.turn);
          served[i] = true;
        }
      }
      // A lane none of the rules served (a two-lane street into a bend) follows every exit.
      for (int i = 0; i < nIn; ++i) {
        // In a two-lane right-hand bend lane 1 is served above, and lane 0 gets its connector
        // here, into exit lane 0. With no exits at all the lane stays unconnected and
        // checkLaneEnds reports it.
        if (served[i]) continue;
        for (const Exit& e : exits) {
          const std::vector<int>& out = lanesOf(j.arms[e.arm], false);
          connect(j, in[i], out[std::min<int>(i, static_cast<int>(out.size()) - 1)], e.turn);
        }
      }
    }
  }
}

// Adds one connector lane and links it both ways with the lanes it joins. The references from and
// to point into N.lanes_, so the push_back that may reallocate the list has to stay last.
void NetworkBuilder::connect(Junction& j, int fromLane, int toLane, Turn turn) {
  const Lane& from = N.lanes_[fromLane];
  const Lane& to = N.lanes_[toLane];
  Lane c;
  c.id = static_cast<int>(N.lanes_.size());
  c.kind = LaneKind::Connector;
  c.junction = j.id;
  c.turn = turn;
  // Starts at the end of one lane and finishes at the start of the other with their headings
  // there, so the path has no kink at either join.
  c.path = junctionCurve(from.path.points().back(), from.path.headingAt(from.length()),
                         to.path.points().front(), to.path.headingAt(0), L.style.curveStep_m);
  c.speed_kmh = std::min(from.speed_kmh, to.speed_kmh);
  // Traffic slows for the curve by itself, from its shape and the tyres' grip.
  c.trafficSpeed_kmh = std::min(from.trafficSpeed_kmh, to.trafficSpeed_kmh);
  // Only the speed limit is capped on turns; the traffic pace above is left as it is.
  if (turn != Turn::Straight) c.speed_kmh = std::min(c.speed_kmh, L.style.turnSpeed_kmh);
  c.fromJunction = c.toJunction = j.id;
  c.successors = {toLane};
  c.predecessors = {fromLane};
  N.lanes_[fromLane].successors.push_back(c.id);
  N.lanes_[toLane].predecessors.push_back(c.id);
  j.connectors.push_back(c.id);
  N.lanes_.push_back(std::move(c));
}

// ---- lane-end check ----

void NetworkBuilder::checkLaneEnds() const {
  for (const Lane& lane : N.lanes_) {
    // Connectors are given their successor when made, and lanes ending at a map edge may stop
    // there. Any other lane without a successor would strand its vehicles, so the build fails.
    if (lane.kind == LaneKind::Connector || !lane.successors.empty() || lane.mapEdgeEnd) continue;
    fail(entries_[lane.street], std::string("its ") + (lane.forward ? "forward" : "backward") +
                                    " lane " + std::to_string(lane.index) + " ends at \"" +
                                    N.junctions_[lane.toJunction].name + "\" with no way on");
  }
}

// The builder writes straight into net, and a failed check leaves by exception, so a caller does
// not receive a half-built network.
RoadNetwork RoadNetwork::build(const CityLayout& layout) {
  RoadNetwork net;
  NetworkBuilder(layout, net).run();
  return net;
}

RoadNetwork RoadNetwork::load(const std::string& path) {
  return build(loadCityLayout(path));
}

}  // namespace world
