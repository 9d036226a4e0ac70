// A pad made by SDL (a virtual joystick) plays the level: its events go through SDL's
// controller mapping and the window's event path into the game, as a real pad's would.

#include <cmath>

#include "game/play/drive_controls.h"
#include "game/play/pad_controls.h"
#include "platform/ui/selectable.h"
#include "tests/scenes/gameplay/gameplay_fixture.h"
#include "tests/support/virtual_pad.h"

namespace gameplay_test {
namespace {

struct PadWorld {
  GameplayWorld w;
  test_support::VirtualPad pad;

  PadWorld() {
    w.input->startSdlGamepads();
    step(1);
  }
  ~PadWorld() { w.input->closeSdlDevices(); }
  void step(int n) {
    for (int i = 0; i < n; ++i) {
      test_support::pumpSdl([&](const SDL_Event& e) { w.input->handleSdlEvent(e); });
      w.frames(1);
    }
  }
  void tap(SDL_GameControllerButton b) {
    pad.button(b, true);
    step(1);
    pad.button(b, false);
    step(1);
  }
  float heading() const {
    platform::Vec3 f = w.bus()->transform().forward();
    return std::atan2(f.x, f.z);
  }
};

TEST(GameplayGamepad, TriggersDriveAndBrakeTheStickSteersAndStartPausesTheMenu) {
  if (!test_support::VirtualPad::startSdl()) GTEST_SKIP() << SDL_GetError();
  PadWorld p;
  ASSERT_TRUE(p.pad.ok()) << SDL_GetError();
  ASSERT_TRUE(p.w.input->gamepadConnected());
  p.step(60);  // settle on the springs
  ASSERT_LT(p.w.bus()->CurrentSpeed, 1.0f);

  // A stick resting a hair off centre does nothing.
  p.pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
  p.step(30);
  EXPECT_FLOAT_EQ(pad_controls::steer(*p.w.input), 0.0f);
  EXPECT_FLOAT_EQ(p.w.bus()->m_horizontalInput, 0.0f);

  // Half a trigger is half the torque; a full one all of it.
  p.pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.5f);
  p.step(5);
  EXPECT_NEAR(p.w.bus()->verticalInput(), 0.5f, 0.01f);
  p.pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  p.step(6 * 60);
  const float cruising = p.w.bus()->CurrentSpeed;
  EXPECT_GT(cruising, 20.0f) << "the right trigger drives the bus";

  // The stick steers: the heading swings left with it pushed left.
  const float before = p.heading();
  p.pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
  p.step(60);
  EXPECT_LT(p.w.bus()->m_horizontalInput, -0.5f);
  EXPECT_GT(std::abs(p.heading() - before), 0.05f) << "the stick turns the bus";
  p.pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);

  // Off the throttle, on the left trigger: the bus slows hard.
  p.pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  p.pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
  p.step(3 * 60);
  EXPECT_LT(p.w.bus()->CurrentSpeed, cruising / 2);
  p.pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);

  // A driving-display button: the right shoulder is the right indicator.
  p.tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_TRUE(p.w.gamePlay()->drive().rightIndicatorOn());

  // Start pauses; the d-pad then walks the focus over the pause card and A presses Resume.
  p.tap(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(p.w.shown("PausePanel") || p.w.engine.time().timeScale() == 0);
  EXPECT_EQ(p.w.engine.time().timeScale(), 0);
  bool resumed = false;
  const SDL_GameControllerButton walk[] = {
      SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
      SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_LEFT};
  for (int round = 0; round < 3 && !resumed; ++round) {
    for (SDL_GameControllerButton dir : walk) {
      for (int i = 0; i < 8 && !resumed; ++i) {
        p.tap(dir);
        platform::Selectable* focus = p.w.ui->navigationFocus();
        ASSERT_NE(focus, nullptr) << "a d-pad press puts the focus on a widget";
        if (focus->gameObject().name() != "Resume") continue;
        p.tap(SDL_CONTROLLER_BUTTON_A);
        resumed = true;
      }
    }
  }
  ASSERT_TRUE(resumed) << "the focus never reached Resume";
  EXPECT_EQ(p.w.engine.time().timeScale(), 1);
  EXPECT_EQ(p.w.ui->navigationFocus(), nullptr) << "driving again: the pad drives, no focus";
}

}  // namespace
}  // namespace gameplay_test

#include "game/play/key_bindings.h"

namespace gameplay_test {
namespace {

// The level reads the saved bindings when it starts: accelerate on W drives, Up no longer does,
// and the hazard lights moved to G.
TEST(GameplayKeyBindings, ARebindOfAccelerateToWDrivesTheBus) {
  GameplayWorld w;
  w.prefs_.setString("KeyMap", "Accelerate=W;Hazards=G");
  w.engine.scenes().load("GamePlay");  // the level again, reading the save
  w.frames(2);
  ASSERT_EQ(KeyBindings::current().key(BoundAction::Accelerate), "W");
  w.run(1.0);
  w.keyDown("Up");
  w.run(2.0);
  EXPECT_LT(w.bus()->CurrentSpeed, 2.0f) << "Up is free now";
  w.keyUp("Up");
  w.keyDown("W");
  w.run(4.0);
  EXPECT_GT(w.bus()->CurrentSpeed, 10.0f) << "W accelerates";
  EXPECT_FALSE(w.gamePlay()->drive().hazardOn()) << "W is no longer the hazard lights";
  w.keyUp("W");
  w.keyDown("G");
  w.frames(2);
  EXPECT_TRUE(w.gamePlay()->drive().hazardOn());
  KeyBindings::current().resetToDefaults();
}

}  // namespace
}  // namespace gameplay_test
