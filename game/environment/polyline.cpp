/*
 * Geometry of flat paths: headings, distances along a line, nearest-point projection, cutting,
 * sideways offsets and smooth curves between two lanes. Points enter through addPoint(), which
 * drops height and near-duplicates, and measure() then rebuilds the running distances that the
 * lookups search. Cutting, offsetting and curve building produce new point lists that pass through
 * the same two steps, so each result has distances of its own.
 */
#include "game/environment/polyline.h"

#include <algorithm>
#include <cmath>

namespace world {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

glm::vec3 flat(const glm::vec3& v) {
  return {v.x, 0.0f, v.z};
}

}  // namespace

glm::vec3 headingVector(float headingDeg) {
  const float r = headingDeg * kDegToRad;
  return {std::sin(r), 0.0f, std::cos(r)};
}

// The arguments are x then z, so +Z reads 0 and +X reads 90. Negative angles get a full turn
// added: -X gives 270, not -90.
float headingOf(const glm::vec3& d) {
  float h = std::atan2(d.x, d.z) * kRadToDeg;
  if (h < 0) h += 360.0f;
  return h;
}

// Swaps the flat components to turn a quarter right: (0, 0, 1) gives (1, 0, 0). A direction with
// almost no flat length falls back to +X instead of dividing by zero.
glm::vec3 rightOf(const glm::vec3& d) {
  glm::vec3 f = flat(d);
  const float len = glm::length(f);
  if (len < 1e-9f) return {1, 0, 0};
  f /= len;
  return {f.z, 0.0f, -f.x};
}

// Signed shortest turn from a to b, above -180 and up to 180, positive to the right. From 350 to
// 10, the raw -340 becomes 20; an exact half turn comes out as +180.
float headingDelta(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

Polyline::Polyline(std::vector<glm::vec3> points) {
  points_.reserve(points.size());
  for (const glm::vec3& p : points) addPoint(p);
  measure();
}

void Polyline::assign(const std::vector<glm::vec3>& points) {
  points_.clear();
  for (const glm::vec3& p : points) addPoint(p);
  measure();
}

// Skipping points closer than 0.1 mm to the last one keeps pieces from having zero length, which
// project() divides by and directionAt() normalizes.
void Polyline::addPoint(const glm::vec3& p) {
  const glm::vec3 q = flat(p);
  if (!points_.empty() && glm::length(q - points_.back()) < 1e-4f) return;
  points_.push_back(q);
}

// Must run after any change to points_, since the lookups index both arrays together.
void Polyline::measure() {
  cumulative_.clear();
  cumulative_.reserve(points_.size());
  float total = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) total += glm::length(points_[i] - points_[i - 1]);
    cumulative_.push_back(total);
  }
}

// Needs at least two points, or the size() - 2 below wraps round. With distances {0, 10, 25}, 10
// belongs to piece 1, and 25 is pulled back from index 2 to piece 1 as well.
size_t Polyline::pieceAt(float along) const {
  // Index i of the piece [i, i+1] holding `along`.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), along);
  size_t i = it == cumulative_.begin() ? 0 : static_cast<size_t>(it - cumulative_.begin()) - 1;
  return std::min(i, points_.size() - 2);
}

glm::vec3 Polyline::pointAt(float along) const {
  if (points_.empty()) return glm::vec3(0);
  if (points_.size() == 1) return points_[0];
  along = std::clamp(along, 0.0f, length());
  const size_t i = pieceAt(along);
  const float span = cumulative_[i + 1] - cumulative_[i];
  const float t = span > 0 ? (along - cumulative_[i]) / span : 0.0f;
  return points_[i] + (points_[i + 1] - points_[i]) * t;
}

glm::vec3 Polyline::directionAt(float along) const {
  if (points_.size() < 2) return {0, 0, 1};
  const size_t i = pieceAt(std::clamp(along, 0.0f, length()));
  return glm::normalize(points_[i + 1] - points_[i]);
}

// Tries every piece and keeps the nearest; on a tie the earlier piece wins. An empty line returns
// an infinite distance, and a single point gives along and lateral of 0.
Projection Polyline::project(const glm::vec3& p) const {
  Projection best;
  best.distance = INFINITY;
  const glm::vec3 q = flat(p);
  if (points_.size() < 2) {
    if (!points_.empty()) best = {0, 0, glm::length(q - points_[0]), points_[0]};
    return best;
  }
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    const glm::vec3 a = points_[i];
    const glm::vec3 ab = points_[i + 1] - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the foot of the perpendicular on this piece, so beyond a corner or an end the
    // nearest point is the piece's end point.
    const float t = std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f);
    const glm::vec3 c = a + ab * t;
    const float d = glm::length(q - c);
    if (d < best.distance) {
      best.distance = d;
      best.point = c;
      best.along = cumulative_[i] + t * std::sqrt(len2);
      best.lateral = glm::dot(q - c, rightOf(ab));
      // Past either end the sideways reading still uses the end piece's direction.
    }
  }
  return best;
}

// A `to` below `from` is raised to `from`, so a reversed range collapses to a single point. Inner
// points are taken strictly between the cuts because both ends are added separately.
Polyline Polyline::slice(float from, float to) const {
  if (points_.size() < 2) return *this;
  from = std::clamp(from, 0.0f, length());
  to = std::clamp(to, from, length());
  std::vector<glm::vec3> out{pointAt(from)};
  for (size_t i = 0; i < points_.size(); ++i) {
    if (cumulative_[i] > from && cumulative_[i] < to) out.push_back(points_[i]);
  }
  out.push_back(pointAt(to));
  return Polyline(std::move(out));
}

// Same cut as slice(), but refills the vectors `out` already holds. `out` must be another
// polyline, since its points are cleared before this one is read.
void Polyline::sliceInto(float from, float to, Polyline& out) const {
  if (points_.size() < 2) {
    out.points_ = points_;
    out.cumulative_ = cumulative_;
    return;
  }
  from = std::clamp(from, 0.0f, length());
  to = std::clamp(to, from, length());
  out.points_.clear();
  out.addPoint(pointAt(from));
  for (size_t i = 0; i < points_.size(); ++i) {
    if (cumulative_[i] > from && cumulative_[i] < to) out.addPoint(points_[i]);
  }
  out.addPoint(pointAt(to));
  out.measure();
}

// Moves each point sideways, to the right for positive values and to the left for negative ones.
// End points use their only piece; inner points use the mitre between both neighbours.
Polyline Polyline::offset(float right) const {
  if (points_.size() < 2) return *this;
  std::vector<glm::vec3> out;
  out.reserve(points_.size());
  const size_t n = points_.size();
  for (size_t i = 0; i < n; ++i) {
    glm::vec3 normal;
    if (i == 0) {
      normal = rightOf(points_[1] - points_[0]);
    } else if (i == n - 1) {
      normal = rightOf(points_[n - 1] - points_[n - 2]);
    } else {
      const glm::vec3 a = rightOf(points_[i] - points_[i - 1]);
      const glm::vec3 b = rightOf(points_[i + 1] - points_[i]);
      glm::vec3 m = a + b;
      const float len = glm::length(m);
      if (len < 1e-3f) {
        normal = a;  // a hairpin: no sensible mitre, keep the incoming side
      } else {
        m /= len;
        // Stretch so the offset stays `right` from both pieces; capped for sharp corners.
        const float c = std::max(glm::dot(m, a), 0.25f);
        // At a right-angle bend c is 0.707, so the normal grows to 1.41; the 0.25 floor limits the
        // stretch to four times.
        normal = m / c;
      }
    }
    out.push_back(points_[i] + normal * right);
  }
  return Polyline(std::move(out));
}

Polyline Polyline::reversed() const {
  std::vector<glm::vec3> r(points_.rbegin(), points_.rend());
  return Polyline(std::move(r));
}

// Builds a cubic Bezier that leaves `from` and reaches `to` along the given headings, then thins
// it to points. The handle lengths decide how evenly it bends.
Polyline junctionCurve(const glm::vec3& from, float fromHeadingDeg, const glm::vec3& to,
                       float toHeadingDeg, float step) {
  const glm::vec3 p0 = flat(from);
  const glm::vec3 p3 = flat(to);
  const float chord = glm::length(p3 - p0);
  const float theta = std::abs(headingDelta(fromHeadingDeg, toHeadingDeg)) * kDegToRad;
  const glm::vec3 d0 = headingVector(fromHeadingDeg);
  const glm::vec3 d1 = headingVector(toHeadingDeg);
  float handle0 = chord / 3.0f, handle1 = chord / 3.0f;
  // Nearly straight or nearly reversed headings make the lane lines almost parallel, so den nears
  // zero; those cases keep handles of a third of the chord.
  if (theta > 1e-3f && theta < 3.1f) {
    // Where the two lane lines cross: each end's handle follows its own distance to that
    // corner, so a turn between lanes set at different distances still bends evenly. For a
    // symmetric corner this is the circular-arc handle 4/3 tan(theta/4) r.
    const float den = d0.x * d1.z - d0.z * d1.x;
    const glm::vec3 gap = p3 - p0;
    const float t0 = (gap.x * d1.z - gap.z * d1.x) / den;  // p0 + d0 t0 = corner
    const float t1 = (d0.x * gap.z - d0.z * gap.x) / den;  // p3 - d1 t1 = corner
    // For a 90 degree turn k is about 0.552, so a corner 10 m ahead gives a 5.5 m handle.
    const float k = 4.0f / 3.0f * std::tan(theta / 4.0f) / std::tan(theta / 2.0f);
    if (t0 > 0 && t1 > 0) {
      handle0 = std::min(k * t0, chord);
      handle1 = std::min(k * t1, chord);
    } else {
      // The corner lies behind at least one end, so both handles use the radius of an arc with
      // this chord and turn angle instead.
      const float radius = chord / (2.0f * std::sin(theta / 2.0f));
      handle0 = handle1 = std::min(4.0f / 3.0f * std::tan(theta / 4.0f) * radius, chord);
    }
  }
  const glm::vec3 p1 = p0 + d0 * handle0;
  const glm::vec3 p2 = p3 - d1 * handle1;
  // Walk the curve finely and keep a point whenever the heading has turned by kMaxBendDeg or
  // `step` metres have passed: curvature bunches up at the end with the shorter handle, so
  // even steps in the curve parameter would leave kinks there.
  constexpr float kMaxBendDeg = 2.5f;
  auto at = [&](float t) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
  };
  auto tangentHeading = [&](float t) {
    const float u = 1.0f - t;
    return headingOf(3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2));
  };
  const float roughLength = glm::length(p1 - p0) + glm::length(p2 - p1) + glm::length(p3 - p2);
  step = std::max(step, 0.1f);
  // The control polygon is never shorter than the curve, so this gives at least eight samples per
  // step: 20 m at a 1 m step makes 160. The 0.1 floor on step keeps the division finite.
  const int fine = std::max(64, static_cast<int>(std::ceil(roughLength / step)) * 8);
  std::vector<glm::vec3> pts{p0};
  float keptHeading = tangentHeading(0);
  glm::vec3 kept = p0;
  for (int i = 1; i < fine; ++i) {
    const float t = static_cast<float>(i) / fine;
    const glm::vec3 p = at(t);
    const float h = tangentHeading(t);
    // Compares with the last kept point, not the previous sample, so bends too small to count
    // singly still add up.
    if (std::abs(headingDelta(keptHeading, h)) >= kMaxBendDeg || glm::length(p - kept) >= step) {
      pts.push_back(p);
      kept = p;
      keptHeading = h;
    }
  }
  // The loop stops one sample short, so the exact end is added here; if it nearly coincides with
  // the last kept point, addPoint() drops it.
  pts.push_back(p3);
  return Polyline(std::move(pts));
}

}  // namespace world
