/*
 * Checks how a button answers to presses by name, scripted touches, separate fingers and SDL mouse
 * events. By-name calls take effect at once, while touches and mouse events are queued on the
 * input module and followed by a frame before the result is read. The tests share one button at a
 * fixed place and a click counter, so coordinates inside or outside its rectangle decide what
 * should happen. A click needs both a press and a release on the button; hiding or locking it in
 * between ends the hold without one.
 */
#include <SDL.h>

#include "ui_fixture.h"

using namespace platform;
using uitest::LogCatcher;
using uitest::UiTest;

namespace {

// The base fixture is built before these members, so root is ready when the button is made. The
// frame at the end of the constructor lays the button out, so a test can touch it straight away.
struct ButtonTest : UiTest {
  Button* button = makeButton(root, "Go", "GO");
  int clicks = 0;
  ButtonTest() {
    layoutOf(*button).place(Vec2(0, 0), Vec2(100, 100), Vec2(200, 80));  // (100,100)-(300,180)
    button->onClick.addListener([this] { ++clicks; });
    frame();
  }
};

}  // namespace

TEST_F(ButtonTest, PressByNameFiresTheHandlerOnce) {
  EXPECT_TRUE(ui->press("Go"));
  // The handler has run by the time press returns, with no frame in between; the frames that
  // follow check that nothing fires again.
  EXPECT_EQ(clicks, 1);
  frames(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->pressed());
}

TEST_F(ButtonTest, PressByNameRefusesWidgetsThatCannotBePressed) {
  // Each case breaks one condition and names the text expected in the log. Three different ways of
  // not being shown share the same "hidden" message.
  struct Case {
    const char* what;
    std::function<void(ButtonTest&)> setUp;
    const char* logged;
  } cases[] = {
      {"not interactable", [](ButtonTest& t) { t.button->interactable = false; },
       "not interactable"},
      {"hidden itself", [](ButtonTest& t) { t.button->gameObject().setActive(false); }, "hidden"},
      {"parent hidden", [](ButtonTest& t) { t.root.setActive(false); }, "hidden"},
      {"component disabled", [](ButtonTest& t) { t.button->setEnabled(false); }, "hidden"},
      {"missing", [](ButtonTest& t) { t.button->gameObject().setName("Other"); }, "no such widget"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases use the same button, so everything an earlier case may have changed is put back
    // first, the name included. Without this a later case could be refused for the wrong reason.
    button->interactable = true;
    button->setEnabled(true);
    button->gameObject().setActive(true);
    button->gameObject().setName("Go");
    root.setActive(true);
    c.setUp(*this);
    // Created anew for each case, so a message from an earlier one can't satisfy the checks below.
    LogCatcher log;
    EXPECT_FALSE(ui->press("Go"));
    EXPECT_FALSE(ui->hold("Go"));
    EXPECT_TRUE(log.saw("'Go'"));
    EXPECT_TRUE(log.saw(c.logged));
    EXPECT_EQ(clicks, 0);
  }
}

TEST_F(ButtonTest, PressByNamePrefersTheShownOneOfTwoNamesakes) {
  Button* hiddenTwin = makeButton(root, "Go", "GO");
  hiddenTwin->gameObject().setActive(false);
  int twinClicks = 0;
  hiddenTwin->onClick.addListener([&] { ++twinClicks; });
  // Whichever of the two comes first in the scene, the shown one is pressed.
  EXPECT_TRUE(ui->press("Go"));
  EXPECT_EQ(clicks, 1);
  // The roles swap with no frame in between, so the lookup must go by the current active state.
  // The first counter staying at 1 shows the press reached only the twin.
  button->gameObject().setActive(false);
  hiddenTwin->gameObject().setActive(true);
  EXPECT_TRUE(ui->press("Go"));
  EXPECT_EQ(twinClicks, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HoldReportsPressedUntilReleased) {
  int presses = 0, releases = 0;
  button->onPress.addListener([&] { ++presses; });
  button->onRelease.addListener([&] { ++releases; });
  ASSERT_TRUE(ui->hold("Go"));
  EXPECT_TRUE(button->pressed());
  // Read before any frame has run; after the frames below this flag has dropped while pressed()
  // stays true.
  EXPECT_TRUE(button->pressedThisFrame());
  EXPECT_EQ(presses, 1);
  frames(5);
  EXPECT_TRUE(button->pressed());
  EXPECT_FALSE(button->pressedThisFrame());
  EXPECT_EQ(releases, 0);
  ASSERT_TRUE(ui->release("Go"));
  EXPECT_FALSE(button->pressed());
  EXPECT_TRUE(button->releasedThisFrame());
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(clicks, 1);  // a press and a release on the button make a click
  LogCatcher log;
  EXPECT_FALSE(ui->release("Go"));  // no longer held
  EXPECT_TRUE(log.saw("not held"));
}

// Deactivating the object releases the button immediately, without waiting for a frame. The
// release event still fires, so a listener that tracks the hold isn't left stuck.
TEST_F(ButtonTest, HidingAHeldButtonReleasesItWithoutAClick) {
  int releases = 0;
  button->onRelease.addListener([&] { ++releases; });
  ui->hold("Go");
  button->gameObject().setActive(false);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, MakingAHeldButtonNonInteractableReleasesIt) {
  input->scriptTouchDown(Vec2(150, 150));
  frame();
  ASSERT_TRUE(button->pressed());
  // The lock is checked after a frame, unlike hiding, which is checked at once. The finger is
  // still down at that point, and lifting it later must not turn into a click.
  button->interactable = false;
  frame();
  EXPECT_FALSE(button->pressed());
  input->scriptTouchUp();
  frames(2);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, TouchOnTheButtonClicksOnRelease) {
  input->scriptTouchDown(Vec2(150, 150));
  frame();
  EXPECT_TRUE(button->pressed());
  EXPECT_EQ(clicks, 0);
  input->scriptTouchUp();
  frame();
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TouchThatLeavesTheButtonBeforeLiftingDoesNotClick) {
  input->scriptTouchDown(Vec2(150, 150));
  frame();
  // (600, 600) is well outside the button, whose far corner is (300, 180). Sliding off keeps the
  // hold but forfeits the click.
  input->scriptTouchMove(Vec2(600, 600));
  frame();
  EXPECT_TRUE(button->pressed());  // still held: a pedal stays down while the thumb slides
  input->scriptTouchUp();
  frame();
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, TouchOutsideMissesAndAPanelOnTopBlocks) {
  tap(Vec2(50, 50));
  EXPECT_EQ(clicks, 0);
  // Made after the button under the same root, and stretched over it, so the panel is hit first.
  Panel* cover = makePanel(root, "Cover");
  layoutOf(*cover).stretch();
  tap(Vec2(150, 150));
  EXPECT_EQ(clicks, 0);
  cover->raycastTarget = false;  // a see-through overlay lets touches pass
  tap(Vec2(150, 150));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TouchOnTheLabelReachesTheButtonAndLockedButtonOnTopSwallows) {
  Text* label = button->gameObject().transform().find("Label")->gameObject().getComponent<Text>();
  label->raycastTarget = true;  // even a label that takes touches hands them to its button
  // (200, 140) is the middle of the button: 100 + 200/2 across and 100 + 80/2 up.
  tap(Vec2(200, 140));
  EXPECT_EQ(clicks, 1);
  Button* locked = makeButton(root, "Locked", "X");
  locked->interactable = false;
  // Same rectangle as the first button, but added later and so on top. It can't be clicked itself,
  // yet the touch doesn't fall through, and the count stays at 1.
  layoutOf(*locked).place(Vec2(0, 0), Vec2(100, 100), Vec2(200, 80));
  tap(Vec2(200, 140));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TwoFingersHoldTwoPedalsAtOnce) {
  Button* brake = makeButton(root, "Brake", "B");
  layoutOf(*brake).place(Vec2(0, 0), Vec2(400, 100), Vec2(200, 80));
  input->touchDownEvent(1, Vec2(150, 150));
  // The brake spans (400,100)-(600,180), so this second finger lands on it. Each finger has its
  // own id, and lifting finger 1 must release only the button it was holding.
  input->touchDownEvent(2, Vec2(450, 150));
  frame();
  EXPECT_TRUE(button->pressed());
  EXPECT_TRUE(brake->pressed());
  input->touchUpEvent(1);
  frames(2);
  EXPECT_FALSE(button->pressed());
  EXPECT_TRUE(brake->pressed());
}

TEST_F(ButtonTest, HandlerMayDestroyTheButton) {
  // Destroys the button while its own click event is being delivered. After the next frame the
  // name no longer finds anything, and the button pointer must not be used again.
  button->onClick.addListener([this] { engine.activeScene().destroy(&button->gameObject()); });
  EXPECT_TRUE(ui->press("Go"));
  frame();
  LogCatcher log;
  EXPECT_FALSE(ui->press("Go"));
}

TEST_F(ButtonTest, HitTestAfterScreenGrows) {
  ui->setWindowSize(2560, 1600);  // twice the size: the button now covers (200,200)-(600,360)
  frame();
  EXPECT_EQ(ui->hitTest(Vec2(300, 300)), nullptr);  // (no layout since the frame ended)
  ui->layout();
  EXPECT_EQ(ui->hitTest(Vec2(300, 300)), button);
  // Input's reference coordinates are unchanged by the window size.
  tap(Vec2(150, 150));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, SdlMouseClickOnABigWindowLandsOnTheButton) {
  ui->setWindowSize(2560, 1600);  // Input now divides pixels by 2
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 400;  // pixels (400, 560) are reference (200, 280): below the button
  down.button.y = 560;
  // The release copies the button and position of the press; only the type differs. Both are
  // handed over before a frame runs, so a quick click within one frame must still count.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  input->handleSdlEvent(down);
  input->handleSdlEvent(up);
  frames(2);
  EXPECT_EQ(clicks, 0);
  down.button.y = up.button.y = 280;  // reference (200, 140): on it
  input->handleSdlEvent(down);
  input->handleSdlEvent(up);
  frames(2);
  EXPECT_EQ(clicks, 1);
}
