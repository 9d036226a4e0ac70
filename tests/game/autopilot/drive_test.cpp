// The autopilot driving a real bus on the real street layout, on a flat floor.
#include <gtest/gtest.h>

#include "tests/game/autopilot/autopilot_world.h"

namespace {

using autopilot_test::AutopilotWorld;
using autopilot_test::city;

}  // namespace

TEST(AutopilotDrive, CruisesTheStreetsWithoutLeavingTheRoad) {
  AutopilotWorld w(city()->depotStart());
  w.drive(60);
  glm::vec3 travelled = w.busObject->transform().position() - city()->depotStart().position;
  EXPECT_GT(glm::length(travelled), 150.0f);  // it got somewhere
  EXPECT_LT(w.offRoadFrames, 30) << "frames with the bus's centre off the asphalt";
  EXPECT_GT(w.bus->CurrentSpeed, 10.0f);
}

TEST(AutopilotDrive, StopsOnATargetBayAndStaysStopped) {
  const world::RoadNetwork& net = *city();
  ASSERT_FALSE(net.careerRoutes().empty());
  const world::Bay& bay = net.bays()[static_cast<size_t>(net.careerRoutes()[0].bays[0])];
  AutopilotWorld w(net.depotStart());
  w.pilot->target = [&bay]() -> std::optional<autopilot::Target> {
    return autopilot::Target{bay.centre, bay.headingDeg, true, bay.id};
  };
  double waited = 0;
  while (!w.pilot->stoppedOnTarget() && waited < 150) {
    w.drive(0.5);
    waited += 0.5;
  }
  ASSERT_TRUE(w.pilot->stoppedOnTarget()) << "never came to rest on " << bay.name;
  glm::vec3 at = w.busObject->transform().position();
  EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(bay.centre.x, bay.centre.z)), 1.5f);
  w.drive(3);
  EXPECT_LT(w.bus->CurrentSpeed, 1.0f);
}
