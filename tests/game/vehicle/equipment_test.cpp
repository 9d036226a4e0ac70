// Kneeling, indicators, lights, doors and bus-stop cameras.

#include <gtest/gtest.h>
#include "game/play/drive_controls.h"

#include <vector>

#include "bus_fixture.h"

using bus_test::BusWorld;

namespace {

constexpr double kStep = 0.01;  // frames of 10 ms, so 0.1 s timings can be read exactly

std::vector<platform::WheelCollider*> allWheels(BusWorld& w) {
  return {w.parts.backLeft, w.parts.backRight, w.parts.frontLeft, w.parts.frontRight};
}

TEST(Kneeling, StepsTheSpringTargetToOneAndBackToHalf) {
  BusWorld w;
  w.settle();
  // The drive tick writes the same target field every 10 ms; stop it so only kneeling moves it.
  w.bus->cancelInvoke(SimpleCarController::kDriveTick);
  const float damper = w.bus->springDamper();
  ASSERT_EQ(w.bus->targetDistance(), 0.5f);

  w.bus->BusSit();
  EXPECT_TRUE(w.bus->busSitting());
  EXPECT_FLOAT_EQ(w.bus->springDamper(), 7 * damper) << "kneeling moves slowly";
  // The first step runs at once (with this frame's calls), then every 0.1 s.
  w.run(0.05, kStep);
  for (int k = 0; k < 10; ++k) {
    const float expected = 0.55f + 0.05f * k;
    for (auto* wheel : allWheels(w)) {
      ASSERT_NEAR(wheel->suspensionSpring.targetPosition, expected, 1e-4f) << "step " << k;
    }
    w.run(0.1, kStep);
  }
  // One more step finds the bound, settles on it and ends the repeating call.
  EXPECT_FALSE(w.bus->isInvoking(SimpleCarController::kBusSitInvoke));
  EXPECT_EQ(w.bus->targetDistance(), 1.0f);
  EXPECT_FLOAT_EQ(w.bus->springDamper(), damper);
  for (auto* wheel : allWheels(w)) EXPECT_EQ(wheel->suspensionSpring.targetPosition, 1.0f);

  w.bus->BusSit();  // rise again
  EXPECT_FALSE(w.bus->busSitting());
  w.run(0.05, kStep);
  EXPECT_NEAR(w.parts.backLeft->suspensionSpring.targetPosition, 0.95f, 1e-4f);
  w.run(1.2, kStep);
  EXPECT_FALSE(w.bus->isInvoking(SimpleCarController::kBusSitInvoke));
  for (auto* wheel : allWheels(w)) EXPECT_EQ(wheel->suspensionSpring.targetPosition, 0.5f);
  EXPECT_FLOAT_EQ(w.bus->springDamper(), damper);
}

TEST(Kneeling, WithTheDriveTickRunningEachStepStartsFromTheRestValue) {
  // The pedal step puts the rest value back every 10 ms, so each kneeling step lands one step
  // off rest and the repeating call keeps going.
  BusWorld w;
  w.settle();
  w.bus->BusSit();
  w.run(0.55, kStep);
  EXPECT_NEAR(w.parts.backLeft->suspensionSpring.targetPosition, 0.55f, 1e-4f);
  EXPECT_NEAR(w.parts.frontLeft->suspensionSpring.targetPosition, 0.5f, 1e-4f);
  EXPECT_TRUE(w.bus->isInvoking(SimpleCarController::kBusSitInvoke));
}

TEST(Indicators, FirstBlinkAfterTenthOfASecondThenEverySecond) {
  BusWorld w;
  w.settle();
  w.leftLights->setActive(true);
  w.rightLights->setActive(true);
  ASSERT_FALSE(w.bus->blinkPhase());

  w.bus->ToggleLeftIndicator(true);
  EXPECT_FALSE(w.rightLights->activeSelf()) << "the other side goes dark";
  w.run(0.05, kStep);
  EXPECT_TRUE(w.leftLights->activeSelf()) << "nothing before 0.1 s";
  w.run(0.1, kStep);  // t = 0.15
  EXPECT_FALSE(w.leftLights->activeSelf()) << "the phase starts dark";
  w.run(0.9, kStep);  // t = 1.05
  EXPECT_FALSE(w.leftLights->activeSelf());
  w.run(0.1, kStep);  // t = 1.15
  EXPECT_TRUE(w.leftLights->activeSelf());
  w.run(1.0, kStep);  // t = 2.15
  EXPECT_FALSE(w.leftLights->activeSelf());

  w.bus->ToggleLeftIndicator(false);
  w.leftLights->setActive(true);
  w.run(2.0, kStep);
  EXPECT_TRUE(w.leftLights->activeSelf()) << "switched off: no more blinks";
}

TEST(Indicators, RightCancelsLeftAndHazardBlinksBoth) {
  BusWorld w;
  w.settle();
  w.bus->ToggleLeftIndicator(true);
  w.run(0.15, kStep);
  w.bus->ToggleRightIndicator(true);
  EXPECT_FALSE(w.bus->isInvoking(SimpleCarController::kLeftBlinker));
  EXPECT_FALSE(w.leftLights->activeSelf());
  EXPECT_TRUE(w.bus->isInvoking(SimpleCarController::kRightBlinker));

  // Hazard on its own: the single blinkers stop, their lamps are left as they are, and the
  // next blink sets both groups together.
  w.run(0.15, kStep);
  w.rightLights->setActive(true);
  w.leftLights->setActive(false);
  w.bus->ToggleDoubleIndicator(true);
  EXPECT_FALSE(w.bus->isInvoking(SimpleCarController::kRightBlinker));
  EXPECT_TRUE(w.rightLights->activeSelf());
  const bool phase = w.bus->blinkPhase();
  w.run(0.15, kStep);
  EXPECT_EQ(w.leftLights->activeSelf(), phase);
  EXPECT_EQ(w.rightLights->activeSelf(), phase);
  w.run(1.0, kStep);
  EXPECT_EQ(w.leftLights->activeSelf(), !phase);
  EXPECT_EQ(w.rightLights->activeSelf(), !phase);

  w.bus->ToggleDoubleIndicator(false);
  EXPECT_FALSE(w.leftLights->activeSelf());
  EXPECT_FALSE(w.rightLights->activeSelf());
  EXPECT_FALSE(w.bus->isInvoking(SimpleCarController::kDoubleBlinker));
}

TEST(Indicators, BlinkersStopWhilePaused) {
  BusWorld w;
  w.settle();
  w.bus->ToggleLeftIndicator(true);
  w.run(0.15, kStep);
  const bool lit = w.leftLights->activeSelf();
  w.engine.time().setTimeScale(0);
  for (int i = 0; i < 300; ++i) w.engine.frame(kStep);
  EXPECT_EQ(w.leftLights->activeSelf(), lit);
}

TEST(Lights, HeadLightsFollowTheFlag) {
  BusWorld w;
  w.settle();
  w.bus->ToggleHeadLights(true);
  EXPECT_TRUE(w.headLights->activeSelf());
  w.bus->ToggleHeadLights(false);
  EXPECT_FALSE(w.headLights->activeSelf());
}

TEST(Doors, OpenHoldsTheBusAndReleasesTheSteeringButtons) {
  BusWorld w;
  w.settle();
  EXPECT_FALSE(w.doors->getBool("isOpen")) << "closed from creation";
  EXPECT_TRUE(w.doors->getBool("isClosed"));

  w.gamePlay->drive().Left = w.gamePlay->drive().Right = true;
  w.bus->OpenDoors();
  EXPECT_FALSE(w.gamePlay->drive().Left);
  EXPECT_FALSE(w.gamePlay->drive().Right);
  EXPECT_TRUE(w.doors->getBool("isOpen"));
  EXPECT_FALSE(w.doors->getBool("isClosed"));
  EXPECT_TRUE(w.parts.body->isKinematic());

  const platform::Vec3 at = w.busObject->transform().position();
  w.gamePlay->drive().Accelerate = true;
  w.run(2.0);
  EXPECT_LT(platform::math::distance(at, w.busObject->transform().position()), 0.01f)
      << "the bus cannot pull away with the doors open";
  EXPECT_NEAR(w.doors->openness(), 1.0f, 1e-5f);

  w.bus->CloseDoors();
  EXPECT_FALSE(w.parts.body->isKinematic());
  EXPECT_TRUE(w.doors->getBool("isClosed"));
  w.run(2.0);
  EXPECT_GT(w.bus->CurrentSpeed, 3.0f) << "and drives again once they close";
  EXPECT_NEAR(w.doors->openness(), 0.0f, 1e-5f);
}

TEST(PickCams, ShowsOneRandomCameraAndHidesTheSameOne) {
  BusWorld w;
  w.settle();
  for (int round = 0; round < 10; ++round) {
    w.bus->TogglePickCam(true);
    const int index = w.bus->pickCamindex;
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    int shown = 0;
    for (auto* cam : w.pickCams) shown += cam->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(w.pickCams[index]->activeSelf());
    w.bus->TogglePickCam(false);
    EXPECT_FALSE(w.pickCams[index]->activeSelf());
  }
  w.bus->PickCams.clear();
  w.bus->TogglePickCam(true);  // a scene without cameras is skipped, not a crash
  w.bus->TogglePickCam(false);
}

}  // namespace
