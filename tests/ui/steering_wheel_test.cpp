#include "ui_fixture.h"

using namespace platform;
using uitest::UiTest;

namespace {

struct WheelTest : UiTest {
  SteeringWheel* wheel = makeSteeringWheel(root, "Wheel");
  WheelTest() {
    layoutOf(*wheel).place(Vec2(0, 0), Vec2(100, 100), Vec2(200, 200));  // centre (200, 200)
    frame();
  }
};

}  // namespace

TEST_F(WheelTest, DefaultsAndDragClockwiseTurnsRight) {
  EXPECT_FLOAT_EQ(wheel->maxAngle, 200);
  EXPECT_FLOAT_EQ(wheel->returnSpeed, 400);
  input->scriptTouchDown(Vec2(280, 200));  // right of the centre
  frame();
  EXPECT_TRUE(wheel->isHeld());
  input->scriptTouchMove(Vec2(200, 280));  // below it: a quarter turn clockwise
  frame();
  EXPECT_NEAR(wheel->angle(), 90, 1e-3f);
  // On over the left and the top, past the limit (one quarter per frame: only where the
  // touch is at each frame counts).
  input->scriptTouchMove(Vec2(120, 200));
  frame();
  input->scriptTouchMove(Vec2(200, 120));
  frame();
  EXPECT_NEAR(wheel->angle(), 200, 1e-3f);
  input->scriptTouchMove(Vec2(120, 200));  // back the other way: left
  frame();
  input->scriptTouchMove(Vec2(200, 280));
  frame();
  EXPECT_NEAR(wheel->angle(), 20, 1e-3f);
}

TEST_F(WheelTest, ReturnsToCentreWhenReleased) {
  input->scriptTouchDown(Vec2(200, 120));  // top
  frame();
  input->scriptTouchMove(Vec2(120, 200));  // to the left: -90
  frame();
  ASSERT_NEAR(wheel->angle(), -90, 1e-3f);
  frames(30);  // held: stays
  EXPECT_NEAR(wheel->angle(), -90, 1e-3f);
  input->scriptTouchUp();
  frame(0.1);  // (the release lands in this frame's gui pass, after update)
  frame(0.1);
  EXPECT_NEAR(wheel->angle(), -50, 1e-3f);
  frames(5, 0.1);
  EXPECT_FLOAT_EQ(wheel->angle(), 0);
  EXPECT_FALSE(wheel->isHeld());
}

TEST_F(WheelTest, TouchNearTheCentreDoesNotSpinIt) {
  input->scriptTouchDown(Vec2(280, 200));
  frame();
  input->scriptTouchMove(Vec2(201, 201));  // inside the dead zone
  frame();
  EXPECT_FLOAT_EQ(wheel->angle(), 0);
}

TEST_F(WheelTest, HoldByNameKeepsItAndSetAngleIsClamped) {
  wheel->setAngle(500);
  EXPECT_FLOAT_EQ(wheel->angle(), 200);
  ui->hold("Wheel");
  frames(10);
  EXPECT_FLOAT_EQ(wheel->angle(), 200);
  ui->release("Wheel");
  frames(60);
  EXPECT_FLOAT_EQ(wheel->angle(), 0);
}

TEST_F(WheelTest, StandsStillWhilePaused) {
  wheel->setAngle(100);
  engine.time().setTimeScale(0);
  frames(30);
  EXPECT_FLOAT_EQ(wheel->angle(), 100);
}
