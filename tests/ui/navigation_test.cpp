// Focus navigation: arrow keys and the pad's d-pad move the focus, Enter or A presses.
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/widget_factory.h"
#include "ui_fixture.h"

using namespace platform;
using uitest::UiTest;

namespace {

// Two small buttons side by side under one wide one, and a fourth off to the right:
//   [      Wide      ]
//   [Left]    [Right]      [Far]
struct NavTest : UiTest {
  std::string pressed;
  Button* add(const char* name, Vec2 at, Vec2 size) {
    Button* b = makeButton(root, name, name);
    layoutOf(*b).place(Vec2(0, 0), at, size);
    b->onClick.addListener([this, name] { pressed += name; });
    return b;
  }
  Button* wide = add("Wide", {100, 100}, {400, 80});
  Button* left = add("Left", {100, 300}, {150, 80});
  Button* right = add("Right", {350, 300}, {150, 80});
  Button* far = add("Far", {900, 300}, {150, 80});
  NavTest() { frame(); }

  std::string focus() const {
    Selectable* s = ui->navigationFocus();
    return s ? s->gameObject().name() : "-";
  }
  void key(const char* k) {
    input->scriptKeyDown(k);
    frame();
    input->scriptKeyUp(k);
    frame();
  }
  void padButton(const char* b) {
    input->gamepadButtonEvent(b, true);
    frame();
    input->gamepadButtonEvent(b, false);
    frame();
  }
};

}  // namespace

TEST_F(NavTest, NoFocusUntilADirectionThenEnterPressesNothing) {
  key("Return");
  EXPECT_EQ(pressed, "");
  EXPECT_EQ(focus(), "-");
  key("Down");
  EXPECT_EQ(focus(), "Wide") << "the first press lands top left";
}

TEST_F(NavTest, ArrowsAndDpadWalkTheGridAndEnterOrAPresses) {
  struct Step {
    const char* key;  // a key name, or a pad button when pad is set
    bool pad;
    const char* focus;
  } steps[] = {
      {"Down", false, "Wide"},   {"Down", false, "Left"}, {"Right", false, "Right"},
      {"dpright", true, "Far"},  {"Right", false, "Far"},  // at the edge: stays
      {"dpleft", true, "Right"}, {"Up", false, "Wide"},    // the wide one over both
      {"dpdown", true, "Left"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    s.pad ? padButton(s.key) : key(s.key);
    EXPECT_EQ(focus(), s.focus);
  }
  key("Return");
  padButton("a");
  EXPECT_EQ(pressed, "LeftLeft");
}

TEST_F(NavTest, CoveredHiddenAndLockedWidgetsAreSkipped) {
  right->interactable = false;
  far->gameObject().setActive(false);
  // A card over the wide button takes its touches: the focus cannot reach it either.
  Image* card = makeImage(root, "Card");
  card->raycastTarget = true;
  layoutOf(*card).place(Vec2(0, 0), Vec2(80, 80), Vec2(500, 120));
  frame();
  key("Down");
  EXPECT_EQ(focus(), "Left");
  key("Right");
  key("Up");
  EXPECT_EQ(focus(), "Left");

  // Hidden once focused: Enter presses nothing, the next direction starts again.
  left->gameObject().setActive(false);
  frame();
  key("Return");
  EXPECT_EQ(pressed, "");
}

TEST_F(NavTest, OffWhileDrivingClearsTheFocusAndIgnoresKeys) {
  key("Down");
  ASSERT_EQ(focus(), "Wide");
  ui->setNavigation(false);
  key("Down");
  padButton("a");
  EXPECT_EQ(focus(), "-");
  EXPECT_EQ(pressed, "");
}

TEST_F(NavTest, ANewSceneStartsWithTheFocusOnAgain) {
  ui->setNavigation(false);
  ui->sceneUnloading(engine, engine.activeScene());
  EXPECT_TRUE(ui->navigation());
}
