// The Graphics screen's steps: each one is stored and handed to the applier; the choices wrap
// round; a size the display does not list steps onto the list.

#include <gtest/gtest.h>

#include "game/menu/graphics_screen.h"
#include "game/state/pref_keys.h"
#include "tests/support/headless_ui.h"

namespace {

struct GraphicsWorld : testsupport::HeadlessUi {
  platform::Preferences prefs;
  platform::Preferences::Scope scope{prefs};
  std::vector<DisplaySettings> applied;
  GraphicsScreen* screen = nullptr;

  GraphicsWorld() {
    installPrefRanges(prefs);
    setDisplayApplier([this](const DisplaySettings& s) { applied.push_back(s); });
    setDisplayModesQuery([] { return std::vector<Resolution>{{1920, 1080}, {1280, 800}}; });
  }
  void open() {
    screen = engine.activeScene().createObject("Graphics")->addComponent<GraphicsScreen>();
    frame();
  }
  ~GraphicsWorld() {
    // The applier captures this fixture and the hook outlives it, so it has to go before applied
    // is destroyed.
    setDisplayApplier(nullptr);
    setDisplayModesQuery(nullptr);
    applyDisplaySettings({});
  }
};

using Row = GraphicsScreen::Row;

TEST(GraphicsScreen, EachStepIsStoredAndAppliedAndTheChoicesWrapRound) {
  GraphicsWorld w;
  w.open();
  w.screen->step(Row::Resolution, +1);  // 1280x800 is the last listed: round to the first
  EXPECT_EQ(w.prefs.getString("Resolution"), "1920x1080");
  w.screen->step(Row::Resolution, -1);
  EXPECT_EQ(w.prefs.getString("Resolution"), "1280x800");
  // Ending at 0 after two steps means the first landed on the top level and the second wrapped.
  w.screen->step(Row::Quality, +1);
  w.screen->step(Row::Quality, +1);
  EXPECT_EQ(w.prefs.getInt("QualityLevel"), 0) << "past High comes Low";
  w.screen->step(Row::UiScale, -1);
  EXPECT_EQ(w.prefs.getInt("UiScale"), 75);
  w.screen->step(Row::UiScale, -1);
  EXPECT_EQ(w.prefs.getInt("UiScale"), 150);
  w.screen->step(Row::Display, +1);
  w.screen->step(Row::Vsync, +1);
  w.screen->step(Row::ColourBlind, +1);
  // Two steps each on Resolution, Quality and UiScale and one each on Display, Vsync and
  // ColourBlind make nine, so opening the screen applied nothing.
  ASSERT_EQ(w.applied.size(), 9u);
  const DisplaySettings last = w.applied.back();
  EXPECT_EQ(last, (DisplaySettings{true, {1280, 800}, false, 0, 150, true}));
  EXPECT_EQ(readDisplaySettings(w.prefs), last) << "the save holds what was applied";
  EXPECT_EQ(GraphicsScreen::valueText(Row::Resolution, last), "1280 x 800 (window)");
  EXPECT_EQ(GraphicsScreen::valueText(Row::UiScale, last), "150 %");
}

TEST(GraphicsScreen, ASizeTheDisplayDoesNotListStepsOntoTheList) {
  GraphicsWorld w;
  w.prefs.setString("Resolution", "1600x900");
  w.open();
  // The stored size has no place in the list, and a step up lands on the list's first entry.
  w.screen->step(Row::Resolution, +1);
  EXPECT_EQ(w.prefs.getString("Resolution"), "1920x1080");
}

TEST(GraphicsScreen, TheQualityLineSaysWhatTheLevelTurnsOn) {
  EXPECT_EQ(GraphicsScreen::qualityText(0), "no anti-aliasing, light per vertex");
  EXPECT_EQ(GraphicsScreen::qualityText(2), "4x anti-aliasing, light per pixel");
}

}  // namespace
