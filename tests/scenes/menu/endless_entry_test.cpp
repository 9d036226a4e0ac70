// The two ways into the endless highway from the menu, pressed as a player would, and the best
// run they tell.

#include "game/menu/ui_manager.h"
#include "platform/ui/text.h"
#include "tests/scenes/menu/menu_scene_fixture.h"

namespace menu_scene_test {
namespace {

// Frames to wait after a press that changes the menu page, before its cards are read or tapped.
constexpr int kSlideFrames = 40;

// Each missing piece gives its own marker instead of a crash, so a failed comparison tells whether
// the card or its text was not found.
std::string cardText(platform::GameObject* card, const char* part) {
  if (!card) return "<no card>";
  platform::Transform* t = card->transform().find(part);
  auto* text = t ? t->gameObject().getComponent<platform::Text>() : nullptr;
  return text ? text->text : "<no text>";
}

TEST_F(MenuSceneTest, TheEndlessCardTellsTheBestRunAndOpensTheEndlessHighway) {
  // The saved values are set before the menu opens, so that its cards are filled from them.
  store->setInt("HighWayMode", 1);
  store->setInt("EndlessBestDistance", 15027);
  openMenu();
  // The menu picks the scene by number, so this ties the constant to the order of the scene list.
  ASSERT_EQ(engine->scenes().nameAt(UI_Manager::kEndlessScene), "Endless");
  ASSERT_TRUE(press("PlayButton"));
  frames(kSlideFrames);
  EXPECT_EQ(cardText(object("LongRouteMode"), "CardTitle"), "Endless");
  // The distance is cut to two decimals, not rounded: 15027 m is 15.027 km, which would round to
  // 15.03.
  EXPECT_EQ(cardText(object("LongRouteMode"), "CardLine"), "Best 15.02 km");
  EXPECT_FALSE(shown("LongRouteLock"));
  tapAt("LongRouteMode");
  EXPECT_TRUE(shown("LoadingPanel"));
  EXPECT_TRUE(runUntilScene("Endless"));
}

TEST_F(MenuSceneTest, TheFreeDriveHighwayChoiceOpensTheEndlessHighwayToo) {
  openMenu();
  ASSERT_TRUE(press("PlayButton"));
  frames(kSlideFrames);
  EXPECT_EQ(cardText(object("LongRouteMode"), "CardLine"), "Best 0.00 km") << "no run yet";
  ASSERT_TRUE(press("FreeDriveMode"));
  frames(kSlideFrames);
  // The same best run as on the card, here within a longer line.
  EXPECT_EQ(cardText(object("HighwayDrive"), "ChoiceLine"), "Endless road, best 0.00 km");
  ASSERT_TRUE(press("HighwayDrive"));
  EXPECT_TRUE(shown("LoadingPanel"));
  EXPECT_TRUE(runUntilScene("Endless"));
}

}  // namespace
}  // namespace menu_scene_test
