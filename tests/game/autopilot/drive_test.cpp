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

TEST(AutopilotDrive, LoopsRoundABlockAndBackThroughAJunctionItCrossedToAStop) {
  // From Fire Station (westbound on Elm Row) to Library (eastbound, further west): the plan
  // crosses Baker Street's junction westbound, goes round and comes back through it turning
  // left, 35 m short of the bay. The bus must keep to the later pass through the junction.
  const world::RoadNetwork& net = *city();
  const world::Bay* from = net.findBay("Fire Station");
  const world::Bay* to = net.findBay("Library");
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  world::Pose start;
  start.position = from->centre;
  start.headingDeg = from->headingDeg;
  AutopilotWorld w(start);
  w.pilot->target = [to]() -> std::optional<autopilot::Target> {
    return autopilot::Target{to->centre, to->headingDeg, true, to->id};
  };
  double waited = 0;
  while (!w.pilot->stoppedOnTarget() && waited < 120) {
    w.drive(0.5);
    waited += 0.5;
  }
  ASSERT_TRUE(w.pilot->stoppedOnTarget()) << "never came to rest on " << to->name;
  const glm::vec3 at = w.busObject->transform().position();
  EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(to->centre.x, to->centre.z)), 1.5f);
  // Beside the lanes all the way (a pavement bay's centre is 3.5 m off its lane; a bus
  // cutting a tight corner a little less), never wedged on a pavement.
  EXPECT_LT(w.farthestFromLanes_m, 4.5f);
  // Its reading of where it is on the plan moves on smoothly through the crossing.
  EXPECT_LT(w.worstProgressJump_m, 2.0f);
  EXPECT_LT(w.pilot->replans(), 5) << "a bus that keeps to its plan plans once per target";
}

TEST(AutopilotDrive, FallsUnderABaysPaceOnItsCentre) {
  // A bay grades the stop where the bus first drops below 10 km/h inside it, by how far that is
  // from the centre on each ground axis; within 0.5 m is the best grade.
  const world::RoadNetwork& net = *city();
  for (const char* name : {"Harbour Gate", "Fish Market", "Printworks"}) {
    SCOPED_TRACE(name);
    const world::Bay* bay = net.findBay(name);
    ASSERT_NE(bay, nullptr);
    AutopilotWorld w(net.depotStart());
    w.pilot->target = [bay]() -> std::optional<autopilot::Target> {
      autopilot::Target t{bay->centre, bay->headingDeg, true, bay->id};
      t.passKmh = 10;
      return t;
    };
    std::optional<glm::vec3> graded;
    w.eachFrame = [&] {
      const glm::vec3 d = w.busObject->transform().position() - bay->centre;
      const glm::vec3 f = world::headingVector(bay->headingDeg);
      const bool inside = std::abs(glm::dot(d, f)) <= bay->length_m / 2 &&
                          std::abs(glm::dot(d, world::rightOf(f))) <= bay->width_m / 2;
      if (!graded && inside && w.bus->CurrentSpeed < 10) graded = d;
    };
    double waited = 0;
    while (!graded && waited < 150) {
      w.drive(0.5);
      waited += 0.5;
    }
    ASSERT_TRUE(graded.has_value()) << "never slowed inside " << name;
    EXPECT_LT(std::abs(graded->x), 0.5f);
    EXPECT_LT(std::abs(graded->z), 0.5f);
    // Nothing holds it there in this world: it comes to rest close by of itself.
    w.drive(4);
    EXPECT_TRUE(w.pilot->stoppedOnTarget());
    const glm::vec3 at = w.busObject->transform().position();
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(bay->centre.x, bay->centre.z)), 1.5f);
  }
}
