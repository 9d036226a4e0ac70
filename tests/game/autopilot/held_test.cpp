// The bus against traffic that does not move: held up by it, where waiting is no use, or
// rubbing past it.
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

namespace {

// Turning left out of Mill Street onto North Road, the bus's inner flank sweeps past a car that
// stands with its nose against it (turned in on the inside of the turn): every fresh touch above
// a crash's pace would count as a crash.
TEST(AutopilotTouching, SweepsPastACarAgainstItsFlankAtATouchsPace) {
  AutopilotWorld w(world::Pose{{486.7f, 0, 495.2f}, -48.7f, -1});
  const autopilot::Target west{{430, 0, 496.9f}, -90, true, 1};
  w.pilot->target = [west]() -> std::optional<autopilot::Target> { return west; };
  autopilot_test::StandInCar* car = w.addCar({482.4f, 0, 492.6f}, {-0.27f, 0, 0.96f});
  w.drive(15);
  ASSERT_GT(car->touches, 0) << "the scene no longer brings the flank against the car";
  EXPECT_LT(car->hardestTouchKmh, 10.0f) << "km/h, a counted crash";
  EXPECT_LT(glm::distance(w.busObject->transform().position(), west.position), 3.0f)
      << "never got past the car";
}

}  // namespace

namespace {

// A creep into a car that does not give (one shoved broadside against the nose and pushing back,
// one that can go nowhere itself) only grinds the two together: after a while the bus backs off
// and plans afresh, which also frees a car wedged against it.
TEST(AutopilotHeld, BacksOffWhenCreepingGetsItNowhere) {
  const glm::vec3 at{335.2f, 0, 470.0f};
  AutopilotWorld w(world::Pose{at, 0.0f, -1});
  const autopilot::Target east{{390, 0, 493.3f}, 90, true, 1};
  w.pilot->target = [east]() -> std::optional<autopilot::Target> { return east; };
  autopilot_test::StandInCar* car =
      w.addCar({at.x, 0, at.z + w.pilot->busHalfLength_m + 1.5f + 2.2f}, {0, 0, 1});
  float farthest = at.z;
  float retreat = 0;  // the most it went back from the farthest it had got
  w.eachFrame = [&] {
    const float z = w.busObject->transform().position().z;
    farthest = std::max(farthest, z);
    retreat = std::max(retreat, farthest - z);
  };
  w.drive(30);
  EXPECT_GT(car->touches, 0) << "never crept into the car";
  EXPECT_LT(car->hardestTouchKmh, 10.0f);
  EXPECT_GT(retreat, 1.0f) << "m, still grinding into the car";
}

}  // namespace
