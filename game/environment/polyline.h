#pragma once
// Ground-plane polylines: the centre lines of streets, lanes and junction curves.
// Everything lives on y = 0; headings are yaw in degrees about +Y with 0 along +Z and 90 along
// +X (so a positive change of heading is a right turn). "Right of" a direction is its heading
// + 90 degrees.

#include <glm/glm.hpp>

#include <vector>

namespace world {

// Unit direction on the ground for a heading, and back.
glm::vec3 headingVector(float headingDeg);
float headingOf(const glm::vec3& direction);
// Unit vector to the right of a ground direction.
glm::vec3 rightOf(const glm::vec3& direction);
// Signed change from heading a to heading b in (-180, 180]; positive turns right.
float headingDelta(float aDeg, float bDeg);

struct Projection {
  float along = 0;     // metres from the polyline's start to the closest point
  float lateral = 0;   // signed metres, positive to the right of the travel direction
  float distance = 0;  // metres from the query to the closest point (ground plane)
  glm::vec3 point{0};
};

// A polyline with its cumulative lengths. At least two points once built; consecutive equal
// points are dropped so every piece has a direction.
class Polyline {
 public:
  Polyline() = default;
  explicit Polyline(std::vector<glm::vec3> points);

  const std::vector<glm::vec3>& points() const { return points_; }
  float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
  bool empty() const { return points_.size() < 2; }
  // Distance along the line of each point.
  const std::vector<float>& cumulative() const { return cumulative_; }

  // Position and heading at a distance along (clamped to [0, length]).
  glm::vec3 pointAt(float along) const;
  glm::vec3 directionAt(float along) const;
  float headingAt(float along) const { return headingOf(directionAt(along)); }

  // Closest point of the line to p (y ignored).
  Projection project(const glm::vec3& p) const;

  // The piece between two distances along (clamped, from <= to).
  Polyline slice(float from, float to) const;
  // The same piece written into `out`, reusing its storage (for per-frame callers).
  void sliceInto(float from, float to, Polyline& out) const;
  // Rebuilds this line from points as the constructor would, reusing its storage.
  void assign(const std::vector<glm::vec3>& points);
  // The line moved sideways by `right` metres (negative moves it left). Corners are mitred so
  // parallel lines keep their spacing through gentle bends.
  Polyline offset(float right) const;
  Polyline reversed() const;

 private:
  size_t pieceAt(float along) const;
  // Building: points are flattened and a point equal to the last one is dropped.
  void addPoint(const glm::vec3& p);
  void measure();

  std::vector<glm::vec3> points_;
  std::vector<float> cumulative_;
};

// A smooth curve from `from` leaving with heading fromHeadingDeg to `to` arriving with
// toHeadingDeg: a cubic Bezier whose handles make a circular arc when the two ends are
// symmetric. Sampled with pieces of at most `step` metres.
Polyline junctionCurve(const glm::vec3& from, float fromHeadingDeg, const glm::vec3& to,
                       float toHeadingDeg, float step);

}  // namespace world
