// Building lots, kerbside bays, start positions and career routes: everything placed beside
// the lanes once the lane graph stands.

#include <algorithm>
#include <cmath>

#include "game/environment/network_builder.h"

namespace world {
namespace {

// Places things against the finished streets and lanes: lots fill the blocks between neighbouring
// grid streets, bays and start poses sit on or beside a lane, and routes list bays. Bays and
// starts share one path, in which place() turns a position on a street into a lane id and a
// distance along that lane. So segments, lanes and junction cuts must exist first, and buildRoutes
// needs the bays buildBays has appended. Results go into the network's lists, and a layout fault
// leaves through fail(), which throws.
constexpr float kEps = 1e-3f;
// Blocks smaller than this leave no building lot.
constexpr float kMinLotSide_m = 4.0f;

}  // namespace

// ---- building lots ----

void NetworkBuilder::buildLots() {
  // Indices are sorted instead of the specs, because columnExtent_ and rowExtent_ are looked up
  // with the same index as L.columns and L.rows.
  std::vector<size_t> cols(L.columns.size()), rows(L.rows.size());
  for (size_t i = 0; i < cols.size(); ++i) cols[i] = i;
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = i;
  std::sort(cols.begin(), cols.end(),
            [&](size_t a, size_t b) { return L.columns[a].coord < L.columns[b].coord; });
  std::sort(rows.begin(), rows.end(),
            [&](size_t a, size_t b) { return L.rows[a].coord < L.rows[b].coord; });
  const RoadStyle& s = L.style;
  // Distance from the edge of the asphalt to the lot; inset() adds the asphalt from the centre
  // line outwards.
  const float edge = s.kerbWidth_m + s.pavementWidth_m + s.lotSetback_m;
  // How far a block side is set in: a street along the whole side keeps its asphalt,
  // kerb, pavement and verge; an open side (no street there) keeps nothing.
  auto inset = [&](const GridStreetSpec& street, const Extent& e, float lo, float hi) {
    // The street must span the side from end to end, give or take a millimetre. One that stops
    // partway counts as an open side.
    const bool along = e.start <= lo + kEps && e.end >= hi - kEps;
    return along ? street.lanes * s.laneWidth_m + edge : 0.0f;
  };
  // Writing c + 1 < size() keeps an empty list from wrapping the unsigned size. Fewer than two
  // columns or rows give no lots.
  for (size_t c = 0; c + 1 < cols.size(); ++c) {
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
      const size_t w = cols[c], e = cols[c + 1], so = rows[r], n = rows[r + 1];
      const float x0 = L.columns[w].coord, x1 = L.columns[e].coord;
      const float z0 = L.rows[so].coord, z1 = L.rows[n].coord;
      Lot lot;
      // Grid coordinates are centre lines, so both sides move inwards. With blocks 100 m apart and
      // insets of 7.5 m, the lot is 85 m wide. The y of these vec2s holds z.
      lot.min = {x0 + inset(L.columns[w], columnExtent_[w], z0, z1),
                 z0 + inset(L.rows[so], rowExtent_[so], x0, x1)};
      lot.max = {x1 - inset(L.columns[e], columnExtent_[e], z0, z1),
                 z1 - inset(L.rows[n], rowExtent_[n], x0, x1)};
      // Insets that overlap make the difference negative, so this test catches those blocks too.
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
    // Tests the centre line at points 2 m apart against each lot grown by the highway's half
    // width. With a half width of 7 m and a lot starting at x = 10, points beyond x = 3 count as
    // inside.
    for (float d = 0; d <= h.centre.length(); d += 2.0f) {
      const glm::vec3 p = h.centre.pointAt(d);
      for (const Lot& lot : N.lots_) {
        if (p.x > lot.min.x - reach && p.x < lot.max.x + reach && p.z > lot.min.y - reach &&
            p.z < lot.max.y + reach) {
          fail(L.highway.entry,
               "runs through a building lot " + formatMetres(d) + " m from its start");
        }
      }
    }
  }
}

// Finds the lane for a place on a street; halfLength is how much lane it needs either side.
// ---- bays, starts and routes ----

NetworkBuilder::Placed NetworkBuilder::place(const PlaceSpec& p, bool kerbLane,
                                             float halfLength) const {
  const Street* street = N.findStreet(p.street);
  if (!street) fail(p.entry, "\"" + p.street + "\" is not a street of this file");
  float s = p.at_m;
  bool forward = p.forward;
  // With a "from" street, at_m counts from that crossing towards the "toward" one, and the order
  // of the crossings overrides p.forward. Crossings at 200 and 100 with at_m 30 give s = 170,
  // running backward.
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
    fail(p.entry, "lies beside no street: " + formatMetres(p.at_m) + " m runs off the end of \"" +
                      p.street + "\"");
  }
  if (p.lane >= street->lanesEachWay) {
    fail(p.entry, "lane " + std::to_string(p.lane) + " does not exist: \"" + p.street + "\" has " +
                      std::to_string(street->lanesEachWay) + " lane each way");
  }
  // A position on the boundary of two segments matches the first one in street order, within kEps.
  for (int id : street->segments) {
    const Segment& seg = N.segments_[id];
    if (s < seg.startAlong_m - kEps || s > seg.endAlong_m + kEps) continue;
    const auto& lanes = forward ? seg.forwardLanes : seg.backwardLanes;
    // The kerb lane has the highest index, hence the last entry; otherwise the spec's own lane
    // index is used.
    const int laneId = kerbLane ? lanes.back() : lanes[p.lane];
    const Lane& lane = N.lanes_[laneId];
    // Backward lanes start at the segment's far end, so their distance is counted from there. For
    // a segment from 100 to 200 with 10 m setbacks, s = 130 is 20 m along a forward lane and 60 m
    // along a backward one.
    const float along = forward ? s - seg.startAlong_m - setback(seg, true)
                                : seg.endAlong_m - s - setback(seg, false);
    // The whole half length must fit on both sides: a 16 m bay on an 80 m lane may be centred from
    // 8 to 72 m.
    if (along - halfLength < -kEps || along + halfLength > lane.length() + kEps) {
      fail(p.entry, "lies beside no street lane: at " + formatMetres(along) +
                        " m it reaches into " + "the junction (the lane there runs from 0 to " +
                        formatMetres(lane.length()) + " m)");
    }
    return {laneId, along};
  }
  fail(p.entry, "lies beside no street");
}

void NetworkBuilder::buildBays() {
  const RoadStyle& s = L.style;
  for (const BaySpec& spec : L.bays) {
    // A pavement bay is cut into the strip between asphalt and lot, so it may not be wider than
    // that strip.
    if (spec.placement == BayPlacement::Pavement &&
        spec.width_m > s.kerbWidth_m + s.pavementWidth_m + s.lotSetback_m + kEps) {
      fail(spec.entry, "is " + formatMetres(spec.width_m) +
                           " m wide, more than the kerb, pavement and " + "verge it is set into (" +
                           formatMetres(s.kerbWidth_m + s.pavementWidth_m + s.lotSetback_m) +
                           " m)");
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
    // From the lane's centre it is half a lane to the kerb, then half the bay's width to its
    // middle. Other placements stay centred on the lane.
    const float side =
        spec.placement == BayPlacement::Pavement ? s.laneWidth_m / 2 + spec.width_m / 2 : 0.0f;
    bay.centre = lane.path.pointAt(at.along) + rightOf(lane.path.directionAt(at.along)) * side;
    // Bays clash only on the same lane. Two 16 m bays may touch end to end, with centres exactly
    // 16 m apart.
    for (const Bay& other : N.bays_) {
      if (other.lane == bay.lane &&
          std::abs(other.laneAlong_m - bay.laneAlong_m) < (other.length_m + bay.length_m) / 2) {
        fail(spec.entry, "overlaps the bay \"" + other.name + "\"");
      }
    }
    N.bays_.push_back(std::move(bay));
  }
}

Pose NetworkBuilder::startPose(const PlaceSpec& p) const {
  // A start needs no room around it, so a half length of zero allows even the very end of a lane.
  const Placed at = place(p, false, 0);
  const Lane& lane = N.lanes_[at.lane];
  return {lane.path.pointAt(at.along), lane.path.headingAt(at.along), at.lane, at.along};
}

void NetworkBuilder::buildStarts() {
  N.depot_ = startPose(L.depot);
  N.highwayStart_ = startPose(L.highwayStart);
  N.freeRun_ = startPose(L.freeRun);
}

void NetworkBuilder::buildRoutes() {
  for (const CareerRouteSpec& spec : L.careerRoutes) {
    CareerRoute r;
    r.name = spec.name;
    // Stops keep their listed order, and a bay listed twice appears twice.
    for (const std::string& stop : spec.stops) r.bays.push_back(N.findBay(stop)->id);
    N.careerRoutes_.push_back(std::move(r));
  }
}

}  // namespace world
