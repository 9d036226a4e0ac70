// The driving display's controls: schemes, direction, engine start, blinkers, neutral, the
// sensitivity slider, the in-level settings and the camera and bus-stop views.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "game/play/desktop_keys.h"
#include "game/play/drive_controls.h"
#if __has_include("game/camera/auto_cam.h")
#include "game/camera/auto_cam.h"
#endif
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "play_fixture.h"

using play_test::PlayWorld;

namespace {

// Fixture for the control tests: a world with one bus, and one frame already run before a test
// body begins. A value that the first frame has to read must be stored before that frame, so such
// tests are plain TESTs that build their own PlayWorld.
struct ControlsTest : ::testing::Test {
  PlayWorld w;
  // Set by SetUp from addBus. The fixture only borrows the pointer and never deletes it.
  SimpleCarController* bus = nullptr;
  void SetUp() override {
    bus = w.addBus();
    w.frames(1);
  }
};

TEST_F(ControlsTest, ControlSchemesShowTheirPanelAndStoreTheirNumber) {
  // val is what the caller passes and stored is what must end up under "Sett". Both 7 and -1 come
  // out as 2 with Tilt, so a number outside the schemes is never written as it came.
  struct Case {
    int val;
    int stored;
    SteerScheme control;
  } cases[] = {{0, 0, SteerScheme::Paddle},
               {1, 1, SteerScheme::Steering},
               {2, 2, SteerScheme::Tilt},
               {7, 2, SteerScheme::Tilt},
               {-1, 2, SteerScheme::Tilt}};
  for (const auto& c : cases) {
    w.gp->drive().ChangeControls(c.val);
    EXPECT_EQ(w.prefInt("Sett"), c.stored) << c.val;
    EXPECT_EQ(w.gp->drive().AssignedControl, c.control) << c.val;
    // Exactly one panel may show, and it follows the stored number rather than the one passed: for
    // 7 it is panel 2.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(w.shown(w.gp->drive().ControlUI[static_cast<std::size_t>(i)]), i == c.stored)
          << "scheme " << c.val << " panel " << i;
    }
  }
}

TEST(StoredScheme, FirstFrameAppliesTheStoredScheme) {
  PlayWorld w;
  // The number must be in the store before the first frame, because that frame is the one expected
  // to apply it.
  w.store.setInt("Sett", 1);
  w.frames(1);
  EXPECT_EQ(w.gp->drive().AssignedControl, SteerScheme::Steering);
  EXPECT_TRUE(w.shown(w.gp->drive().ControlUI[1]));
  EXPECT_FALSE(w.shown(w.gp->drive().ControlUI[0]));
}

TEST_F(ControlsTest, SensitivitySliderSetsTheDivisorAndPercentAndComesBackNextLevel) {
  w.gp->SliderValueChange(0.25f);
  // At 0.25 the shared value must be 125, which fits a factor of 500, while the text shows the
  // same position as 25 percent.
  EXPECT_FLOAT_EQ(GlobalValues::sliderValue, 125);
  EXPECT_EQ(w.gp->sliderPercent->text, "25");
  // 29.1 percent must read 30. Rounding to the nearest would give 29 and fail here.
  w.gp->SliderValueChange(0.291f);
  EXPECT_EQ(w.gp->sliderPercent->text, "30") << "rounded up";
  // Rounding up is sensitive to float error: a product a hair above 29 would become 30, so a whole
  // percent gets its own check.
  w.gp->SliderValueChange(0.29f);
  EXPECT_EQ(w.gp->sliderPercent->text, "29") << "a whole percent stays whole";
  // Puts the shared value back to 125, which the second world has to turn into a slider position
  // of 0.25 again.
  w.gp->SliderValueChange(0.25f);

  // The divisor is a run-wide value: the next level's slider starts where this one was left.
  PlayWorld next;
  next.frames(1);
  EXPECT_FLOAT_EQ(next.gp->slider->value(), 0.25f);
}

TEST_F(ControlsTest, SaveAudioSettingsSetsTheSpawnBurstByDensity) {
  // Densities 1 and 2 have bursts of their own, 2 and 4 cars. Both 0 and 3 give 18, so 18 also
  // covers a density below the range.
  struct Case {
    int density;
    int burst;
  } cases[] = {{1, 2}, {2, 4}, {0, 18}, {3, 18}};
  // No case expects -1, so a sink that is never called fails on the first one.
  int sunk = -1;
  // The burst is observed in two ways, as the call a listener receives and as the value
  // level_links remembers, and the two must agree.
  level_links::setSpawnBurstSink([&](int cars) { sunk = cars; });
  for (const auto& c : cases) {
    w.gp->TrafficDensity = c.density;
    w.gp->SaveAudioSettings();
    EXPECT_EQ(level_links::lastSpawnBurst(), c.burst) << c.density;
    EXPECT_EQ(sunk, c.burst) << c.density;
    // The density itself is stored, not the burst made from it: for 3 the key holds 3 while the
    // burst is 18.
    EXPECT_EQ(w.prefInt("Traffic"), c.density);
  }
}

TEST_F(ControlsTest, SaveAudioSettingsStoresVolumesAndSteeringAndAppliesThem) {
  // The five volumes and the steering value all differ, so two settings stored under each other's
  // key cannot pass unnoticed.
  w.audio->musicVol = 0.4f;
  w.audio->AmbientVol = 0.6f;
  w.audio->EngineVol = 1.0f;
  w.audio->ButtonVol = 0.5f;
  w.audio->BusVol = 0.8f;
  w.gp->steerSense = 0.7f;
  w.gp->SaveAudioSettings();
  EXPECT_FLOAT_EQ(w.store.getFloat("MusicVol"), 0.4f);
  EXPECT_FLOAT_EQ(w.store.getFloat("AmbientVol"), 0.6f);
  EXPECT_FLOAT_EQ(w.store.getFloat("EngineVol"), 1.0f);
  EXPECT_FLOAT_EQ(w.store.getFloat("ButtonVol"), 0.5f);
  EXPECT_FLOAT_EQ(w.store.getFloat("BusFxVol"), 0.8f);
  EXPECT_FLOAT_EQ(w.store.getFloat("Steer"), 0.7f);
  EXPECT_FLOAT_EQ(bus->steeringSensitivity, 0.7f);
  EXPECT_FLOAT_EQ(w.audio->Music->volume(), 0.4f);
  // The store keeps the player's setting, but a source may play a scaled one. Ambient at 0.6 plays
  // at 0.3 and the internal engine sound at 1.0 plays at 0.35, while music plays at its setting.
  EXPECT_FLOAT_EQ(w.audio->Ambient->volume(), 0.3f);
  EXPECT_FLOAT_EQ(w.audio->EngineInternalSound->volume(), 0.35f);
}

// Each call flips Direction between 1 and -1, and the buttons, lights and beeper have to follow
// it. The test goes there and back, so an effect that is switched on but never off fails in the
// second half.
TEST_F(ControlsTest, DirectionSwapsButtonsLightsAndBeeper) {
  EXPECT_EQ(w.gp->drive().Direction, 1);
  w.gp->drive().ChangeDirection();
  EXPECT_EQ(w.gp->drive().Direction, -1);
  EXPECT_FALSE(w.shown(w.gp->drive().Forward_button->gameObject().handle()));
  EXPECT_TRUE(w.shown(w.gp->drive().Backward_button->gameObject().handle()));
  EXPECT_TRUE(w.shown(bus->ReverseLights));
  EXPECT_TRUE(w.audio->isReverseSoundOn);
  EXPECT_TRUE(w.audio->Reverse->isPlaying());
  w.gp->drive().ChangeDirection();
  EXPECT_EQ(w.gp->drive().Direction, 1);
  EXPECT_TRUE(w.shown(w.gp->drive().Forward_button->gameObject().handle()));
  EXPECT_FALSE(w.shown(bus->ReverseLights));
  EXPECT_FALSE(w.audio->isReverseSoundOn);
  EXPECT_FALSE(w.audio->Reverse->isPlaying());
}

TEST_F(ControlsTest, BrakeShowsBrakeLightsWhileHeld) {
  w.gp->drive().toggleBrake(true);
  EXPECT_TRUE(w.gp->drive().Brake);
  EXPECT_TRUE(w.shown(bus->BrakeLights));
  w.gp->drive().toggleBrake(false);
  EXPECT_FALSE(w.shown(bus->BrakeLights));
}

// CarStart begins a hold, keyUp ends it, and the engine starts only if 2.5 s pass in between.
// EngineStop needs no hold: its effects are checked with no frame run after the call.
TEST_F(ControlsTest, EngineStartsOnlyAfterAFullHold) {
  // The flag is static and outlives a world, so it is cleared here rather than assumed to be
  // false.
  GlobalValues::engineStart = false;
  auto* startButton = w.button("engineStart").get();
  w.gp->drive().engineStart = startButton;
  w.gp->drive().CarStart();
  EXPECT_TRUE(w.audio->engineStart->isPlaying());
  w.seconds(2.0);
  w.gp->drive().keyUp();
  // Brings the total to 3 s, past the 2.5 s limit. A hold that kept counting after the release
  // would have started the engine by now.
  w.seconds(1.0);
  EXPECT_FALSE(GlobalValues::engineStart) << "released before 2.5 s";
  EXPECT_TRUE(startButton->gameObject().activeSelf());

  w.gp->drive().CarStart();
  w.seconds(2.6);
  EXPECT_TRUE(GlobalValues::engineStart);
  EXPECT_FALSE(startButton->gameObject().activeSelf());
  EXPECT_TRUE(w.audio->engineOff->isPlaying()) << "the outside mix starts the idle sound";

  w.gp->drive().EngineStop();
  EXPECT_FALSE(GlobalValues::engineStart);
  EXPECT_TRUE(startButton->gameObject().activeSelf());
  EXPECT_FALSE(w.audio->engineOff->isPlaying());
  EXPECT_TRUE(w.audio->enginestop->isPlaying());
}

// Left, right and hazards share one sound. Choosing another puts out the one before, and the sound
// stops only once nothing is lit.
TEST_F(ControlsTest, BlinkersExcludeEachOther) {
  w.gp->drive().ToggleLeftIndicator();
  EXPECT_TRUE(w.gp->drive().leftIndicatorOn());
  EXPECT_TRUE(w.audio->isIndicatorSoundOn);
  w.gp->drive().ToggleRightIndicator();
  EXPECT_FALSE(w.gp->drive().leftIndicatorOn());
  EXPECT_TRUE(w.gp->drive().rightIndicatorOn());
  w.gp->drive().ToggleDoubleIndicator();
  EXPECT_FALSE(w.gp->drive().rightIndicatorOn());
  EXPECT_TRUE(w.gp->drive().hazardOn());
  EXPECT_TRUE(w.audio->IndicatorSound->isPlaying());
  // Pressing the hazards a second time does not bring the right blinker back, so no blinker is
  // left and the sound has to end.
  w.gp->drive().ToggleDoubleIndicator();
  EXPECT_FALSE(w.gp->drive().hazardOn());
  EXPECT_FALSE(w.audio->isIndicatorSoundOn);
  EXPECT_FALSE(w.audio->IndicatorSound->isPlaying());
}

// neutralMode is a toggle. The first call makes the body kinematic, so forces no longer move it,
// and shows geardummy; the second undoes both.
TEST_F(ControlsTest, NeutralHoldsTheBodyStill) {
  // Created hidden, so seeing it later can only be the work of neutralMode.
  w.gp->drive().geardummy = w.object("geardummy", false)->handle();
  w.gp->drive().neutralMode();
  EXPECT_TRUE(w.gp->drive().neutralCheck);
  EXPECT_TRUE(bus->r_body->isKinematic());
  EXPECT_TRUE(w.shown(w.gp->drive().geardummy));
  w.gp->drive().neutralMode();
  EXPECT_FALSE(bus->r_body->isKinematic());
  EXPECT_FALSE(w.shown(w.gp->drive().geardummy));
}

TEST_F(ControlsTest, CameraSwitchAlternatesFollowAndOrbit) {
  auto* mainCam = w.object("MainCam")->addComponent<platform::Camera>();
  auto* orbitCam = w.object("OrbitCam")->addComponent<platform::Camera>();
  w.gp->camera().MainCam = mainCam->gameObject().handle();
  w.gp->camera().OrbitCam = orbitCam->gameObject().handle();
  // camIndex names the view the next ChangeCamera will select, not the current one. From 0 the
  // call gives the follow camera and leaves 1; from 1 it gives the orbit camera and leaves 0.
  w.gp->camera().camIndex = 0;
  w.gp->camera().ChangeCamera();  // what the set-up does at level start
  EXPECT_TRUE(mainCam->enabled());
  EXPECT_FALSE(orbitCam->enabled());
  EXPECT_FALSE(w.shown(bus->HudPanel));
  EXPECT_TRUE(w.shown(bus->BusMesh));
  EXPECT_EQ(w.gp->camera().camIndex, 1);
  w.gp->camera().ChangeCamera();  // the first press gives the orbit view
  EXPECT_FALSE(mainCam->enabled());
  EXPECT_TRUE(orbitCam->enabled());
  EXPECT_EQ(w.gp->camera().camIndex, 0);
}

TEST_F(ControlsTest, BusStopViewAndBackToDriving) {
  int reached = 0;
  level_links::setBusStationReachedHandler([&] { ++reached; });
  w.gp->camera().MainCam = w.object("MainCam")->handle();
  // Only p3 exists in this scene. Closing the view has to find and hide it by name, and leave the
  // handle of the absent p1 empty.
  auto* seated = w.object("p3");
  // Pressed beforehand to show that entering the view lets go of the accelerator.
  w.gp->drive().Accelerate = true;
  w.gp->camera().EnablePickCam();
  EXPECT_FALSE(w.gp->drive().Accelerate);
  EXPECT_FALSE(w.shown(w.gp->PauseOn[0]));
  EXPECT_FALSE(w.shown(w.gp->GamePlayCanvas));
  EXPECT_FALSE(w.shown(w.gp->camera().MainCam));
  EXPECT_TRUE(w.shown(bus->PassengerAndSeats));
  // Only the alpha may change, to 0.3 here and back to 1 on return. Writing a whole new colour
  // would lose the red of 0.2.
  EXPECT_FLOAT_EQ(bus->currentGlass->color.a, 0.3f);
  EXPECT_FLOAT_EQ(bus->currentGlass->color.r, 0.2f) << "the glass keeps its colour";
  // The checks at 0.3 s and 0.5 s lie on either side of the 0.4 s delay.
  w.seconds(0.3);
  EXPECT_EQ(reached, 0);
  w.seconds(0.2);
  EXPECT_EQ(reached, 1) << "the gate opens 0.4 s after the stop";

  w.gp->camera().DisablePickCam();
  EXPECT_TRUE(w.shown(w.gp->PauseOn[0]));
  EXPECT_TRUE(w.shown(w.gp->GamePlayCanvas));
  EXPECT_TRUE(w.shown(w.gp->camera().MainCam));
  EXPECT_FALSE(w.shown(bus->PassengerAndSeats));
  EXPECT_FLOAT_EQ(bus->currentGlass->color.a, 1);
  EXPECT_EQ(bus->p3.get(), seated);
  EXPECT_FALSE(seated->activeSelf());
  EXPECT_FALSE(bus->p1) << "no figure named p1 in the scene";
}

// The rev read-out shows the engine's rpm, refreshed on every 30th frame.
TEST_F(ControlsTest, RevReadOutEveryThirtiethFrameInRpm) {
  GlobalValues::engineStart = true;
  w.frames(120);  // the engine settles at idle
  w.gp->Speed_txt->text = "";
  int n = 0;
  // The test does not know where in the 30-frame cycle it stands, so it empties the text and waits
  // for it to fill. The loop ends right on a refresh, which is what lets the 29 and 1 frames below
  // be exact. The limit of 40 stops it if no refresh comes.
  while (w.gp->Speed_txt->text.empty() && n < 40) {
    w.frames(1);
    ++n;
  }
  ASSERT_LE(n, 30);
  EXPECT_EQ(w.gp->Speed_txt->text, "750") << "idle";
  GlobalValues::engineStart = false;  // the engine winds down from here
  w.frames(29);
  EXPECT_EQ(w.gp->Speed_txt->text, "750") << "not refreshed between the 30th frames";
  w.frames(1);
  EXPECT_LT(std::stoi(w.gp->Speed_txt->text), 750);
  GlobalValues::engineStart = false;
}

// Halves round up, so 755 gives 760 while 754.9 gives 750. Negative values and NaN read 0; NaN
// must be caught before any conversion to an integer, which C++ leaves undefined.
TEST(RevsText, WholeRpmToTheNearestTen) {
  const std::pair<float, const char*> cases[] = {
      {0, "0"}, {754.9f, "750"}, {755, "760"}, {2599, "2600"}, {-5, "0"}, {std::nanf(""), "0"},
  };
  for (const auto& [rpm, text] : cases) EXPECT_EQ(GamePlay::revsText(rpm), text) << rpm;
}

TEST_F(ControlsTest, DesktopKeysDriveTheDisplay) {
  auto* input = w.engine.addModule(std::make_unique<platform::Input>());
  w.gpObject->addComponent<DesktopKeys>();
  w.frames(1);
  // A scripted key takes effect in a frame, so both helpers run one before the caller checks
  // anything.
  auto press = [&](const char* key) {
    input->scriptKeyDown(key);
    w.frames(1);
  };
  auto release = [&](const char* key) {
    input->scriptKeyUp(key);
    w.frames(1);
  };
  press("Space");
  EXPECT_TRUE(w.gp->drive().Brake);
  release("Space");
  EXPECT_FALSE(w.gp->drive().Brake);
  press("q");
  EXPECT_TRUE(w.gp->drive().leftIndicatorOn());
  release("q");
  // Upper-case here and lower-case "q" above, so letters have to work in either form.
  press("R");
  EXPECT_EQ(w.gp->drive().Direction, -1);
  release("R");
  press("H");
  EXPECT_TRUE(w.audio->HornSound->isPlaying());
  release("H");
  EXPECT_FALSE(w.audio->HornSound->isPlaying());
  press("Escape");
  EXPECT_EQ(w.engine.time().timeScale(), 0);
  release("Escape");
  // Time stands still at this point, so the keys must still be read at a time scale of 0, or the
  // game could not be resumed.
  press("P");
  EXPECT_EQ(w.engine.time().timeScale(), 1);
}

}  // namespace

namespace {

// Music is looked for at about 1.4 s and 1.6 s, either side of the delay.
TEST(LevelStart, MusicComesOnAfterASecondAndAHalf) {
  PlayWorld w;
  w.frames(1);
  EXPECT_FALSE(w.audio->Music->isPlaying());
  w.seconds(1.4);
  EXPECT_FALSE(w.audio->Music->isPlaying());
  w.seconds(0.2);
  EXPECT_TRUE(w.audio->Music->isPlaying());
}

TEST(LevelStart, FirstLevelEverOffersTheControlChooser) {
  PlayWorld w;
  // Removed before the first frame, since the presence of this key is what decides whether the
  // chooser is offered.
  w.store.deleteKey("FirstTime");
  w.frames(1);
  EXPECT_TRUE(w.shown(w.gp->SelectControllerPanel));
  EXPECT_EQ(w.prefInt("FirstTime"), 1);
  // The next level finds the key and leaves the chooser hidden.
  auto* next = w.object("NextGamePlay")->addComponent<GamePlay>();
  // Starts hidden, so it stays that way only if the second controller does not offer it.
  next->SelectControllerPanel = w.object("Chooser", false)->handle();
  w.frames(1);
  EXPECT_FALSE(next->SelectControllerPanel->activeSelf());
}

#if __has_include("game/camera/auto_cam.h")
TEST(LevelStart, ClearsTheChaseRigTurningSwitch) {
  // The switch is static and could carry over from an earlier level. It is set before the world
  // exists so that the level start has something to clear.
  AutoCam::isCamRotate = true;
  PlayWorld w;
  w.frames(1);
  EXPECT_FALSE(AutoCam::isCamRotate);
}
#endif

}  // namespace
