// Sliders, toggles and input fields driven by touches, names and typed text.
#include "ui_fixture.h"

using namespace platform;
using uitest::LogCatcher;
using uitest::UiTest;

namespace {

struct SliderTest : UiTest {
  // The starting value of 2 is set before the listener is attached, so it never shows up in
  // reported. The range of 10 lies over 400 pixels, which makes 40 pixels one unit.
  Slider* slider = makeSlider(root, "Volume", 0, 10, 2);
  std::vector<float> reported;
  SliderTest() {
    layoutOf(*slider).place(Vec2(0, 0), Vec2(100, 100), Vec2(400, 40));  // x 100..500
    slider->onValueChanged.addListener([this](float v) { reported.push_back(v); });
    frame();
  }
};

}  // namespace

TEST_F(SliderTest, DragSetsTheValueAlongTheTrack) {
  input->scriptTouchDown(Vec2(200, 120));  // a quarter of the way
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  input->scriptTouchMove(Vec2(400, 90));  // three quarters; leaving the track's height is fine
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  // (900 - 100) / 400 would be twice the track, so the fraction is held at 1 and the value at 10.
  input->scriptTouchMove(Vec2(900, 120));  // past the end: clamped
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  input->scriptTouchUp();
  frame();
  // One report for each change; lifting the finger adds none.
  EXPECT_EQ(reported, (std::vector<float>{2.5f, 7.5f, 10.0f}));
  EXPECT_FALSE(slider->held());
}

TEST_F(SliderTest, ValueRulesFromCode) {
  slider->setValue(3);
  slider->setValue(3);  // no change, no report
  slider->setValue(-4);
  // The silent 6 matters for the next step: the value is 0 after the -4, and only because it has
  // moved to 6 does the fall back to 0 count as a change and get reported a second time.
  slider->setValueWithoutNotify(6);
  slider->setValue(std::nanf(""));  // nonsense reads as the minimum
  EXPECT_EQ(reported, (std::vector<float>{3, 0, 0}));
  EXPECT_FLOAT_EQ(slider->value(), 0);
  slider->wholeNumbers = true;
  // 4.6 is rounded to 5, and the normalized value follows the rounded one: 5 / 10 = 0.5.
  slider->setValue(4.6f);
  EXPECT_FLOAT_EQ(slider->value(), 5);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}

TEST_F(SliderTest, VerticalSliderFillsFromTheBottom) {
  slider->direction = SliderDirection::BottomToTop;
  layoutOf(*slider).size = Vec2(40, 400);  // y 100..500
  // Screen y grows downwards, so the fraction is taken from the lower edge: (500 - 400) / 400 =
  // 0.25. Measured from the top it would give 7.5.
  input->scriptTouchDown(Vec2(120, 400));  // a quarter up from the bottom
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
}

TEST_F(SliderTest, ClickByNameLeavesTheValueAndLockedSliderIgnoresDrags) {
  EXPECT_TRUE(ui->press("Volume"));
  EXPECT_FLOAT_EQ(slider->value(), 2);
  slider->interactable = false;
  // On an unlocked slider this touch would set (400 - 100) / 400 * 10 = 7.5.
  input->scriptTouchDown(Vec2(400, 120));
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 2);
  EXPECT_TRUE(reported.empty());
}

TEST_F(UiTest, ToggleFlipsOnClickAndReports) {
  Toggle* t = makeToggle(root, "Sound", "Sound", true);
  layoutOf(*t).place(Vec2(0, 0), Vec2(10, 10), Vec2(44, 44));
  std::vector<bool> seen;
  t->onValueChanged.addListener([&](bool on) { seen.push_back(on); });
  frame();
  EXPECT_TRUE(ui->press("Sound"));
  EXPECT_FALSE(t->isOn());
  tap(Vec2(30, 30));
  EXPECT_TRUE(t->isOn());
  t->setIsOn(true);  // unchanged: no report
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

namespace {

struct FieldTest : UiTest {
  InputField* field = makeInputField(root, "Name", "Your name");
  std::vector<std::string> ended;
  FieldTest() {
    layoutOf(*field).place(Vec2(0, 0), Vec2(100, 100), Vec2(300, 60));
    field->onEndEdit.addListener([this](const std::string& s) { ended.push_back(s); });
    frame();
  }
  // Each call is one frame's worth of text, so two calls in a row test that the field appends
  // across frames.
  void type(const std::string& s) {
    input->scriptText(s);
    frame();
  }
  // Down and up go into separate frames, so calling this again with the same key makes a fresh
  // press. The Backspace test relies on that to remove one character per call.
  void key(const char* k) {
    input->scriptKeyDown(k);
    frame();
    input->scriptKeyUp(k);
    frame();
  }
};

}  // namespace

TEST_F(FieldTest, TypingGoesIntoTheFieldOnlyWhileFocused) {
  type("ignored");
  EXPECT_EQ(field->text(), "");
  tap(Vec2(150, 130));
  EXPECT_TRUE(field->focused());
  type("Ana");
  type(" Lu");
  EXPECT_EQ(field->text(), "Ana Lu");
}

TEST_F(FieldTest, BackspaceRemovesWholeCharacters) {
  ui->press("Name");
  // Removing a single byte would leave a lone 0xC3 behind, which is not valid UTF-8.
  type("Jos\xC3\xA9");  // "José": the last character is two bytes
  key("Backspace");
  EXPECT_EQ(field->text(), "Jos");
  key("Backspace");
  key("Backspace");
  key("Backspace");
  key("Backspace");  // on an empty field: nothing
  EXPECT_EQ(field->text(), "");
}

TEST_F(FieldTest, ReturnEndsTheEditOnce) {
  ui->press("Name");
  type("Bo");
  key("Return");
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Bo"}));
  // Focus is gone after Return, so neither this text nor the second Return reaches the field.
  type("x");
  key("Return");
  EXPECT_EQ(field->text(), "Bo");
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(FieldTest, TouchElsewhereEndsTheEdit) {
  tap(Vec2(150, 130));
  type("Kim");
  // The field covers x 100..400 and y 100..160, so this tap lands well outside it.
  tap(Vec2(900, 700));
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Kim"}));
}

TEST_F(FieldTest, CharacterLimitAndControlCodes) {
  field->characterLimit = 4;
  ui->press("Name");
  // The literal is split because a hex escape swallows every hex digit that follows: the c after
  // \x7F and the def after \xA9 would otherwise become part of the escapes. The two control codes
  // are dropped and use up no room. The limit counts characters, so a, b, c and the two-byte é
  // fill it, and "def" is left out.
  type(
      "ab\x01\x7F"
      "c\xC3\xA9"
      "def");
  EXPECT_EQ(field->text(), "abc\xC3\xA9");
  EXPECT_EQ(utf8Length(field->text()), 4);
}

TEST_F(FieldTest, HidingTheFocusedFieldEndsTheEdit) {
  ui->press("Name");
  type("Zed");
  // No frame runs between hiding the field and the check below, so the edit has to end at once,
  // inside setActive. Showing the field again does not give it back its focus.
  field->gameObject().setActive(false);
  EXPECT_EQ(ended, (std::vector<std::string>{"Zed"}));
  field->gameObject().setActive(true);
  type("more");
  EXPECT_EQ(field->text(), "Zed");
}
