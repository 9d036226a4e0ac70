// The interface scale on the menu's real screens: at 150 % every widget of every screen (shown
// or not) stays inside the 1280 x 800 frame while the buttons really grow and still take a
// tap where they are drawn; at 75 % every text stays readable. The Graphics screen's steps
// reach the interface through the game's applier.

#include <map>

#include "game/state/display_settings.h"
#include "platform/ui/rect_transform.h"
#include "tests/scenes/menu/menu_scene_fixture.h"
#include "tests/support/ui_frame_check.h"

namespace menu_scene_test {
namespace {

using testsupport::joined;

platform::Rect rectOf(MenuSceneTest& t, platform::GameObject* o) {
  (void)t;
  return o->getComponent<platform::RectTransform>()->pixelRect();
}

class UiScaleMenu : public MenuSceneTest {
 protected:
  void TearDown() override {
    setDisplayApplier(nullptr);
    applyDisplaySettings({});
    MenuSceneTest::TearDown();
  }
  // Every screen the menu builds, one after another, so each is laid out as it would be open.
  const std::vector<std::string> screens = {
      "MainMenuPanel",       "ModeSelectionPanel", "EnvirnomentSelectionPanel",
      "LevelSelectionPanel", "RoutePanel",         "ParkingPanel",
      "ChallengeListPanel",  "GeragePanel",        "CataloguePanel",
      "SettingUIPanel",      "ControlsPanel",      "GraphicsPanel",
      "NoCoinsPanel",        "exitPanel",          "LoadingPanel"};
};

TEST_F(UiScaleMenu, AtOneAndAHalfEveryScreenStaysInsideTheFrame) {
  openMenu();
  ui->layout();
  platform::GameObject* play = object("PlayButton");
  ASSERT_NE(play, nullptr);
  const platform::Rect designed = rectOf(*this, play);

  ui->setUiScale(1.5f);
  for (const std::string& name : screens) {
    SCOPED_TRACE(name);
    platform::GameObject* screen = object(name);
    ASSERT_NE(screen, nullptr);
    const bool was = screen->activeSelf();
    screen->setActive(true);
    frame();
    EXPECT_EQ(testsupport::widgetsOutsideFrame(*ui), std::vector<std::string>{})
        << joined(testsupport::widgetsOutsideFrame(*ui));
    screen->setActive(was);
  }

  // The main menu, packed from top to bottom, grows only as far as its pieces stay clear of
  // the top bar; it never shrinks.
  frame();
  ui->layout();
  EXPECT_GE(rectOf(*this, play).width, designed.width - 0.5f);

  // A dialog over the menu has room: it grows the full amount, and a tap on the grown part of
  // its button reaches the button.
  platform::GameObject* no = object("ExitNo");
  ASSERT_NE(no, nullptr);
  object("exitPanel")->setActive(true);
  frames(30);  // past its opening clip
  ui->setUiScale(1.0f);
  ui->layout();
  const platform::Rect stay = rectOf(*this, no);
  ui->setUiScale(1.5f);
  ui->layout();
  const platform::Rect grown = rectOf(*this, no);
  EXPECT_NEAR(grown.width, stay.width * 1.5f, 1.0f);
  int outside = 0, reached = 0;
  for (int i = 1; i < 20; ++i) {
    for (int j = 1; j < 10; ++j) {
      const platform::Vec2 p(grown.x + grown.width * i / 20.0f, grown.y + grown.height * j / 10.0f);
      if (stay.contains(p)) continue;
      ++outside;
      platform::Selectable* hit = ui->hitTest(p);
      if (hit && &hit->gameObject() == no) ++reached;
    }
  }
  ASSERT_GT(outside, 10);
  EXPECT_EQ(reached, outside);
}

TEST_F(UiScaleMenu, AtThreeQuartersEveryTextStaysReadable) {
  openMenu();
  for (const std::string& name : screens) object(name)->setActive(true);
  ui->layout();
  std::map<const platform::GameObject*, float> designed;
  for (const platform::LaidOutWidget& w : ui->laidOut()) {
    if (auto* t = w.object->getComponent<platform::Text>())
      designed[w.object] = w.textPixels(t->fontSize);
  }
  ui->setUiScale(0.75f);
  ui->layout();
  int smaller = 0;
  for (const platform::LaidOutWidget& w : ui->laidOut()) {
    const auto* t = w.object->getComponent<platform::Text>();
    if (!t) continue;
    const float px = w.textPixels(t->fontSize);
    const float was = designed[w.object];
    // Nothing drops below 12 px on the 1280 x 800 window, unless it was drawn smaller at 100 %.
    EXPECT_GE(px + 1e-3f, std::min(was, 12.0f)) << w.object->name() << " was " << was;
    if (px < was - 0.5f) ++smaller;
  }
  EXPECT_GT(smaller, 20) << "the large texts did shrink";
  // And the screens shrank towards their anchors: the PLAY button is smaller.
  EXPECT_LT(rectOf(*this, object("PlayButton")).width, 340 * 0.8f);
}

TEST_F(UiScaleMenu, TheGraphicsScreenStepsTheScaleAndKeepsIt) {
  setDisplayApplier([this](const DisplaySettings& s) {
    ui->setUiScale(static_cast<float>(s.uiScalePercent) / 100.0f);
  });
  openMenu();
  ASSERT_TRUE(press("SettingsButton"));
  ASSERT_TRUE(press("GraphicsOpen"));
  ASSERT_TRUE(shown("GraphicsSheet"));
  auto value = [&] { return component<platform::Text>("GraphicsUiScaleValue")->text; };
  EXPECT_EQ(value(), "100 %");
  ASSERT_TRUE(press("GraphicsUiScaleNext"));
  EXPECT_EQ(value(), "125 %");
  EXPECT_FLOAT_EQ(ui->uiScale(), 1.25f);
  ASSERT_TRUE(press("GraphicsUiScaleNext"));
  ASSERT_TRUE(press("GraphicsUiScaleNext"));  // past 150 % it wraps round to 75 %
  EXPECT_EQ(value(), "75 %");
  EXPECT_FLOAT_EQ(ui->uiScale(), 0.75f);
  EXPECT_EQ(store->getInt("UiScale"), 75);

  // The same save read again at the next start.
  ASSERT_TRUE(press("GraphicsBack"));
  EXPECT_FALSE(shown("GraphicsSheet"));
  EXPECT_EQ(readDisplaySettings(*store).uiScalePercent, 75);
}

}  // namespace
}  // namespace menu_scene_test
