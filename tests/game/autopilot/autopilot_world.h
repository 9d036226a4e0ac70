#pragma once
// The autopilot driving a real bus on the real street layout, on a flat floor, and stand-in
// traffic cars for it to meet: boxes tagged like traffic cars that hold a set velocity (they
// neither steer nor brake, and they never yield, like the city's traffic at a junction).

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "../vehicle/bus_fixture.h"
#include "game/autopilot/autopilot.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"

namespace autopilot_test {

inline std::shared_ptr<const world::RoadNetwork> city() {
  static auto net = std::make_shared<const world::RoadNetwork>(
      world::RoadNetwork::load(std::string(CITYBUS_SOURCE_DIR) + "/assets/world/city.json"));
  return net;
}

// A car that drives on at `velocity` once `go` says so (at once without one), and notes every
// touch of the bus with the bus's pace then.
class StandInCar : public platform::Component {
 public:
  glm::vec3 velocity{0};
  std::function<bool()> go;
  int touches = 0;
  float hardestTouchKmh = 0;  // the bus's speed at its fastest touch

  bool moving() const { return moving_; }

  void fixedUpdate() override {
    if (!moving_ && (!go || go())) moving_ = true;
    if (auto* body = gameObject().getComponent<platform::RigidBody>()) {
      body->setVelocity(moving_ ? velocity : glm::vec3(0));
      body->setAngularVelocity(glm::vec3(0));
    }
  }
  void onCollisionEnter(const platform::Collision& c) override {
    if (c.tag != "PlayerFollow") return;
    ++touches;
    if (auto* bus = SimpleCarController::Instance) {
      hardestTouchKmh = std::max(hardestTouchKmh, bus->CurrentSpeed);
    }
  }

 private:
  bool moving_ = false;
};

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
  float farthestFromLanes_m = 0;  // of the bus's centre from any lane, connectors included
  float worstProgressJump_m = 0;  // between frames of one plan, either way
  std::function<void()> eachFrame;
  void drive(double seconds) {
    const double end = engine.time().time() + seconds;
    while (engine.time().time() < end - 1e-9) {
      const int plan = pilot->replans();
      const float progress = pilot->pathProgress();
      engine.frame(bus_test::kFrame);
      if (pilot->replans() == plan) {
        worstProgressJump_m =
            std::max(worstProgressJump_m, std::abs(pilot->pathProgress() - progress));
      }
      const glm::vec3 at = busObject->transform().position();
      if (!city()->isOnRoad(at)) ++offRoadFrames;
      farthestFromLanes_m = std::max(farthestFromLanes_m, city()->nearestLanePoint(at).distance_m);
      if (eachFrame) eachFrame();
    }
  }

  // A car-sized box (1.8 m wide, 4.4 m long) standing at `position` facing `forward`, clear of
  // the floor so that only what it drives into slows it.
  StandInCar* addCar(const glm::vec3& position, const glm::vec3& forward) {
    platform::GameObject* car = engine.activeScene().createObject("StandInCar");
    car->setTag("AICar");
    car->transform().setPosition({position.x, 0.05f, position.z});
    car->transform().setRotation(
        platform::math::euler(0, glm::degrees(std::atan2(forward.x, forward.z)), 0));
    auto* body = car->addComponent<platform::RigidBody>();
    body->setMass(1200);
    body->setUseGravity(false);
    body->setConstraints(platform::kFreezeRotation | platform::kFreezePositionY);
    auto* box = car->addComponent<platform::BoxCollider>();
    box->setSize({1.8f, 1.15f, 4.4f});
    box->setCenter({0, 0.3f + 0.575f, 0});
    return car->addComponent<StandInCar>();
  }
};

}  // namespace autopilot_test
