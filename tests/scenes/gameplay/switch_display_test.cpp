// The driving display shows the state of what it switches: the lamp and door buttons are lit
// only while on (the blinkers flash with their lamps), open doors say why the pedal does
// nothing, and the dash reads the gear as R or N and the engine speed in rpm.

#include <functional>
#include <string>

#include "game/play/drive_controls.h"
#include "platform/ui/image.h"
#include "platform/ui/state_light.h"
#include "tests/scenes/gameplay/gameplay_fixture.h"

namespace gameplay_test {
namespace {

using Look = platform::StateLight::Look;

// Gives null both when the scene has no object of that name and when the object carries no
// StateLight, so one ASSERT_NE at the caller covers both.
platform::StateLight* lightOf(GameplayWorld& w, const char* button) {
  platform::GameObject* o = w.object(button);
  return o ? o->getComponent<platform::StateLight>() : nullptr;
}
platform::Image* imageOf(GameplayWorld& w, const char* button) {
  platform::GameObject* o = w.object(button);
  return o ? o->getComponent<platform::Image>() : nullptr;
}

TEST(SwitchDisplay, EachSwitchIsLitOnlyWhileOn) {
  // The on function asks the game itself whether the switch is on, never the display, so the look
  // of the button is judged against a separate source. With blinks set, the outlined look is
  // expected as well as the lit one.
  struct Case {
    const char* button;
    std::function<bool(GameplayWorld&)> on;
    bool blinks;
  };
  const Case cases[] = {
      {"HeadLights", [](GameplayWorld& w) { return w.gamePlay()->drive().headLightsOn(); }, false},
      {"Doors", [](GameplayWorld& w) { return w.bus()->doorsOpen(); }, false},
      {"Neutral", [](GameplayWorld& w) { return w.gamePlay()->drive().neutralCheck; }, false},
      {"Hazard", [](GameplayWorld& w) { return w.gamePlay()->drive().hazardOn(); }, true},
      {"IndicatorLeft", [](GameplayWorld& w) { return w.gamePlay()->drive().leftIndicatorOn(); },
       true},
      {"IndicatorRight", [](GameplayWorld& w) { return w.gamePlay()->drive().rightIndicatorOn(); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A fresh world for each switch, so nothing left on by one case can change the look of the
    // next.
    GameplayWorld w;
    platform::StateLight* light = lightOf(w, c.button);
    ASSERT_NE(light, nullptr) << "the button carries a StateLight";
    platform::Image* image = imageOf(w, c.button);
    // The look while off is taken from the button as the scene built it, not written out here, so
    // the colours of the design can change without touching the test. It has to be read before the
    // press.
    const platform::Color offFill = image->color;
    const platform::Color offOutline = image->outlineColor;
    const float offThickness = image->outlineThickness;
    EXPECT_EQ(light->look(), Look::Off);
    EXPECT_LT(offThickness, 3.0f) << "no lit outline while off";

    ASSERT_TRUE(w.press(c.button));
    w.frames(1);
    ASSERT_TRUE(c.on(w));
    // Watch it for three seconds: always shown as on; a blinker flashes, a switch stays lit.
    int lit = 0, outlined = 0, off = 0;
    // The look is sampled on every frame, so a single frame with the wrong look is counted.
    for (int i = 0; i < 180; ++i) {
      w.frames(1);
      switch (light->look()) {
        case Look::Lit:
          ++lit;
          // The lit colour moves between two places: it is in the fill while Lit and in the
          // outline while Outlined.
          EXPECT_EQ(image->color, light->litColor);
          break;
        case Look::Outlined:
          ++outlined;
          EXPECT_EQ(image->outlineColor, light->litColor);
          break;
        case Look::Off:
          ++off;
          break;
      }
    }
    // Even between two flashes a blinker must fall back to Outlined and not to Off, or it would
    // look switched off for half of the time.
    EXPECT_EQ(off, 0);
    EXPECT_GT(lit, 30);
    if (c.blinks) {
      EXPECT_GT(outlined, 30) << "flashes with the lamps";
    } else {
      // With off and outlined both at 0, all 180 samples of a plain switch were Lit. A blinker has
      // to share them, with more than 30 for each look.
      EXPECT_EQ(outlined, 0);
    }

    // The same button switches off again, and the fill, the outline colour and the thickness must
    // all return to the values read at the start.
    ASSERT_TRUE(w.press(c.button));
    w.frames(2);
    ASSERT_FALSE(c.on(w));
    EXPECT_EQ(light->look(), Look::Off);
    EXPECT_EQ(image->color, offFill);
    EXPECT_EQ(image->outlineColor, offOutline);
    EXPECT_FLOAT_EQ(image->outlineThickness, offThickness);
  }
}

TEST(SwitchDisplay, OnlyTheChosenBlinkerIsLit) {
  GameplayWorld w;
  ASSERT_TRUE(w.press("IndicatorLeft"));
  w.frames(2);
  ASSERT_TRUE(w.press("Hazard"));
  w.frames(2);
  // Compared with Off and not with Lit, because a blinker that is on may be in either phase of its
  // flash at this frame.
  EXPECT_NE(lightOf(w, "Hazard")->look(), Look::Off);
  EXPECT_EQ(lightOf(w, "IndicatorLeft")->look(), Look::Off) << "hazards cancel the left blinker";
  EXPECT_EQ(lightOf(w, "IndicatorRight")->look(), Look::Off);
}

// The steps build on each other in one world: shut doors as the baseline, a stop, open doors with
// the pedal and then the key, and shut doors again. Each part needs the pedal released and the
// notice gone before it starts.
TEST(SwitchDisplay, OpenDoorsHoldTheBusAndThePedalSaysWhy) {
  GameplayWorld w;
  w.run(0.5);
  EXPECT_FALSE(w.shown("DoorsNotice"));
  // With the doors shut the pedal drives and no notice shows.
  ASSERT_TRUE(w.hold("Accelerate"));
  w.run(1.0);
  EXPECT_FALSE(w.shown("DoorsNotice"));
  ASSERT_TRUE(w.release("Accelerate"));
  // The brake takes off the speed gained in the second of driving, so that rolling on is not
  // mistaken for movement with the doors open.
  ASSERT_TRUE(w.hold("Brake"));
  w.run(3.0);
  ASSERT_TRUE(w.release("Brake"));

  ASSERT_TRUE(w.press("Doors"));
  w.run(0.5);
  ASSERT_TRUE(w.bus()->doorsOpen());
  // Read only after the doors have been open for half a second; the pedal is then held for three
  // seconds, and the bus may be at most 5 cm from here.
  const platform::Vec3 parked = w.busPosition();
  ASSERT_TRUE(w.hold("Accelerate"));
  w.run(3.0);
  EXPECT_TRUE(w.shown("DoorsNotice")) << "shown all the while the pedal is held";
  EXPECT_EQ(w.textOf("DoorsNoticeText"), "Close the doors to drive");
  EXPECT_LT(glm::length(w.busPosition() - parked), 0.05f) << "open doors hold the bus still";
  ASSERT_TRUE(w.release("Accelerate"));
  // The notice outlasts the pedal: it is still up 1.5 s after the release and gone at 2.5 s. The
  // wait after the Up key below is 2.5 s for the same reason.
  w.run(1.5);
  EXPECT_TRUE(w.shown("DoorsNotice")) << "and for a moment after";
  w.run(1.0);
  EXPECT_FALSE(w.shown("DoorsNotice"));

  // The Up key is a pedal too.
  w.keyDown("Up");
  w.frames(2);
  EXPECT_TRUE(w.shown("DoorsNotice"));
  w.keyUp("Up");
  w.run(2.5);
  EXPECT_FALSE(w.shown("DoorsNotice"));

  // Closing the doors frees the bus.
  ASSERT_TRUE(w.press("Doors"));
  w.frames(2);
  EXPECT_FALSE(w.bus()->doorsOpen());
  // A kinematic body does not answer to forces, so a bus left in that state would stay put with
  // its doors shut.
  EXPECT_FALSE(w.bus()->r_body->isKinematic());
  ASSERT_TRUE(w.hold("Accelerate"));
  w.run(2.0);
  EXPECT_FALSE(w.shown("DoorsNotice"));
  EXPECT_GT(w.forwardSpeed(), 1.0f);
  ASSERT_TRUE(w.release("Accelerate"));
}

TEST(SwitchDisplay, TheDoorsKeyOpensAndClosesLikeTheButton) {
  GameplayWorld w;
  w.keyDown("O");
  w.frames(1);
  // The key goes up for a frame between the two presses, so that the second one counts as a new
  // press and closes the doors.
  w.keyUp("O");
  w.frames(1);
  EXPECT_TRUE(w.bus()->doorsOpen());
  w.keyDown("O");
  w.frames(1);
  w.keyUp("O");
  w.frames(1);
  EXPECT_FALSE(w.bus()->doorsOpen());
}

TEST(SwitchDisplay, DashReadsTheGearAsRAndNAndTheEngineInRpm) {
  GameplayWorld w;
  EXPECT_EQ(w.textOf("RevsUnit"), "rpm");
  ASSERT_TRUE(w.hold("EngineStart"));
  w.run(2.8);
  ASSERT_TRUE(w.release("EngineStart"));
  w.run(1.5);
  // The unit has a text of its own, so Revs holds just the number; std::stoi would throw on a text
  // that does not start with one.
  const int idle = std::stoi(w.textOf("Revs"));
  EXPECT_GE(idle, 700);
  EXPECT_LE(idle, 800);
  EXPECT_EQ(w.textOf("GearValue"), "1");

  // The selector is named after the direction it shows, not the one it chooses: pressing Forward
  // puts the bus in reverse, and pressing Reverse brings back first gear.
  ASSERT_TRUE(w.press("Forward"));
  w.frames(2);
  EXPECT_EQ(w.textOf("GearValue"), "R");
  ASSERT_TRUE(w.press("Reverse"));
  w.frames(2);
  EXPECT_EQ(w.textOf("GearValue"), "1");

  ASSERT_TRUE(w.press("Neutral"));
  w.frames(2);
  EXPECT_EQ(w.textOf("GearValue"), "N");
  // Revving in neutral climbs well above idle, below the red line.
  ASSERT_TRUE(w.hold("Accelerate"));
  w.run(1.5);
  const int revving = std::stoi(w.textOf("Revs"));
  EXPECT_GT(revving, 1500);
  EXPECT_LE(revving, 2600);
  ASSERT_TRUE(w.release("Accelerate"));
  // Leaving neutral brings back the 1 from before it, so neutral hides the chosen direction on the
  // dash without changing it.
  ASSERT_TRUE(w.press("Neutral"));
  w.frames(2);
  EXPECT_EQ(w.textOf("GearValue"), "1");
}

TEST(SwitchDisplay, EveryDirectionSelectorShowsTheOneDirection) {
  // Each press flips the direction the one before it left, so the order of the cases matters. From
  // forward, Direction goes to -1, 1, -1 and 1, and the level ends facing forward as it began.
  struct Case {
    const char* pressed;
    bool forwardAfter;
  };
  // Pressed in turn on one level: the big selector, then the dash badge, then each once more.
  const Case cases[] = {
      {"Forward", false}, {"ReverseDummy", true}, {"ForwardDummy", false}, {"Reverse", true}};
  GameplayWorld w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed);
    ASSERT_TRUE(w.press(c.pressed));
    w.frames(2);
    // Direction is 1 for forward and -1 for reverse. Both selectors, the reversing lights and the
    // gear text must agree with it after every press.
    EXPECT_EQ(w.gamePlay()->drive().Direction, c.forwardAfter ? 1 : -1);
    EXPECT_EQ(w.shown("Forward"), c.forwardAfter);
    EXPECT_EQ(w.shown("Reverse"), !c.forwardAfter);
    EXPECT_EQ(w.shown("ForwardDummy"), c.forwardAfter);
    EXPECT_EQ(w.shown("ReverseDummy"), !c.forwardAfter);
    EXPECT_EQ(w.bus()->ReverseLights->activeSelf(), !c.forwardAfter);
    EXPECT_EQ(w.textOf("GearValue"), c.forwardAfter ? "1" : "R");
  }
}

}  // namespace
}  // namespace gameplay_test
