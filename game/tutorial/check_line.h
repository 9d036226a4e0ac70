#pragma once
// A line across a parking course that the guided levels watch for: the bus has passed it once
// its position lies on the far side of `point`, looking along `direction` (on the ground plane;
// height is ignored). The defaults are the first guided courses' own lines: x rising past -163.

#include "platform/core/math.h"

struct CheckLine {
  platform::Vec3 point{-163, 0, 0};
  platform::Vec3 direction{1, 0, 0};  // need not be unit length

  bool passed(const platform::Vec3& position) const {
    float along = (position.x - point.x) * direction.x + (position.z - point.z) * direction.z;
    return along > 0;
  }
};
