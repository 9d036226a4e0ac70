// Progress along a planned path that crosses itself: a loop east, north, west and back south
// through its own first leg, as a plan round a block and back through a junction is.
#include <gtest/gtest.h>

#include <cmath>

#include "game/autopilot/path_progress.h"

using autopilot::PathProgress;
using autopilot::projectWithin;

namespace {

// (0,0) east to (40,0), north to (40,20), west to (20,20), south to (20,-20): the last leg
// crosses the first at (20,0), 20 m and 100 m along.
world::Polyline loop() {
  return world::Polyline({{0, 0, 0}, {40, 0, 0}, {40, 0, 20}, {20, 0, 20}, {20, 0, -20}});
}

}  // namespace

TEST(PathProgress, AWindowKeepsToThePassItCovers) {
  const world::Polyline path = loop();
  struct Case {
    glm::vec3 p;
    float from, to;
    float along;    // expected
    float lateral;  // expected, positive to the right of the pass
  } cases[] = {
      // At the crossing, 0.5 m off the first pass and 0.3 m off the second: the whole line
      // takes the nearer (second) pass, a window round either pass keeps to that one.
      {{20.3f, 0, 0.5f}, 14, 30, 20.3f, -0.5f},
      {{20.3f, 0, 0.5f}, 94, 110, 99.5f, -0.3f},
      {{20.5f, 0, 0.3f}, 14, 30, 20.5f, -0.3f},
      {{20.5f, 0, 0.3f}, 94, 110, 99.7f, -0.5f},
      // Outside the window the nearest point inside it is given, clamped to the window.
      {{10, 0, 0}, 14, 30, 14, 0},
      // A window reaching past either end is clamped to the line.
      {{-3, 0, 0}, -10, 5, 0, 0},
      {{20, 0, -25}, 110, 200, 120, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "(" << c.p.x << ", " << c.p.z << ") in [" << c.from << ", " << c.to << "]");
    const world::Projection pr = projectWithin(path, c.p, c.from, c.to);
    EXPECT_NEAR(pr.along, c.along, 1e-3f);
    EXPECT_NEAR(pr.lateral, c.lateral, 1e-3f);
    EXPECT_NEAR(pr.distance,
                glm::length(glm::vec2(c.p.x, c.p.z) - glm::vec2(pr.point.x, pr.point.z)), 1e-4f);
  }
  // The whole-line projection of the first point jumps to the other pass: what the window is for.
  EXPECT_NEAR(path.project({20.3f, 0, 0.5f}).along, 99.5f, 1e-3f);
}

TEST(PathProgress, FollowsADriveRoundTheLoopWithoutJumpingAtTheCrossing) {
  const world::Polyline path = loop();
  for (float speed_ms : {2.0f, 15.0f}) {
    SCOPED_TRACE(speed_ms);
    PathProgress progress;
    progress.restart();
    const float step = speed_ms / 60;
    // Wandering up to 0.8 m either side of the line, as a bus does through a turn (near the
    // square corners that blurs the reading by about as much; the other pass is 80 m away).
    for (float s = 0; s <= path.length(); s += step) {
      const glm::vec3 dir = path.directionAt(s);
      const glm::vec3 p = path.pointAt(s) + world::rightOf(dir) * (0.8f * std::sin(s * 0.7f));
      const world::Projection pr = progress.locate(path, p, speed_ms);
      ASSERT_NEAR(pr.along, s, 2.0f) << "at " << s << " m";
    }
  }
}

TEST(PathProgress, ABusFarFromItsPathReadsFarOff) {
  // The autopilot plans again once the bus is more than a few metres off its path; searching
  // a window must not hide that by finding the other pass.
  const world::Polyline path = loop();
  PathProgress progress;
  progress.restart(20);
  const world::Projection pr = progress.locate(path, {20, 0, -12}, 5);
  EXPECT_NEAR(pr.distance, 12, 0.5f);
  EXPECT_LT(pr.along, 40);
}
