/*
 * Turns the road network into coloured triangles, gathered in one batch for the city and one for
 * the highway. buildRoadGeometry works out both ground frames, then a RoadBuilder walks segments,
 * junctions, bays and lots and appends to the shared result. A segment's surface stops at the
 * setback of its junction arm at either end, and the junction's own surface and corners take over
 * there. The two join without a gap because they use the same setbacks, half widths and
 * pavementBand. While laying the sides of a segment the builder also records the pavement runs
 * where street furniture may stand.
 */
#include "scenes/world/roads.h"

#include <algorithm>
#include <cmath>

namespace scenes::world {

namespace {

using ::world::Junction;
using ::world::JunctionArm;
using ::world::RoadNetwork;
using ::world::Segment;
using ::world::Street;

Vec3 ground(const Vec3& p, float y) {
  return {p.x, y, p.z};
}

// How much of the segment's end belongs to the junction. The arm must match the end as well as the
// id, since a segment that leaves and re-enters one junction has two arms there. With no matching
// arm the result is 0 and the end is not trimmed.
float armSetback(const RoadNetwork& net, const Segment& seg, bool atStart) {
  const Junction& j = net.junctions()[atStart ? seg.fromJunction : seg.toJunction];
  for (const JunctionArm& a : j.arms) {
    if (a.segment == seg.id && a.segmentStartsHere == atStart) return a.setback_m;
  }
  return 0;
}

// A stretch of kerb replaced by a bay: from and to run along the segment's centre line, width goes
// outwards from the road's edge.
struct BayCut {
  float from = 0, to = 0;
  float width = 0;
};

// Holds references to the network, the style and the output, so all three must outlive it. It is
// meant for a single run(): a second one would append the same geometry again.
class RoadBuilder {
 public:
  RoadBuilder(const RoadNetwork& net, const CityStyle& style, RoadGeometry& out)
      : net_(net), d_(style.dims), c_(style.colors), road_(net.style()), out_(out) {}

  void run() {
    for (const Segment& seg : net_.segments()) segment(seg);
    for (const Junction& j : net_.junctions()) junction(j);
    for (const ::world::Bay& bay : net_.bays()) bayMarkings(bay);
    // Lot floors lie at kerb height, level with the pavement and verge beside them.
    for (const ::world::Lot& lot : net_.lots()) {
      out_.city.lots.flatPolygon({{lot.min.x, lot.min.y},
                                  {lot.max.x, lot.min.y},
                                  {lot.max.x, lot.max.y},
                                  {lot.min.x, lot.max.y}},
                                 d_.kerbHeight_m, c_.lotGround);
    }
  }

 private:
  GroundBatch& batchOf(const Street& s) { return s.highway ? out_.highway : out_.city; }

  void segment(const Segment& seg) {
    const Street& street = net_.streets()[seg.street];
    GroundBatch& batch = batchOf(street);
    const float len = seg.centre.length();
    const float s0 = armSetback(net_, seg, true), s1 = armSetback(net_, seg, false);
    // The stretch left between the junctions. A 30 m segment with setbacks 8 and 6 keeps 8 to 24;
    // at 10 m long the far end would be 4, so max() holds it at 8 and the stretch is empty, not
    // reversed.
    const float e0 = s0, e1 = std::max(s0, len - s1);
    std::vector<Vec3> line = slicePoints(seg.centre, e0, e1);
    // At the map's edge the asphalt runs on a little past the last lane point.
    if (line.size() >= 2 && net_.junctions()[seg.fromJunction].mapEdge) {
      // Only `line` grows. e0 and e1 stay as they are, so markings and city pavements end at the
      // last lane point, while the highway's shoulder, verge and rail, which are built from
      // `line`, run on with the asphalt.
      line.insert(line.begin(), line[0] + glm::normalize(line[0] - line[1]) * 3.0f);
    }
    if (line.size() >= 2 && net_.junctions()[seg.toJunction].mapEdge) {
      const std::size_t n = line.size();
      line.push_back(line[n - 1] + glm::normalize(line[n - 1] - line[n - 2]) * 3.0f);
    }
    const float hw = seg.halfWidth_m;
    batch.drivable.strip(line, -hw, hw, 0, street.highway ? c_.highwayAsphalt : c_.asphalt);
    markings(seg, street, batch, e0, e1);
    for (int side : {1, -1}) {
      if (street.highway) {
        highwaySide(seg, side, line, batch);
        out_.runs.push_back({seg.id, side, e0, e1, hw + d_.highwayShoulder_m, true});
      } else {
        citySide(seg, side, e0, e1, batch);
      }
    }
  }

  std::vector<BayCut> baysOn(const Segment& seg, int side) const {
    std::vector<BayCut> cuts;
    for (const ::world::Bay& bay : net_.bays()) {
      // Only bays set into the pavement interrupt the kerb; other placements get their paint from
      // bayMarkings and nothing here.
      if (bay.placement != ::world::BayPlacement::Pavement || bay.lane < 0) continue;
      if (net_.lanes()[bay.lane].segment != seg.id) continue;
      const ::world::Projection p = seg.centre.project(bay.centre);
      if ((p.lateral > 0 ? 1 : -1) != side) continue;
      // A 12 m bay centred at 50 m cuts 44 to 56.
      cuts.push_back({p.along - bay.length_m / 2, p.along + bay.length_m / 2, bay.width_m});
    }
    // citySide walks the cuts once from e0 to e1 and relies on this order.
    std::sort(cuts.begin(), cuts.end(),
              [](const BayCut& a, const BayCut& b) { return a.from < b.from; });
    return cuts;
  }

  // Kerb, pavement and verge from `inner` (the kerb's road edge) out to the lot.
  void pavementPiece(const std::vector<Vec3>& line, int side, float inner, float outer,
                     GroundBatch& batch) {
    const float kerb = road_.kerbWidth_m, h = d_.kerbHeight_m;
    // Where the band is narrow, as behind a bay, the verge gives way first and then the pavement.
    // With inner 4, kerb 0.2, pavement 2 and outer 7, the kerb ends at 4.2, the pavement at 6.2
    // and grass fills the rest; with outer 6 there is no grass.
    const float pavEnd = std::min(outer, inner + kerb + road_.pavementWidth_m);
    auto off = [&](float o) { return side * o; };
    // The kerb starts 5 cm below the asphalt so no crack shows at its foot, and ends 5 mm above
    // the pavement.
    batch.kerbs.raisedStrip(line, off(inner), off(inner + kerb), -0.05f, h + 0.005f, c_.kerbTop,
                            c_.kerbSide, true);
    batch.kerbs.strip(line, off(inner + kerb), off(pavEnd), h, c_.pavement);
    if (outer > pavEnd + 1e-3f) batch.kerbs.strip(line, off(pavEnd), off(outer), h, c_.grass);
    // The outer edge drops to the surrounding ground where no lot floor meets it.
    batch.kerbs.raisedStrip(line, off(outer - 0.01f), off(outer), -0.05f, h, c_.grass, c_.kerbSide,
                            false);
  }

  // Lays the side as alternating plain pavement and bays, with `at` marking how far it has got.
  // With e0 = 8, e1 = 80 and a bay at 44 to 56, it lays pavement from 8 to 44, the bay, then
  // pavement from 56 to 80. Only the plain pieces become runs, which keeps furniture out of the
  // bays.
  void citySide(const Segment& seg, int side, float e0, float e1, GroundBatch& batch) {
    const float hw = seg.halfWidth_m, band = pavementBand(road_);
    float at = e0;
    auto plain = [&](float from, float to) {
      if (to - from < 0.05f) return;
      pavementPiece(slicePoints(seg.centre, from, to), side, hw, hw + band, batch);
      out_.runs.push_back({seg.id, side, from, to, hw, false});
    };
    for (const BayCut& cut : baysOn(seg, side)) {
      // A bay that reaches past the trimmed stretch is cut off at its end; one wholly outside
      // shrinks to nothing and is skipped below.
      const float from = std::clamp(cut.from, e0, e1), to = std::clamp(cut.to, e0, e1);
      plain(at, from);
      if (to - from > 0.05f) {
        const std::vector<Vec3> line = slicePoints(seg.centre, from, to);
        // However wide the bay, a kerb and 0.2 m of pavement stay behind it. With half width 7,
        // band 4 and kerb 0.2 the limit is 10.6: a 3 m bay ends at 10, a 5 m one at 10.6.
        const float bayEdge = std::min(hw + cut.width, hw + band - road_.kerbWidth_m - 0.2f);
        batch.drivable.strip(line, side * hw, side * bayEdge, 0, c_.asphalt);
        pavementPiece(line, side, bayEdge, hw + band, batch);
        // Kerb returns at either end of the bay.
        for (float along : {from, to}) {
          const Vec3 p = seg.centre.pointAt(along), dir = seg.centre.directionAt(along);
          const Vec3 right = ::world::rightOf(dir) * float(side);
          const float mid = (hw + bayEdge) / 2;
          // The box spans from 0.045 m below the asphalt to 0.005 m above the kerb height, so its
          // top is flush with the kerbs it joins.
          batch.kerbs.orientedBox(
              ground(p + right * mid, d_.kerbHeight_m / 2 - 0.02f),
              Vec3(road_.kerbWidth_m / 2, d_.kerbHeight_m / 2 + 0.025f, (bayEdge - hw) / 2), dir,
              Vec3(0, 1, 0), right, c_.kerbSide, c_.kerbTop, false);
        }
      }
      // Never step back: after bays at 10 to 30 and 15 to 20, `at` stays 30, and the pavement is
      // not laid again over the first bay.
      at = std::max(at, to);
    }
    plain(at, e1);
  }

  void highwaySide(const Segment& seg, int side, const std::vector<Vec3>& line,
                   GroundBatch& batch) {
    const float hw = seg.halfWidth_m, sh = d_.highwayShoulder_m;
    auto off = [&](float o) { return side * o; };
    batch.drivable.strip(line, off(hw), off(hw + sh), 0, c_.highwayAsphalt);
    batch.kerbs.strip(line, off(hw + sh), off(hw + sh + d_.highwayVerge_m), 0.0f, c_.grass);
    // Guard rail just beyond the shoulder: a rail on posts.
    const float railAt = hw + sh + 0.6f;
    batch.kerbs.raisedStrip(line, off(railAt - 0.06f), off(railAt + 0.06f), 0.45f,
                            d_.barrierHeight_m, c_.barrier, c_.barrier, true);
    // Posts along the rail itself: from the segment's centre line they would start inside the
    // junction, in the lanes of the street the highway leaves from.
    const ::world::Polyline rail(line);
    // A 10 m rail gets posts at 1, 5 and 9 m.
    for (float a = 1.0f; a < rail.length(); a += 4.0f) {
      const Vec3 p = rail.pointAt(a), dir = rail.directionAt(a);
      const Vec3 right = ::world::rightOf(dir) * float(side);
      // Set 0.1 m further out than the rail, so the post stands behind it and overlaps it by 2 cm.
      batch.kerbs.orientedBox(ground(p + right * (railAt + 0.1f), d_.barrierHeight_m / 2),
                              Vec3(0.06f, d_.barrierHeight_m / 2, 0.06f), right, Vec3(0, 1, 0), dir,
                              c_.barrierPost, c_.barrierPost, false);
    }
  }

  void paintLine(GroundBatch& batch, const ::world::Polyline& centre, float from, float to,
                 float offset, const Vec4& color, bool dashed) {
    const float w = d_.markingWidth_m / 2, y = d_.markingLift_m;
    if (!dashed) {
      batch.paint.strip(slicePoints(centre, from, to), offset - w, offset + w, y, color);
      return;
    }
    // Dashes keep 1 m away from either end, and the last is shortened to fit. With 3 m dashes, 5 m
    // gaps and a line from 0 to 20 they run 1 to 4, 9 to 12 and 17 to 19.
    for (float a = from + 1.0f; a < to - 1.0f; a += d_.dash_m + d_.dashGap_m) {
      batch.paint.strip(slicePoints(centre, a, std::min(a + d_.dash_m, to - 1.0f)), offset - w,
                        offset + w, y, color);
    }
  }

  void markings(const Segment& seg, const Street& street, GroundBatch& batch, float e0, float e1) {
    const float lw = road_.laneWidth_m, hw = seg.halfWidth_m;
    // A solid double line, 0.2 m either side of the centre, parts the directions on wide streets
    // and the highway; a street with one lane each way gets a single dashed one.
    if (street.lanesEachWay >= 2 || street.highway) {
      paintLine(batch, seg.centre, e0, e1, -0.2f, c_.yellow, false);
      paintLine(batch, seg.centre, e0, e1, 0.2f, c_.yellow, false);
    } else {
      paintLine(batch, seg.centre, e0, e1, 0, c_.yellow, true);
    }
    // Lane dividers, mirrored on both sides: three lanes each way of 3.5 m give lines at 3.5 and 7
    // m. One lane each way gives none.
    for (int i = 1; i < street.lanesEachWay; ++i) {
      paintLine(batch, seg.centre, e0, e1, i * lw, c_.white, true);
      paintLine(batch, seg.centre, e0, e1, -i * lw, c_.white, true);
    }
    if (street.highway) {
      paintLine(batch, seg.centre, e0, e1, hw - 0.1f, c_.white, false);
      paintLine(batch, seg.centre, e0, e1, -hw + 0.1f, c_.white, false);
    }
    // Stop lines where lanes meet a junction: forward lanes (right) at the far end, backward
    // lanes (left) at the near end.
    const float sw = d_.stopLineWidth_m, y = d_.markingLift_m;
    // The far end is left unmarked at the map's edge, where there is no junction to stop for, and
    // on stretches of 2 m or less, which have no room for two stop lines.
    if (!net_.junctions()[seg.toJunction].mapEdge && e1 - e0 > 2) {
      batch.paint.strip(slicePoints(seg.centre, e1 - 0.3f - sw, e1 - 0.3f), 0.3f, hw - 0.2f, y,
                        c_.white);
    }
    if (!net_.junctions()[seg.fromJunction].mapEdge && e1 - e0 > 2) {
      batch.paint.strip(slicePoints(seg.centre, e0 + 0.3f, e0 + 0.3f + sw), -hw + 0.2f, -0.3f, y,
                        c_.white);
    }
  }

  void junction(const Junction& j) {
    if (j.mapEdge) return;
    GroundBatch& batch = out_.city;
    for (const auto& piece : j.surface) batch.drivable.flatPolygon(piece, 0, c_.asphalt);
    // Corners between neighbouring arms, clockwise seen from above.
    std::vector<const JunctionArm*> arms;
    for (const JunctionArm& a : j.arms) arms.push_back(&a);
    std::sort(arms.begin(), arms.end(), [](const JunctionArm* a, const JunctionArm* b) {
      return a->headingDeg < b->headingDeg;
    });
    const float band = pavementBand(road_), h = d_.kerbHeight_m;
    for (std::size_t i = 0; i < arms.size(); ++i) {
      const JunctionArm& a = *arms[i];
      const JunctionArm& b = *arms[(i + 1) % arms.size()];
      // Clockwise angle from a to b, brought into 0 to 360: from heading 350 to heading 20 it is
      // 20 - 350 + 720 = 390, so 30.
      float delta = std::fmod(b.headingDeg - a.headingDeg + 720.0f, 360.0f);
      if (arms.size() == 1) delta = 360;
      if (delta < 1) continue;
      const Vec3 da = ::world::headingVector(a.headingDeg),
                 db = ::world::headingVector(b.headingDeg);
      const Vec3 ra = ::world::rightOf(da), rb = ::world::rightOf(db);
      const Vec3 C = j.centre;
      // pa is on a's right road edge and pb on b's left one, both at the arm's setback; qa and qb
      // are the outer pavement edges beside them. These are the points where the segments' own
      // strips end.
      const Vec3 pa = C + da * a.setback_m + ra * a.halfWidth_m;
      const Vec3 pb = C + db * b.setback_m - rb * b.halfWidth_m;
      const Vec3 qa = pa + ra * band, qb = pb - rb * band;
      // Crosses the line through p along dp with the line through q along dq, seen from above. It
      // returns false and leaves `out` alone when they are nearly parallel. From (0, 0) along (0,
      // 1) and (5, 5) along (1, 0), den is -1, the step is 5 and the lines meet at (0, 5).
      auto meet = [](const Vec3& p, const Vec3& dp, const Vec3& q, const Vec3& dq, Vec3& out) {
        const float den = dp.x * dq.z - dp.z * dq.x;
        if (std::abs(den) < 1e-4f) return false;
        const Vec3 w = q - p;
        out = p + dp * ((w.x * dq.z - w.z * dq.x) / den);
        return true;
      };
      // The block's corner, where the two outer pavement edges meet. Both start zeroed: which
      // one holds a point follows from meet()'s answer, which the optimiser cannot see through.
      Vec3 o(0.0f), k(0.0f);
      // Between nearly opposite arms the outer edges almost form one line, and their crossing
      // could lie far away, so qa is joined straight to qb.
      const bool cornered = delta < 175 || delta > 185;
      const bool haveO = cornered && meet(C + ra * (a.halfWidth_m + band), da,
                                          C - rb * (b.halfWidth_m + band), db, o);
      // Round the outside of a bend the kerbs follow the arms back to where they cross.
      const bool reflex =
          delta > 185 && meet(C + ra * a.halfWidth_m, da, C - rb * b.halfWidth_m, db, k);
      // The points go round the outline in order; swapping any would make it cross itself. For
      // arms at headings 0 and 90 with setback 10, half width 4 and band 3, about a centre at (0,
      // 0), it is (4, 10), (7, 10), (7, 7), (10, 7), (10, 4).
      std::vector<Vec2> poly{{pa.x, pa.z}, {qa.x, qa.z}};
      if (haveO) poly.push_back({o.x, o.z});
      poly.push_back({qb.x, qb.z});
      poly.push_back({pb.x, pb.z});
      if (reflex) poly.push_back({k.x, k.z});
      batch.kerbs.flatPolygon(poly, h, c_.pavement);
      // Kerbs along the corner's road edge, facing the junction.
      std::vector<std::pair<Vec3, Vec3>> edges;
      if (reflex) {
        edges = {{pa, k}, {k, pb}};
      } else {
        edges = {{pa, pb}};
      }
      for (const auto& [e0, e1] : edges) {
        Vec3 along = e1 - e0;
        along.y = 0;
        // Also keeps a zero length away from normalize() below.
        if (glm::length(along) < 0.05f) continue;
        const std::vector<Vec3> edge{ground(e0, 0), ground(e1, 0)};
        const Vec3 n = ::world::rightOf(glm::normalize(along));
        // The edge may run either way round the centre, so the side is tested: the kerb's width
        // always goes away from the junction, never into the road.
        const bool outwardRight = glm::dot(n, (e0 + e1) * 0.5f - C) > 0;
        const float kw = road_.kerbWidth_m;
        batch.kerbs.raisedStrip(edge, outwardRight ? 0 : -kw, outwardRight ? kw : 0, -0.05f,
                                h + 0.005f, c_.kerbTop, c_.kerbSide, false);
      }
    }
  }

  void bayMarkings(const ::world::Bay& bay) {
    const std::vector<Vec3> c = bay.corners();
    if (c.size() != 4) return;
    GroundBatch& batch =
        bay.street >= 0 && net_.streets()[bay.street].highway ? out_.highway : out_.city;
    // 2 mm above the other paint, so a bay's outline does not flicker where it crosses a lane
    // marking.
    const float w = d_.markingWidth_m, y = d_.markingLift_m + 0.002f;
    const Vec3 centre = bay.centre;
    for (int i = 0; i < 4; ++i) {
      const Vec3 a = c[i], b = c[(i + 1) % 4];
      // The inner corners are drawn in towards the bay's centre. Neighbouring sides compute the
      // same inner point for the corner they share, so the outline closes without gaps.
      const Vec3 ia = a + glm::normalize(ground(centre - a, 0)) * (w * 1.4f);
      const Vec3 ib = b + glm::normalize(ground(centre - b, 0)) * (w * 1.4f);
      batch.paint.quad(ground(a, y), ground(b, y), ground(ib, y), ground(ia, y), Vec3(0, 1, 0),
                       c_.yellow);
    }
    // Diagonal hatching at both ends, so the bay reads from a distance.
    const Vec3 f = ::world::headingVector(bay.headingDeg), r = ::world::rightOf(f);
    for (float end : {-1.0f, 1.0f}) {
      for (int k = 0; k < 3; ++k) {
        // For a 12 m bay the stripes start 5.2, 4.3 and 3.4 m from the middle on the left and end
        // 1.2 m nearer to it on the right; `end` mirrors them to the other half.
        const float at = end * (bay.length_m / 2 - 0.8f - k * 0.9f);
        const Vec3 p0 = centre + f * at - r * (bay.width_m / 2 - 0.25f);
        const Vec3 p1 = centre + f * (at - end * 1.2f) + r * (bay.width_m / 2 - 0.25f);
        const Vec3 side = f * 0.12f;
        batch.paint.quad(ground(p0 - side, y), ground(p0 + side, y), ground(p1 + side, y),
                         ground(p1 - side, y), Vec3(0, 1, 0), c_.yellow);
      }
    }
  }

  const RoadNetwork& net_;
  const CityDimensions& d_;
  const CityPalette& c_;
  const ::world::RoadStyle& road_;
  RoadGeometry& out_;
};

}  // namespace

// citySide and the junction corners both take the band from here, so their outer edges line up.
float pavementBand(const ::world::RoadStyle& road) {
  return road.kerbWidth_m + road.pavementWidth_m + road.lotSetback_m;
}

GroundFrame cityGroundFrame(const ::world::RoadNetwork& net) {
  Vec2 lo(1e9f), hi(-1e9f);
  for (const ::world::Segment& seg : net.segments()) {
    if (net.streets()[seg.street].highway) continue;
    for (const Vec3& p : seg.centre.points()) {
      lo = glm::min(lo, Vec2(p.x, p.z));
      hi = glm::max(hi, Vec2(p.x, p.z));
    }
  }
  // No point was found, so lo and hi still hold their start values; the frame is then the default
  // one.
  if (lo.x > hi.x) return {};
  const float margin = 20;
  // Only centre-line points are measured, so the margin has to take in the road's half width and
  // what lies beside it. Points from -100 to 300 give an origin of -120 and a size of 440.
  return {lo - margin, hi - lo + 2 * margin};
}

GroundFrame highwayGroundFrame(const ::world::RoadNetwork& net, const CityStyle& style) {
  Vec2 lo(1e9f), hi(-1e9f);
  for (const ::world::Street& s : net.streets()) {
    if (!s.highway) continue;
    for (const Vec3& p : s.centre.points()) {
      lo = glm::min(lo, Vec2(p.x, p.z));
      hi = glm::max(hi, Vec2(p.x, p.z));
    }
  }
  if (lo.x > hi.x) return {};
  // Wider than the city's margin by the verge, which lies outside the shoulder.
  const float margin = 20 + style.dims.highwayVerge_m;
  return {lo - margin, hi - lo + 2 * margin};
}

RoadGeometry buildRoadGeometry(const ::world::RoadNetwork& net, const CityStyle& style) {
  // The frames come first because the batches take theirs when they are constructed.
  RoadGeometry out(cityGroundFrame(net), highwayGroundFrame(net, style));
  RoadBuilder(net, style, out).run();
  return out;
}

}  // namespace scenes::world
