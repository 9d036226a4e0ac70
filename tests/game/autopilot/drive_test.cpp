// The autopilot driving a real bus on the real street layout, on a flat floor.
#include <gtest/gtest.h>

#include "../vehicle/bus_fixture.h"
#include "game/autopilot/autopilot.h"

namespace {

std::shared_ptr<const world::RoadNetwork> city() {
  static auto net = std::make_shared<const world::RoadNetwork>(
      world::RoadNetwork::load(std::string(CITYBUS_SOURCE_DIR) + "/assets/world/city.json"));
  return net;
}

struct AutopilotWorld : bus_test::BusWorld {
  autopilot::Autopilot* pilot = nullptr;
  explicit AutopilotWorld(const world::Pose& start) {
    glm::vec3 p = start.position + glm::vec3(0, 0.05f, 0);
    busObject->transform().setPosition(p);
    busObject->transform().setRotation(platform::math::euler(0, start.headingDeg, 0));
    pilot = engine.activeScene().createObject("Autopilot")->addComponent<autopilot::Autopilot>();
    pilot->network = city();
  }
  float offRoadFrames = 0;
  void drive(double seconds) {
    const double end = engine.time().time() + seconds;
    while (engine.time().time() < end - 1e-9) {
      engine.frame(bus_test::kFrame);
      if (!city()->isOnRoad(busObject->transform().position())) ++offRoadFrames;
    }
  }
};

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
