// The bus held up by traffic that does not move, where waiting is no use.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/game/autopilot/autopilot_world.h"

namespace {

using autopilot_test::AutopilotWorld;

struct EdgeCase {
  const char* name;
  float groundPastFrontAxle_m;  // where the floor ends, ahead of the front axle
  bool creepsOn;
};

class HeldAtTheEdge : public testing::TestWithParam<EdgeCase> {};

// The bus northbound on Market Street, a car standing in its lane 1.5 m ahead of its nose for
// good. A creep shoves on into the car, and the bus with it, but never off the end of the ground:
// at the map's edge the city's ground ends a few metres past the kerb.
TEST_P(HeldAtTheEdge, CreepsOnOnlyWhereThereIsGroundAheadOfItsNose) {
  const EdgeCase& c = GetParam();
  const glm::vec3 at{335.2f, 0, 470.0f};
  AutopilotWorld w(world::Pose{at, 0.0f, -1});
  const float frontAxle = at.z + 3.6f;
  // The fixture's floor is 1000 m square.
  w.floor->transform().setPosition({0, -0.5f, frontAxle + c.groundPastFrontAxle_m - 500});
  const autopilot::Target east{{390, 0, 493.3f}, 90, true, 1};
  w.pilot->target = [east]() -> std::optional<autopilot::Target> { return east; };
  const float nose = at.z + w.pilot->busHalfLength_m;
  w.addCar({at.x, 0, nose + 1.5f + 2.2f}, {0, 0, 1});  // stand-ins hover: they never fall
  float farthest = at.z;
  float lowest = 0;
  w.eachFrame = [&] {
    farthest = std::max(farthest, w.busObject->transform().position().z);
    lowest = std::min(lowest, w.busObject->transform().position().y);
  };
  w.drive(20);
  EXPECT_GT(lowest, -0.3f) << "tipped off the end of the ground";
  if (c.creepsOn) {
    EXPECT_GT(farthest, at.z + 0.5f) << "never shoved on";
  } else {
    EXPECT_LT(farthest, at.z + 0.3f) << "crept on towards the end of the ground";
  }
}

INSTANTIATE_TEST_SUITE_P(Ground, HeldAtTheEdge,
                         testing::Values(EdgeCase{"EndsJustPastTheFrontWheels", 0.9f, false},
                                         EdgeCase{"RunsOn", 100, true}),
                         [](const testing::TestParamInfo<EdgeCase>& i) { return i.param.name; });

}  // namespace
