// The bus drives from one BusControls value and nothing else: a source handed to it wins over
// the level's own controls, a pad's half throttle is half the torque, a lost level stops the
// read-outs, and a source that goes away leaves a released bus, not a dangling one.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bus_fixture.h"
#include "game/play/drive_controls.h"
#include "game/vehicle/bus_controls.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"

using bus_test::BusWorld;

namespace {

class HandedControls : public platform::Component, public BusControlSource {
 public:
  BusControls value;
  std::string speed, gear;
  int releases = 0;

  BusControls busControls() const override { return value; }
  void showReadouts(const std::string& s, const std::string& g) override {
    speed = s;
    gear = g;
  }
  void releaseSteering() override { ++releases; }
};

struct HandedWorld {
  BusWorld w;
  platform::GameObject* sourceObject = w.engine.activeScene().createObject("HandedControls");
  HandedControls* source = sourceObject->addComponent<HandedControls>();

  HandedWorld() {
    w.bus->setControlSource(source, source);
    GlobalValues::engineStart = true;
    w.settle();
  }
  float rearTorque() const { return w.bus->WheelColl_BL->motorTorque(); }
};

TEST(BusControls, AHandedSourceDrivesTheBusAndTheLevelsControlsDoNot) {
  HandedWorld h;
  // The level's own pedal is held; the bus must not see it.
  h.w.gamePlay->drive().Accelerate = true;
  h.w.run(1.0);
  EXPECT_LT(h.w.forwardSpeed(), 0.2f) << "the scene's DriveControls leaked into a handed bus";

  h.source->value.throttle = 1;
  h.source->value.accelerate = true;
  h.w.run(3.0);
  EXPECT_GT(h.w.forwardSpeed(), 2.0f);
  EXPECT_EQ(h.source->speed,
            std::to_string(static_cast<long long>(std::ceil(h.w.bus->CurrentSpeed))))
      << "the read-outs go to the source the bus reads";
  EXPECT_NE(h.w.speedText->getComponent<platform::Text>()->text, h.source->speed)
      << "the level's speed text belongs to the controls the bus does not read";
}

TEST(BusControls, HalfAThrottleIsHalfTheTorqueAndReverseTurnsItRound) {
  HandedWorld h;
  h.source->value.accelerate = true;
  h.source->value.throttle = 1;
  h.w.frames(1);
  const float full = h.rearTorque();
  ASSERT_GT(full, 0);
  h.source->value.throttle = 0.5f;
  h.w.frames(1);
  EXPECT_NEAR(h.rearTorque(), full / 2, full * 0.01f);

  h.source->value.direction = -1;
  h.w.frames(1);
  EXPECT_LT(h.rearTorque(), 0) << "reverse pushes backwards";
  EXPECT_EQ(h.w.bus->gearReadout(), "R");
  h.source->value.neutral = true;
  EXPECT_EQ(h.w.bus->gearReadout(), "N");
}

TEST(BusControls, ALostLevelFreezesSpeedAndReadouts) {
  HandedWorld h;
  h.source->value.accelerate = true;
  h.source->value.throttle = 1;
  h.w.run(2.0);
  const std::string shown = h.source->speed;
  const float measured = h.w.bus->CurrentSpeed;
  ASSERT_GT(measured, 1.0f);
  h.source->value.halted = true;
  h.w.run(1.0);
  EXPECT_EQ(h.w.bus->CurrentSpeed, measured);
  EXPECT_EQ(h.source->speed, shown);
}

TEST(BusControls, OpeningTheDoorsLetsGoOfTheSourcesPaddles) {
  HandedWorld h;
  h.w.bus->OpenDoors();
  EXPECT_EQ(h.source->releases, 1);
}

TEST(BusControls, ASourceThatGoesAwayLeavesAReleasedBus) {
  HandedWorld h;
  h.source->value.accelerate = true;
  h.source->value.throttle = 1;
  h.w.frames(2);
  ASSERT_GT(h.rearTorque(), 0);
  // The level's controls were handed over; with the source gone the bus finds them again.
  h.w.engine.activeScene().destroy(h.sourceObject);
  h.w.frames(2);
  EXPECT_EQ(h.rearTorque(), 0) << "nothing is pressed on the level's controls";
  h.w.gamePlay->drive().Accelerate = true;
  h.w.frames(2);
  EXPECT_GT(h.rearTorque(), 0) << "the bus reads the scene's source once its own went away";
}

}  // namespace
