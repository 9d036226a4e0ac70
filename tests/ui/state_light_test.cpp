// StateLight gives a button a lit look while its switch is on and puts the old look back when
// it is off; TimedNotice keeps a message up while its condition holds and a while after.

#include "platform/ui/state_light.h"
#include "platform/ui/timed_notice.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

using platform::Color;
using Look = platform::StateLight::Look;

// Members initialise in declaration order, so the button must come first: the image, label and
// light are all reached through its object. The tests steer the light by writing the two flags and
// then running a frame.
struct StateLightTest : UiTest {
  platform::Button* button =
      platform::makeButton(root, "Lights", "LIGHTS", Color(0.1f, 0.2f, 0.3f));
  platform::Image* image = button->gameObject().getComponent<platform::Image>();
  platform::Text* label = button->gameObject().getComponentInChildren<platform::Text>();
  platform::StateLight* light = button->gameObject().addComponent<platform::StateLight>();
  bool on = false;
  bool bright = true;

  // Runs after the member initialisers and before any frame, so the colours set here belong to the
  // off look that the light must later put back.
  StateLightTest() {
    image->outlineColor = Color(1, 1, 1, 0.2f);
    image->outlineThickness = 1;
    label->color = Color(0.9f, 0.9f, 0.9f);
    light->isOn = [this] { return on; };
  }
};

TEST_F(StateLightTest, SwitchingOnAndOffChangesTheLookAndRestoresTheOldOne) {
  // Copies taken by value, so they keep the off colours while the image and label are relit.
  const Color offFill = image->color, offOutline = image->outlineColor, offText = label->color;
  frame();
  EXPECT_EQ(light->look(), Look::Off);
  EXPECT_EQ(image->color, offFill);

  on = true;
  frame();
  EXPECT_EQ(light->look(), Look::Lit);
  EXPECT_EQ(image->color, light->litColor);
  EXPECT_EQ(image->outlineColor, light->litOutline);
  EXPECT_FLOAT_EQ(image->outlineThickness, light->litOutlineThickness);
  EXPECT_EQ(label->color, light->litTextColor);

  on = false;
  frame();
  EXPECT_EQ(light->look(), Look::Off);
  EXPECT_EQ(image->color, offFill);
  EXPECT_EQ(image->outlineColor, offOutline);
  EXPECT_FLOAT_EQ(image->outlineThickness, 1);
  EXPECT_EQ(label->color, offText);
}

TEST_F(StateLightTest, BetweenFlashesAnOnButtonKeepsALitOutlineOnly) {
  const Color offFill = image->color;
  // Only this test sets a brightness condition; without one, a switched-on button reads Lit.
  light->isBright = [this] { return bright; };
  on = true;
  bright = false;
  frame();
  EXPECT_EQ(light->look(), Look::Outlined);
  EXPECT_TRUE(light->lit());
  EXPECT_EQ(image->color, offFill);
  // Between flashes the outline takes the lit fill colour, not litOutline, while the fill itself
  // stays as it was when off.
  EXPECT_EQ(image->outlineColor, light->litColor);
  bright = true;
  frame();
  EXPECT_EQ(light->look(), Look::Lit);
  // Off wins over a bright phase: a lamp left showing does not light a switched-off button.
  on = false;
  frame();
  EXPECT_EQ(light->look(), Look::Off);
}

TEST_F(StateLightTest, NoConditionReadsOff) {
  light->isOn = nullptr;
  frame();
  EXPECT_EQ(light->look(), Look::Off);
}

// The notice sits on the root and reaches the message through a handle, so the object it shows and
// hides is not its own.
struct TimedNoticeTest : UiTest {
  platform::Text* message = platform::makeText(root, "Message", "Close the doors to drive");
  platform::TimedNotice* notice = root.addComponent<platform::TimedNotice>();
  bool held = false;

  TimedNoticeTest() {
    notice->target = message->gameObject().handle();
    notice->holdSeconds = 2;
    notice->condition = [this] { return held; };
  }
  bool shown() const { return message->gameObject().activeSelf(); }
};

TEST_F(TimedNoticeTest, ShowsWhileHeldAndForTheHoldTimeAfter) {
  frame();
  EXPECT_FALSE(shown()) << "hidden until its condition first holds";
  held = true;
  frame();
  EXPECT_TRUE(shown());
  frames(300);  // held for 5 s: stays up all along
  EXPECT_TRUE(shown());
  held = false;
  frames(110);  // 1.83 s after
  EXPECT_TRUE(shown());
  // 110 + 12 = 122 frames at 60 a second, about 2.03 s after release, just over the 2 s hold.
  frames(12);  // past 2 s
  EXPECT_FALSE(shown());
}

TEST_F(TimedNoticeTest, AShortTapStillShowsTheMessageForTheHoldTime) {
  frame();
  held = true;
  frame();
  held = false;
  // One second into the hold; the 70 frames that follow bring it to 130, about 2.17 s.
  frames(60);
  EXPECT_TRUE(shown());
  frames(70);
  EXPECT_FALSE(shown());
}

TEST_F(TimedNoticeTest, StandsStillWhileTheGameIsPaused) {
  frame();
  held = true;
  frame();
  held = false;
  // The condition is already false, so only the remaining hold keeps the message up. At scale 0,
  // 600 frames (10 s unscaled) use up none of it; the 130 frames after resuming do.
  engine.time().setTimeScale(0);
  frames(600);
  EXPECT_TRUE(shown());
  engine.time().setTimeScale(1);
  frames(130);
  EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace uitest
