// SAVE REPLAY on a panel: the answer of the saver shows on the panel; a saved run greys the
// button until the panel opens again, a refusal leaves it to be tried again.

#include <gtest/gtest.h>

#include "game/play/save_replay_button.h"
#include "game/state/replay_saver.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/support/headless_ui.h"

namespace {

// Builds the panel by code and wires the click to save(), as the component needs its button and
// message set from outside. The click handler captures this, so the fixture must stay where it was
// constructed.
struct SaveReplayPanel : testsupport::HeadlessUi {
  platform::GameObject* panel = nullptr;
  SaveReplayButton* saver = nullptr;
  platform::Button* button = nullptr;
  platform::Text* line = nullptr;
  int saves = 0;

  SaveReplayPanel() {
    auto* canvas = platform::makeCanvas(engine.activeScene(), "Canvas");
    panel = platform::makeGroup(canvas->gameObject(), "Panel");
    button = platform::placed::button(*panel, "SaveReplay", "SAVE REPLAY", platform::theme::kButton,
                                      platform::anchor::kCentre, {0, 0}, {240, 44});
    line = platform::placed::text(*panel, "ReplayMessage", "", 15, platform::anchor::kCentre,
                                  {0, 60}, {560, 40});
    // Sits on the button's own object, below the panel, so switching the panel off and on reaches
    // this component too.
    saver = button->gameObject().addComponent<SaveReplayButton>();
    saver->button = button;
    saver->message = line;
    button->onClick.addListener([this] { saver->save(); });
    frame();
  }
  // The saver is global and a test's lambda may capture this fixture, so it must not outlive it.
  ~SaveReplayPanel() { setReplaySaver(nullptr); }
};

TEST(SaveReplayButton, ASavedRunSaysWhereAndGreysTheButtonUntilThePanelOpensAgain) {
  SaveReplayPanel p;
  setReplaySaver([&p] {
    ++p.saves;
    // A path with an empty error text means success; the refusal in the next test is the reverse.
    return ReplaySaveResult{"/data/replays/replay-20270103-120000.replay", {}};
  });
  ASSERT_TRUE(p.ui->press("SaveReplay"));
  p.frame();
  EXPECT_EQ(p.saves, 1);
  EXPECT_EQ(p.line->text, "Replay saved: /data/replays/replay-20270103-120000.replay");
  EXPECT_FALSE(p.ui->press("SaveReplay")) << "greyed: the same run is not written twice";
  EXPECT_EQ(p.saves, 1);

  // A frame follows each switch, so that closing and opening are seen as two separate changes.
  p.panel->setActive(false);
  p.frame();
  p.panel->setActive(true);
  p.frame();
  EXPECT_EQ(p.line->text, "");
  EXPECT_TRUE(p.ui->press("SaveReplay"));
  EXPECT_EQ(p.saves, 2);
}

TEST(SaveReplayButton, ARefusalIsToldAndTheButtonStaysForAnotherTry) {
  SaveReplayPanel p;
  // A missing saver is reported like a refusal, and the button can be pressed again at once.
  ASSERT_TRUE(p.ui->press("SaveReplay"));  // no saver at all
  EXPECT_EQ(p.line->text, "Replay not saved: replays are not kept in this run");
  setReplaySaver([] { return ReplaySaveResult{{}, "the disk is full"}; });
  ASSERT_TRUE(p.ui->press("SaveReplay"));
  EXPECT_EQ(p.line->text, "Replay not saved: the disk is full");
  EXPECT_TRUE(p.button->interactable);
}

}  // namespace
