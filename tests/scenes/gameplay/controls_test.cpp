// Every control of the driving display and its panels reaches the level controller operation it
// stands for: pressed or held by name, as an input script would.

#include <functional>

#include "game/audio/audio_manager.h"
#include "game/play/drive_controls.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/ui/slider.h"
#include "platform/ui/steering_wheel.h"
#include "tests/scenes/gameplay/gameplay_fixture.h"

namespace gameplay_test {
namespace {

// A camera counts as on when its component is enabled and its object is active in the hierarchy,
// parents included. A missing object or component counts as off.
bool cameraOn(GameplayWorld& w, const char* name) {
  platform::GameObject* o = w.object(name);
  auto* cam = o ? o->getComponent<platform::Camera>() : nullptr;
  return cam && cam->enabled() && o->activeInHierarchy();
}

// Each control gets a world of its own, so a press that pauses the game or opens the doors cannot
// affect the next case.
TEST(GameplayControls, EachButtonReachesItsOperation) {
  // The effect is asked both before and after the press, so it has to be something that is false
  // in a freshly started level.
  struct Case {
    const char* widget;
    std::function<bool(GameplayWorld&)> effect;  // true once the press has taken effect
  };
  const Case cases[] = {
      {"IndicatorLeft", [](GameplayWorld& w) { return w.gamePlay()->drive().leftIndicatorOn(); }},
      {"IndicatorRight", [](GameplayWorld& w) { return w.gamePlay()->drive().rightIndicatorOn(); }},
      {"Hazard", [](GameplayWorld& w) { return w.gamePlay()->drive().hazardOn(); }},
      {"HeadLights",
       [](GameplayWorld& w) {
         // Both the controller's flag and the lamps on the bus are asked, so a switch that changes
         // its own state but lights nothing fails.
         return w.gamePlay()->drive().headLightsOn() && w.bus()->HeadLights->activeInHierarchy();
       }},
      {"Doors",
       [](GameplayWorld& w) {
         // Open doors must also hold the bus, which shows as a kinematic body.
         return w.bus()->DoorAnimator->getBool("isOpen") && w.bus()->r_body->isKinematic();
       }},
      {"Camera",
       [](GameplayWorld& w) { return cameraOn(w, "OrbitCamera") && !cameraOn(w, "MainCamera"); }},
      {"Neutral",
       [](GameplayWorld& w) {
         return w.gamePlay()->drive().neutralCheck && w.shown("NeutralIndicator");
       }},
      {"ForwardDummy",
       [](GameplayWorld& w) { return w.shown("ReverseDummy") && !w.shown("ForwardDummy"); }},
      {"Pause", [](GameplayWorld& w) { return w.shown("PausePanel"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    GameplayWorld w;
    // Without this a control that does nothing would pass whenever its effect was already there.
    ASSERT_FALSE(c.effect(w)) << "already in effect before the press";
    ASSERT_TRUE(w.press(c.widget));
    w.frames(2);
    EXPECT_TRUE(c.effect(w));
  }
}

TEST(GameplayControls, LevelStartsInTheFollowViewWithTheDrivingDisplay) {
  GameplayWorld w;
  EXPECT_TRUE(cameraOn(w, "MainCamera"));
  EXPECT_FALSE(cameraOn(w, "OrbitCamera"));
  EXPECT_TRUE(w.shown("GamePlayCanvas"));
  EXPECT_TRUE(w.shown("PaddleControls"));
  EXPECT_FALSE(w.shown("SteeringControls"));
  EXPECT_FALSE(w.shown("TiltControls"));
  // Panels and signs that must stay hidden at the start, since one left showing would cover the
  // driving display or tell the player something untrue.
  for (const char* panel : {"PausePanel", "RevivePanel", "FailPanel", "CompletePanel",
                            "CompleteCongratesPanel", "WeatherLevelsPanel", "SelectControllerPanel",
                            "Loading", "NoTouchPanel", "CountDownTime", "CrackImage", "Reverse"}) {
    EXPECT_FALSE(w.shown(panel)) << panel;
  }
  // The chase rig follows the bus once it has started.
  w.run(1.0);
  platform::GameObject* rig = w.object("MainCam");
  ASSERT_NE(rig, nullptr);
  // The rig is compared and not the camera it carries, which stands further back. Height is left
  // out of the distance.
  const platform::Vec3 d = rig->transform().position() - w.busPosition();
  EXPECT_LT(std::hypot(d.x, d.z), 2.0f);
}

// The horn and the steering are read both while held and after the release, because a control that
// stuck on would pass the first half.
TEST(GameplayControls, HeldControlsActWhileHeld) {
  GameplayWorld w;
  AudioManager* audio = AudioManager::instance;
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(w.hold("Horn"));
  w.frames(1);
  EXPECT_TRUE(audio->HornSound->isPlaying());
  ASSERT_TRUE(w.release("Horn"));
  w.frames(1);
  EXPECT_FALSE(audio->HornSound->isPlaying());

  ASSERT_TRUE(w.hold("SteerLeft"));
  // The steering input builds up over several frames, so the check asks for a clear lean to the
  // left and not for full lock.
  w.frames(10);
  EXPECT_TRUE(w.gamePlay()->drive().Left);
  EXPECT_LT(w.bus()->m_horizontalInput, -0.1f);
  ASSERT_TRUE(w.release("SteerLeft"));
  ASSERT_TRUE(w.hold("SteerRight"));
  // The bus is still steered left when this hold begins, with no frame in between, so the input
  // gets 40 frames to cross zero and pass 0.1 on the other side.
  w.frames(40);
  EXPECT_FALSE(w.gamePlay()->drive().Left);
  EXPECT_TRUE(w.gamePlay()->drive().Right);
  EXPECT_GT(w.bus()->m_horizontalInput, 0.1f);
  ASSERT_TRUE(w.release("SteerRight"));
  // No frame is run after the release: the flag has to drop with the event itself.
  EXPECT_FALSE(w.gamePlay()->drive().Right);
}

// Checks the start control from both sides, too short a hold and a long enough one, then that the
// stop control brings the start control back.
TEST(GameplayControls, EngineStartMustBeHeldAndTheStopControlUndoesIt) {
  GameplayWorld w;
  ASSERT_TRUE(w.hold("EngineStart"));
  w.run(1.0);
  ASSERT_TRUE(w.release("EngineStart"));
  // One second held and two more waited make 3 s, longer than the 2.8 s hold that does start the
  // engine below. A timer that went on counting after the release would be caught here.
  w.run(2.0);
  EXPECT_FALSE(GlobalValues::engineStart) << "a short press started the engine";
  EXPECT_TRUE(w.shown("EngineStart"));

  ASSERT_TRUE(w.hold("EngineStart"));
  w.run(2.8);
  EXPECT_TRUE(GlobalValues::engineStart);
  EXPECT_FALSE(w.shown("EngineStart"));
  EXPECT_TRUE(w.shown("EngineStop"));
  ASSERT_TRUE(w.press("EngineStop"));
  w.frames(1);
  EXPECT_FALSE(GlobalValues::engineStart);
  EXPECT_TRUE(w.shown("EngineStart"));
}

TEST(GameplayControls, ControlSchemeSevenAppliesTiltAndStoresTwo) {
  GameplayWorld w;
  w.gamePlay()->drive().ChangeControls(7);
  w.frames(1);
  EXPECT_EQ(w.gamePlay()->drive().AssignedControl, SteerScheme::Tilt);
  // The default of -1 is no valid scheme, so a setting that was not stored cannot pass for a
  // stored one.
  EXPECT_EQ(w.prefs_.getInt("Sett", -1), 2);
  EXPECT_TRUE(w.shown("TiltControls"));
  EXPECT_FALSE(w.shown("PaddleControls"));
  EXPECT_FALSE(w.shown("SteeringControls"));

  w.input->setTilt(0.2f);
  w.frames(3);
  // The tilt is multiplied by three, so 0.2 gives 0.6.
  EXPECT_NEAR(w.bus()->m_horizontalInput, 0.6f, 1e-4f);
  w.input->setTilt(-0.5f);
  w.frames(3);
  // Three times -0.5 would be -1.5; the input is limited to full lock at -1.
  EXPECT_NEAR(w.bus()->m_horizontalInput, -1.0f, 1e-4f);
  w.input->clearTilt();
}

TEST(GameplayControls, PausePanelSchemeButtonsAndSensitivitySlider) {
  struct Case {
    const char* button;
    SteerScheme scheme;
    int stored;
    const char* panel;
  };
  // The buttons scheme comes last because a level starts with it. Placed first, its case would
  // hold without the press doing anything.
  const Case cases[] = {{"ControlWheel", SteerScheme::Steering, 1, "SteeringControls"},
                        {"ControlTilt", SteerScheme::Tilt, 2, "TiltControls"},
                        {"ControlButtons", SteerScheme::Paddle, 0, "PaddleControls"}};
  GameplayWorld w;
  ASSERT_TRUE(w.press("Pause"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(w.press(c.button));
    w.frames(1);
    EXPECT_EQ(w.gamePlay()->drive().AssignedControl, c.scheme);
    EXPECT_EQ(w.prefs_.getInt("Sett", -1), c.stored);
    // The scheme's controls belong to the driving display, so the game is resumed to see them and
    // paused again for the next button. The last pause also leaves the panel open for the slider.
    ASSERT_TRUE(w.press("Resume"));
    w.frames(1);
    EXPECT_TRUE(w.shown(c.panel));
    ASSERT_TRUE(w.press("Pause"));
  }
  auto* slider = w.object("Sensitivity")->getComponent<platform::Slider>();
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "slider shows the divisor of 100";
  slider->setValue(0.25f);
  // Setting the slider to 0.25 has to reach two places with different scales: 125 in the shared
  // value and 25 in the label.
  EXPECT_FLOAT_EQ(GlobalValues::sliderValue, 125.0f);
  EXPECT_EQ(w.textOf("SensitivityValue"), "25");
}

TEST(GameplayControls, SteeringWheelSchemeTurnsTheBusWithTheOnScreenWheel) {
  GameplayWorld w;
  ASSERT_TRUE(w.press("Pause"));
  ASSERT_TRUE(w.press("ControlWheel"));
  ASSERT_TRUE(w.press("Resume"));
  w.frames(1);
  ASSERT_TRUE(w.shown("SteeringWheel"));
  auto* wheel = w.object("SteeringWheel")->getComponent<platform::SteeringWheel>();
  // The wheel is held before its angle is set, because a wheel that is let go turns back to the
  // middle.
  ASSERT_TRUE(w.hold("SteeringWheel"));
  wheel->setAngle(270);
  w.frames(2);
  // An angle of 270 is half of the steering range, so the bus gets an input of 0.5.
  EXPECT_NEAR(w.bus()->m_horizontalInput, 0.5f, 1e-4f);
  ASSERT_TRUE(w.release("SteeringWheel"));
  w.run(2.0);
  EXPECT_NEAR(w.bus()->m_horizontalInput, 0.0f, 1e-4f) << "the wheel springs back";
}

// Choosing a scheme on this panel must do the same as choosing it on the pause panel: apply it,
// store it and show its controls.
TEST(GameplayControls, FirstLevelEverAsksForTheControlScheme) {
  LevelSetup first;
  first.firstTime = true;
  GameplayWorld w(first);
  EXPECT_TRUE(w.shown("SelectControllerPanel"));
  ASSERT_TRUE(w.press("ChooseWheel"));
  w.frames(1);
  EXPECT_FALSE(w.shown("SelectControllerPanel"));
  EXPECT_EQ(w.gamePlay()->drive().AssignedControl, SteerScheme::Steering);
  EXPECT_EQ(w.prefs_.getInt("Sett", -1), 1);
  EXPECT_TRUE(w.shown("SteeringControls"));
}

TEST(GameplayControls, ReviveOfferCountsDownIntoTheFailPanel) {
  GameplayWorld w;
  // Called directly, so the test does not have to drive until the level's clock runs out.
  w.gamePlay()->LevelTimeOut();
  w.frames(1);
  ASSERT_TRUE(w.shown("RevivePanel"));
  w.run(3.0);
  EXPECT_TRUE(w.shown("RevivePanel")) << "the countdown is longer than 3 s";
  // Seven seconds in total. With the check at 3 s this bounds the countdown from both sides
  // without fixing its exact length.
  w.run(4.0);
  EXPECT_FALSE(w.shown("RevivePanel"));
  EXPECT_TRUE(w.shown("FailPanel"));
  EXPECT_FALSE(w.shown("GamePlayCanvas"));
  EXPECT_EQ(w.gamePlay()->levelResult(), "failed");
}

TEST(GameplayControls, ReviveButtonAddsThreeMinutes) {
  GameplayWorld w;
  w.run(1.5);  // the networks' first loads
  w.gamePlay()->LevelTimeOut();
  w.frames(1);
  ASSERT_TRUE(w.press("Revive"));
  w.frames(1);
  EXPECT_TRUE(w.shown("RevivePanel")) << "nothing is paid before the advert ends";
  w.watchAdvert();
  EXPECT_FALSE(w.shown("RevivePanel"));
  // Three minutes in seconds, read before the restarted clock has taken one off.
  EXPECT_EQ(w.gamePlay()->time, 180);
  EXPECT_TRUE(w.gamePlay()->clockRunning());
}

// Entering and leaving the view are checked as a pair, because whatever is hidden or shown on the
// way in has to be put back on the way out.
TEST(GameplayControls, BusStopViewLooksThroughTheGlassFromAStopCamera) {
  GameplayWorld w;
  SimpleCarController* bus = w.bus();
  w.gamePlay()->camera().EnablePickCam();
  w.frames(1);
  EXPECT_FALSE(w.shown("GamePlayCanvas"));
  EXPECT_FALSE(w.shown("MainCam"));
  EXPECT_TRUE(bus->PassengerAndSeats->activeInHierarchy());
  EXPECT_TRUE(bus->p1->activeInHierarchy());
  // The glass is made mostly transparent so the stop camera can see the passengers inside.
  EXPECT_NEAR(bus->currentGlass->color.a, 0.3f, 1e-4f);
  int shownCams = 0;
  // Counted and not named, since the test leaves open which of the bus's stop cameras is chosen;
  // exactly one must be on.
  for (const auto& cam : bus->PickCams) shownCams += cam->activeInHierarchy() ? 1 : 0;
  EXPECT_EQ(shownCams, 1);
  platform::Camera* main = platform::Camera::main(w.engine);
  ASSERT_NE(main, nullptr);
  // A match at position 0 means the name starts with "PickCam", whatever follows it.
  EXPECT_TRUE(main->gameObject().name().rfind("PickCam", 0) == 0) << main->gameObject().name();

  w.gamePlay()->camera().DisablePickCam();
  w.frames(1);
  EXPECT_TRUE(w.shown("GamePlayCanvas"));
  EXPECT_TRUE(w.shown("MainCam"));
  EXPECT_FALSE(bus->PassengerAndSeats->activeInHierarchy());
  for (const auto& cam : bus->PickCams) EXPECT_FALSE(cam->activeInHierarchy());
  EXPECT_EQ(platform::Camera::main(w.engine)->gameObject().name(), "MainCamera");
}

TEST(GameplayControls, NightVariantLightsTheSceneByTheMoon) {
  {
    // The inner block ends the night world before the day world is built, so the two never exist
    // side by side.
    LevelSetup night;
    night.night = true;
    GameplayWorld w(night);
    EXPECT_TRUE(w.shown("Moon"));
    EXPECT_FALSE(w.shown("Sun"));
  }
  GameplayWorld day;
  EXPECT_TRUE(day.shown("Sun"));
  EXPECT_FALSE(day.shown("Moon"));
}

}  // namespace
}  // namespace gameplay_test
