// A first start of the game played with nothing but widget presses: start-up, the main menu,
// Play, Career, route 1, Drive; the autopilot serves route 1; Next opens route 2; the menu button
// brings back the menu on the screen the return code names.
#include "game_fixture.h"

namespace e2e {
namespace {

// Route 1 takes the autopilot about a minute and a half of game time, close to the level's own
// clock; a revive adds three minutes. The bound covers both without letting a bus that never
// arrives hang the suite.
constexpr double kRouteLimit_s = 400;

class CareerFromStartup : public GameRun {
 protected:
  // From the first frame to route 1 running in the main gameplay scene.
  void playRouteOneFromTheMenu() {
    frame();
    ASSERT_EQ(sceneName(), "Startup");
    ASSERT_TRUE(inScene("UI"));
    EXPECT_EQ(store.getInt("GameStarted"), 1);
    EXPECT_EQ(store.getInt("CameFromScene", -1), 0);
    EXPECT_TRUE(shown("MainMenuPanel"));

    ASSERT_TRUE(pressWhenReady("PlayButton"));
    ASSERT_TRUE(pressWhenReady("CareerMode"));
    ASSERT_TRUE(pressWhenReady("Level1"));
    EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 2);
    EXPECT_EQ(store.getInt("PD_CurrentLevel"), 1);
    ASSERT_TRUE(pressWhenReady("LevelPlay"));
    EXPECT_TRUE(shown("LoadingPanel"));

    ASSERT_TRUE(inScene("GamePlay"));
    EXPECT_EQ(engine->activeScene().buildIndex(), 2);
    frame();  // created and first-frame callbacks of the level
    frame();
    ASSERT_NE(GamePlay::instance, nullptr);
    EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 2);
    EXPECT_EQ(GamePlay::instance->mode, 2);
    EXPECT_EQ(store.getInt("PD_CurrentLevel"), 1);
    EXPECT_EQ(levelResult(), "running");
    EXPECT_NE(object("Autopilot"), nullptr);
  }

  // Lets the autopilot drive until the level shows its result. A player out of time takes the
  // revive offer (the stand-in advert is always ready after its short load), as often as the
  // game offers it. Returns the last result.
  std::string driveToTheEnd() {
    revives = 0;
    runUntil(
        [&] {
          std::string r = levelResult();
          if (r == "revive offered" && pressable("Revive")) {
            ++revives;
            ui->press("Revive");
            return false;
          }
          return r == "complete" || r == "failed";
        },
        kRouteLimit_s);
    return levelResult();
  }

  int revives = 0;

  // From route 1's completion panel: Next to route 2, then Pause and Menu back to the menu.
  void nextThenMenu() {
    // Next: the career route scene with route 2.
    ASSERT_TRUE(pressWhenReady("Next"));
    EXPECT_EQ(store.getInt("CameFromScene"), 3);
    ASSERT_TRUE(inScene("off"));
    frame();
    frame();
    EXPECT_EQ(store.getInt("PD_CurrentLevel"), 2);
    EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 2);
    ASSERT_NE(GamePlay::instance, nullptr);
    EXPECT_EQ(GamePlay::instance->mode, 2);
    EXPECT_EQ(levelResult(), "running");
    EXPECT_EQ(engine->time().timeScale(), 1.0f);

    // Pause, Menu: the return code names the main menu, and the menu opens on it.
    ASSERT_TRUE(pressWhenReady("Pause"));
    ASSERT_TRUE(pressWhenReady("MainMenu"));
    ASSERT_TRUE(inScene("UI"));
    EXPECT_EQ(store.getInt("CameFromScene"), 0);
    frame();
    frame();
    EXPECT_TRUE(shown("MainMenuPanel"));
    EXPECT_FALSE(shown("LevelSelectionPanel"));
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    // The menu is live again, and the career list shows route 2 open.
    ASSERT_TRUE(pressWhenReady("PlayButton"));
    ASSERT_TRUE(pressWhenReady("CareerMode"));
    ASSERT_TRUE(runUntil([&] { return shown("LevelSelectionPanel"); }, 2));
    EXPECT_FALSE(shown("LevelLock2"));
    EXPECT_TRUE(shown("LevelLock3"));
  }
};

TEST_F(CareerFromStartup, MenuPressesOpenRouteOneInTheMainGameplayScene) {
  playRouteOneFromTheMenu();
}

TEST_F(CareerFromStartup, RouteOneFinishedThenNextOpensRouteTwoAndMenuReturns) {
  playRouteOneFromTheMenu();
  if (HasFatalFailure()) return;

  const int coinsBefore = store.getInt("Coins");
  const std::string result = driveToTheEnd();
  ASSERT_NE(result, "running") << "route 1 unfinished after " << kRouteLimit_s << " s";
  ASSERT_EQ(result, "complete") << "route 1 failed: " << GamePlay::instance->CollisionAmountDone
                                << " crashes, " << revives << " revives, " << engine->time().time()
                                << " s of game time";
  RecordProperty("route_game_time_s", std::to_string(engine->time().time()));
  RecordProperty("revives", revives);
  EXPECT_GT(store.getInt("Coins"), coinsBefore);
  EXPECT_GE(store.getInt("LevelsUnlocked_s"), 2);

  nextThenMenu();
}

}  // namespace
}  // namespace e2e
