/*
 * Projects a position onto a path on the ground plane, looking only at a window of distance along
 * it. locate centres that window near the distance found last time and stores the new result, so
 * calls must come in driving order, with restart before a new path.
 */
#include "game/autopilot/path_progress.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autopilot {

world::Projection projectWithin(const world::Polyline& path, const glm::vec3& p, float fromAlong,
                                float toAlong) {
  world::Projection best;
  const auto& pts = path.points();
  const auto& cum = path.cumulative();
  if (pts.size() < 2) return path.project(p);
  const float len = path.length();
  const float lo = std::clamp(fromAlong, 0.0f, len);
  const float hi = std::clamp(toAlong, lo, len);
  const glm::vec3 q(p.x, 0, p.z);
  best.distance = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    if (cum[i + 1] < lo || cum[i] > hi) continue;
    const glm::vec3 a(pts[i].x, 0, pts[i].z);
    const glm::vec3 ab = glm::vec3(pts[i + 1].x, 0, pts[i + 1].z) - a;
    const float pieceLen = cum[i + 1] - cum[i];
    // Repeated points give a piece of no length, which would divide by zero below.
    if (pieceLen <= 0) continue;
    // The part of this piece inside the window, as fractions of it.
    const float t0 = std::max(0.0f, (lo - cum[i]) / pieceLen);
    // For a piece from 10 to 20 m and a window of 14 to 18 m, t is held between 0.4 and 0.8.
    const float t1 = std::min(1.0f, (hi - cum[i]) / pieceLen);
    const float t = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), t0, t1);
    const glm::vec3 c = a + ab * t;
    const float d = glm::length(q - c);
    if (d < best.distance) {
      best.distance = d;
      // The distance ignores height, but the point returned keeps the path's own.
      best.point = pts[i] + (pts[i + 1] - pts[i]) * t;
      best.along = cum[i] + t * pieceLen;
      best.lateral = glm::dot(q - c, world::rightOf(ab));
    }
  }
  return best;
}

world::Projection PathProgress::locate(const world::Polyline& path, const glm::vec3& p,
                                       float speed_ms) {
  // With the default reach, 10 m/s looks 12 + 10 = 22 m ahead; rolling backwards adds nothing.
  const float reach = ahead_m + std::max(0.0f, speed_ms) * ahead_s;
  const world::Projection pr = projectWithin(path, p, along_ - behind_m, along_ + reach);
  along_ = pr.along;
  return pr;
}

}  // namespace autopilot
