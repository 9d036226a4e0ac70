// The bus held up by traffic that does not move, where waiting is no use.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/game/autopilot/autopilot_world.h"

namespace {

using autopilot_test::AutopilotWorld;
using autopilot_test::city;

// North Road runs along the map's north edge: its kerb is at z 498.5, a strip of pavement lies
// beyond it and then the world ends. The bus stands in the junction with Market Street turning
// right onto it, its nose already over the kerb, and a car stands in its lane just round the
// corner for good.
TEST(AutopilotHeld, WithItsNoseOverTheKerbBacksOffRatherThanCreepsOn) {
  const glm::vec3 at{336.0f, 0, 493.5f};
  AutopilotWorld w(world::Pose{at, 20.0f, -1});
  const autopilot::Target east{{390, 0, 493.3f}, 90, true, 1};
  w.pilot->target = [east]() -> std::optional<autopilot::Target> { return east; };
  w.addCar({343.5f, 0, 493.3f}, {1, 0, 0});
  auto nose = [&w] {
    const platform::Transform& t = w.busObject->transform();
    return t.position() + t.forward() * w.pilot->busHalfLength_m;
  };
  ASSERT_FALSE(city()->isOnRoad(nose()));
  const float startNose = nose().z;
  float farthestNose = startNose;
  float nearestCentre = at.z;
  w.eachFrame = [&] {
    farthestNose = std::max(farthestNose, nose().z);
    nearestCentre = std::min(nearestCentre, w.busObject->transform().position().z);
  };
  w.drive(30);
  EXPECT_LT(farthestNose, startNose + 0.3f) << "crept on over the pavement";
  EXPECT_LT(nearestCentre, at.z - 1.0f) << "never backed off";
}

}  // namespace
