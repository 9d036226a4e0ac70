/*
 * Tests the bounds from tightest to loosest, so with the defaults offsets of 0.3 and 1.2 m miss
 * Perfect and grade Good.
 */
#include "game/play/stop_scoring.h"

#include <cmath>

StopGrade gradeStop(float dx, float dz, const StopGradeBounds& bounds) {
  auto within = [&](float bound) { return std::abs(dx) <= bound && std::abs(dz) <= bound; };
  if (within(bounds.perfect_m)) return StopGrade::Perfect;
  if (within(bounds.good_m)) return StopGrade::Good;
  if (within(bounds.average_m)) return StopGrade::Average;
  return StopGrade::None;
}
