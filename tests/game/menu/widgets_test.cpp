// The quit confirmation, the count-up label, the button guard, the share button and the panel
// transitions of the menu.
#include "game/menu/click_effect.h"
#include "game/menu/small_widgets.h"
#include "menu_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace menu_test {
namespace {

TEST(QuitConfirmation, YesAndNoCloseThePanelAndKeepTheGameRunning) {
  for (bool yes : {true, false}) {
    // A new world for each answer, so the second pass does not begin with a panel the first one
    // closed.
    MenuWorld w;
    auto* panel = w.hiddenObject("ExitPanel");
    auto* exit = panel->addComponent<ExitPanel>();
    // Listeners are attached while the panel is hidden; the answer then goes through a real button
    // press instead of a direct call to the component.
    w.button("Yes", panel)->onClick.addListener([exit] { exit->ExitYes(); });
    w.button("No", panel)->onClick.addListener([exit] { exit->ExitNo(); });
    panel->setActive(true);
    w.frame();
    EXPECT_EQ(ExitPanel::instance, exit);
    EXPECT_TRUE(w.ui->press(yes ? "Yes" : "No"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(w.engine.quitRequested());
  }
  // Each world ends with its loop pass, so the shared pointer must have been cleared when its
  // panel was destroyed.
  EXPECT_EQ(ExitPanel::instance, nullptr);
}

class CountUpTest : public ::testing::Test {
 protected:
  MenuWorld w;
  ValueChange* counter = nullptr;
  platform::GameObject* label = nullptr;

  // Leaves the label hidden, because counting starts when it is shown; each test activates it once
  // the total and duration are in place.
  void make(float total, float duration) {
    label = w.hiddenObject("Score");
    counter = label->addComponent<ValueChange>();
    counter->totalScore = total;
    counter->duration = duration;
    counter->number = w.text("Number", label);
  }
  // Reads the text after each frame, so the first entry is the state after one frame, not the one
  // at activation.
  std::vector<std::string> shownPerFrame(int frames) {
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
      w.frame();
      out.push_back(counter->number->text);
    }
    return out;
  }
};

TEST_F(CountUpTest, CountsInStepsThenShowsTheTotal) {
  make(500, 50);
  label->setActive(true);
  EXPECT_EQ(counter->number->text, "1");  // the first step shows at once
  auto seen = shownPerFrame(3);
  // With a total of 500 and a duration of 50 the number rises by 10 a step, which is 500 / 50. The
  // first frame still reads 1, as the next step comes one frame later.
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "11", "21"}));
  w.frames(70);  // past the one-second limit
  EXPECT_EQ(counter->number->text, "500");
}

TEST_F(CountUpTest, ATotalBelowOneNeverCounts) {
  // Counting begins at 1, which is already above 0.5, so no step is shown and the text stays empty
  // until the total appears.
  make(0.5f, 10);
  label->setActive(true);
  EXPECT_EQ(counter->number->text, "");
  w.frames(2);  // the frame it was shown in, then the next
  EXPECT_EQ(counter->number->text, "0.5");
}

TEST_F(CountUpTest, ShowingAgainStartsOverFromOne) {
  make(500, 50);
  label->setActive(true);
  // Five frames take the count beyond 1, so the 1 after showing again must be a restart and not a
  // value left standing.
  w.frames(5);
  label->setActive(false);
  w.frames(5);
  label->setActive(true);
  EXPECT_EQ(counter->number->text, "1");
}

TEST(ButtonGuard, ButtonsWakeAfterTwoPointTwoSeconds) {
  MenuWorld w;
  auto* screen = w.hiddenObject("Screen");
  auto* guard = screen->addComponent<ButtonDelay>();
  auto* play = w.button("Play", screen);
  guard->buttons = {play};
  screen->setActive(true);
  // Steps of 0.1 s bracket the 2.2 s delay: the checks fall at 0.1 s, 2.1 s and 2.3 s. A disabled
  // button also has to refuse a press, not just look disabled.
  w.frame(0.1);
  EXPECT_FALSE(play->interactable);
  EXPECT_FALSE(w.ui->press("Play"));
  w.frames(20, 0.1);  // 2.1 s
  EXPECT_FALSE(play->interactable);
  w.frames(2, 0.1);
  EXPECT_TRUE(play->interactable);
}

TEST(ButtonGuard, HidingTheScreenDoesNotCancelTheDelay) {
  MenuWorld w;
  auto* screen = w.hiddenObject("Screen");
  auto* guard = screen->addComponent<ButtonDelay>();
  auto* play = w.button("Play", screen);
  guard->buttons = {play};
  screen->setActive(true);
  // The first delay ends at 2.2 s and the second, begun at 1 s, at 3.2 s. The check at 2.3 s can
  // only pass through the first, so it must have survived the hiding.
  w.frames(10, 0.1);  // 1 s
  screen->setActive(false);
  screen->setActive(true);  // a second delay starts; the first one still frees them early
  w.frames(13, 0.1);        // 2.3 s after the first showing
  EXPECT_TRUE(play->interactable);
}

TEST(ShareButton, WithoutAVideoSubsystemNothingIsCopied) {
  MenuWorld w;
  auto* o = w.hiddenObject("Share");
  auto* share = o->addComponent<NativeShare>();
  share->subject = "citybus";
  share->ShareMessage = "Drive a bus through the city!";
  share->copiedNote = w.object("Copied")->handle();
  // Hidden by hand, since a new object starts visible and the note should appear only after a
  // successful copy.
  share->copiedNote.get()->setActive(false);
  o->setActive(true);
  w.frame();
  // Created just before the call, so the message it finds was logged by Share(), which is the only
  // trace left when nothing can be copied.
  LogCatcher log;
  share->Share();
  EXPECT_EQ(share->copies(), 0);
  EXPECT_FALSE(shown(share->copiedNote));
  EXPECT_TRUE(log.saw("Drive a bus through the city!"));
}

class PanelEffectTest : public ::testing::Test {
 protected:
  MenuWorld w;
  ClickEffect* effect = nullptr;
  platform::GameObject* cover = nullptr;

  // The cover is hidden and all references are set before activation; the extra frame lets the
  // effect start and write its defaults before a test body runs.
  void SetUp() override {
    auto* o = w.hiddenObject("ClickEffect");
    effect = o->addComponent<ClickEffect>();
    cover = w.object("UpDownPanel");
    cover->setActive(false);
    effect->UpDownPanel = cover->handle();
    effect->greenbars = w.objects("Mark", 3);
    o->setActive(true);
    w.frame();
  }
};

TEST_F(PanelEffectTest, AbsentSchemeBecomesButtonsAndMarksFollowChoices) {
  // The -1 default separates a stored 0 from a key that was never written.
  EXPECT_EQ(w.store.getInt("Sett", -1), 0);
  EXPECT_TRUE(shown(effect->greenbars[0]));
  EXPECT_FALSE(shown(effect->greenbars[1]));
  effect->GlobalControll(2);
  EXPECT_EQ(w.store.getInt("Sett"), 2);
  // One mark at a time: choosing scheme 2 must also take the mark off scheme 0.
  EXPECT_TRUE(shown(effect->greenbars[2]));
  EXPECT_FALSE(shown(effect->greenbars[0]));
}

TEST_F(PanelEffectTest, OpeningWaitsTwoHundredMillisecondsOfRealTime) {
  auto* panel = w.object("Panel");
  panel->setActive(false);
  w.engine.time().setTimeScale(0);  // real time: a paused game still opens panels
  effect->ChangePanel(panel->handle());
  // Two steps make 0.1 s, short of the 0.2 s delay, and three more make 0.25 s, just past it. The
  // zero time scale would hold back a delay counted in game time.
  w.frames(2, 0.05);
  EXPECT_FALSE(panel->activeSelf());
  w.frames(3, 0.05);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(PanelEffectTest, TwoClosesWithinTheDelayEachFinishTheirOwnPanel) {
  auto* a = w.object("A");
  auto* b = w.object("B");
  effect->ClosePanel(a->handle());
  EXPECT_TRUE(cover->activeSelf());
  // The closes start 0.2 s apart. At 0.4 s the first has finished while the second, 0.2 s old, has
  // not; at 0.6 s both have. Each close must therefore remember its own panel, or b would replace
  // a.
  w.frames(2, 0.1);
  effect->ClosePanel(b->handle());
  w.frames(2, 0.1);  // 0.4 s after the first
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  w.frames(2, 0.1);
  EXPECT_FALSE(b->activeSelf());
  // The cover goes up with the first close and has to be down again once the last one is done.
  EXPECT_FALSE(cover->activeSelf());
}

}  // namespace
}  // namespace menu_test
