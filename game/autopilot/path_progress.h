#pragma once
// Where the bus is along its planned path. A plan may cross itself: round a block and back
// through a junction it has already crossed, or past a bay on the far side of the street before
// turning back to it. The closest point of the whole line then jumps between the two passes
// as the bus drives through the crossing, and the steer aims at the wrong one. Searching only
// a window around the progress so far keeps to the pass being driven.

#include <glm/glm.hpp>

#include "game/environment/polyline.h"

namespace autopilot {

// The closest point of `path` to p among the points whose distance along lies in
// [fromAlong, toAlong] (clamped to the line). Same fields as Polyline::project; a window that
// misses the line entirely (from > length) gives its end point.
world::Projection projectWithin(const world::Polyline& path, const glm::vec3& p, float fromAlong,
                                float toAlong);

// Follows one vehicle's progress along one path, frame after frame.
class PathProgress {
 public:
  float behind_m = 4;  // how far back the search reaches (a bus rolling back a little)
  float ahead_m = 12;  // how far ahead it reaches, on top of ahead_s at the vehicle's speed
  float ahead_s = 1.0f;

  // A new path: the vehicle is near its start.
  void restart(float along_m = 0) { along_ = along_m; }
  // The vehicle at p moving at speed_ms: its projection, searched around the last one.
  world::Projection locate(const world::Polyline& path, const glm::vec3& p, float speed_ms);
  float along() const { return along_; }

 private:
  float along_ = 0;
};

}  // namespace autopilot
