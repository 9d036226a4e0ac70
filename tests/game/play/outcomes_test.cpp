// Level outcomes: career completion, the reward offers, the next level and every way of
// leaving a level (which scene loads and which return-screen code is written).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/play/outcome_components.h"
#include "game/services/analytics.h"
#include "game/services/store_pages.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "play_fixture.h"

using play_test::PlayWorld;

namespace {

PlayWorld::Options careerLevel(int n) {
  PlayWorld::Options o;
  o.careerLevel = n;
  return o;
}

// Runs frames until the background load has switched scenes; returns the new scene's name.
std::string loadedScene(PlayWorld& w, int maxFrames = 20) {
  // The frame limit keeps a load that never finishes from hanging the test. The old scene's name
  // is then returned and the caller's comparison fails.
  for (int i = 0; i < maxFrames && w.engine.scenes().loading(); ++i) w.frames(1);
  return w.engine.activeScene().name();
}

// Two counters move on together, the stored career level and the route in RouteHandler. Next also
// has to undo what finishing left behind, the stopped time and an open revive panel.
TEST(Next, CareerLevelFourGoesOnToLevelFive) {
  PlayWorld w(careerLevel(4));
  w.frames(1);
  RouteHandler::instance().CurrentRoute = 4;
  w.gp->RevivePanel->setActive(true);
  w.gp->FinishLevel();
  // Confirms that time really was stopped, so the scale of 1 below is known to come from Next.
  ASSERT_EQ(w.engine.time().timeScale(), 0);
  w.gp->Next();
  EXPECT_FALSE(w.shown(w.gp->RevivePanel));
  EXPECT_TRUE(w.shown(w.gp->NoTouchPanel));
  EXPECT_EQ(w.prefInt("PD_CurrentLevel"), 5);
  EXPECT_EQ(w.prefInt("CameFromScene"), 3);
  EXPECT_EQ(RouteHandler::instance().CurrentRoute, 5);
  EXPECT_EQ(w.engine.time().timeScale(), 1);
  EXPECT_EQ(loadedScene(w), "off");
}

// At level five the stored level stays at 5 and the menu loads, but the route still goes from 5 to
// 6. The two counters therefore have separate limits.
TEST(Next, CareerLevelFiveReturnsToTheMenu) {
  PlayWorld w(careerLevel(5));
  w.frames(1);
  RouteHandler::instance().CurrentRoute = 5;
  w.gp->FinishLevel();
  w.gp->Next();
  EXPECT_EQ(w.prefInt("PD_CurrentLevel"), 5);
  EXPECT_EQ(w.prefInt("CameFromScene"), 0);
  EXPECT_EQ(RouteHandler::instance().CurrentRoute, 6);
  EXPECT_TRUE(w.shown(w.gp->Loading));
  EXPECT_EQ(w.engine.time().timeScale(), 1);
  EXPECT_EQ(loadedScene(w), "UI");
}

TEST(Next, TheLastRouteDoesNotAdvancePastFifteen) {
  PlayWorld w(careerLevel(5));
  w.frames(1);
  RouteHandler::instance().CurrentRoute = 15;
  w.gp->Next();
  EXPECT_EQ(RouteHandler::instance().CurrentRoute, 15);
}

TEST(Next, OutsideTheCareerGoesBackToTheModeList) {
  PlayWorld::Options o;
  o.lvlmode = static_cast<int>(LevelMode::Challenge);
  PlayWorld w(o);
  w.frames(1);
  w.gp->Next();
  EXPECT_EQ(w.prefInt("CameFromScene"), 4);
  EXPECT_EQ(loadedScene(w), "UI") << "build position 1 is the menu";
}

// Each row calls one way out through a member pointer, in a fresh world, because a call starts a
// scene load that would disturb the next row.
TEST(Leaving, EachOperationLoadsItsSceneAndWritesItsCode) {
  struct Case {
    const char* name;
    void (GamePlay::*op)();
    const char* scene;
    int cameFrom;  // -1: not written
    bool loadingShown;
  } cases[] = {
      {"MainMenu", &GamePlay::MainMenu, "UI", 0, true},
      {"ChallangeMenu", &GamePlay::ChallangeMenu, "UI", 4, true},
      {"PausePanelMainMenu", &GamePlay::PausePanelMainMenu, "UI", 0, true},
      {"Restart", &GamePlay::Restart, "Gameplay", -1, false},
      {"Next_Weather_Continue", &GamePlay::Next_Weather_Continue, "Snow", -1, false},
  };
  for (const auto& c : cases) {
    PlayWorld w;
    w.frames(1);
    // No operation writes 9, so finding it afterwards proves that the code was left untouched.
    w.store.setInt("CameFromScene", 9);
    // Leaves from a paused level, so that a restored time scale is the work of the operation
    // itself.
    w.gp->pause().Pause();
    (w.gp->*c.op)();
    EXPECT_EQ(w.prefInt("CameFromScene"), c.cameFrom < 0 ? 9 : c.cameFrom) << c.name;
    EXPECT_TRUE(w.shown(w.gp->NoTouchPanel)) << c.name;
    EXPECT_EQ(w.shown(w.gp->Loading), c.loadingShown) << c.name;
    // The weather change is exempt: this test settles nothing about its time scale.
    if (c.op != &GamePlay::Next_Weather_Continue) {
      EXPECT_EQ(w.engine.time().timeScale(), 1) << c.name;
    }
    EXPECT_EQ(loadedScene(w), c.scene) << c.name;
  }
}

TEST(Leaving, SnowRoutesContinueFromTheirFirstLevel) {
  PlayWorld w;
  w.frames(1);
  w.gp->Next_Weather_Continue();
  EXPECT_EQ(w.prefInt("PD_CurrentLevel_S"), 1);
  EXPECT_EQ(w.prefInt("SnowWeather"), 1);
}

TEST(Leaving, PauseMenuExitHidesTheRectangleAdvert) {
  PlayWorld w;
  auto* ads = w.object("Ads")->addComponent<MyPkgManager>();
  w.frames(1);
  ads->ShowPrimaryRect();
  ASSERT_TRUE(ads->rectShown);
  w.gp->PausePanelMainMenu();
  EXPECT_FALSE(ads->rectShown);
  EXPECT_TRUE(ads->isPrimaryRectHide);
  EXPECT_EQ(loadedScene(w), "UI");
  // The static pointer must still name the same object once the menu has replaced the level scene.
  EXPECT_EQ(MyPkgManager::Instance, ads) << "the advert service survives the load";
}

TEST(Leaving, WithNothingWiredTheSceneStillLoads) {
  play_test::PlayOptions o;
  // No panels, buttons or sounds are made, so MainMenu has to get by with empty handles and still
  // write its code and load the menu.
  o.build = false;
  PlayWorld w(o);
  auto* gp = w.object("GamePlay")->addComponent<GamePlay>();
  w.frames(1);
  gp->MainMenu();
  EXPECT_EQ(w.prefInt("CameFromScene"), 0);
  EXPECT_EQ(loadedScene(w), "UI");
}

TEST(Rewards, WatchingForDoubleCoinsSpendsAnAttemptNeverBelowZero) {
  // What the reward pays is in double_coins_test.cpp.
  for (auto [before, after] : {std::pair{0, 0}, std::pair{3, 2}}) {
    PlayWorld w;
    w.frames(1);
    w.store.setInt("AdTry", before);
    w.gp->rewards().WatchRewardedForDoubleCash();
    EXPECT_EQ(w.prefInt("AdTry"), after);
    EXPECT_FALSE(w.gp->rewards().doubleBtn->interactable) << "not pressable while the advert plays";
  }
}

TEST(Rewards, ChallengeDoubleCoinsAddsTheMissionReward) {
  PlayWorld w;
  auto* row = w.object("_challengeReward");
  // The label is made first, so the amount is the second child of the row and the only one given a
  // text. The reward has to reach that one.
  w.object("label", true, row);
  auto* amount = w.object("amount", true, row);
  amount->addComponent<platform::Text>();
  w.gp->_challengeReward = row->handle();
  w.frames(1);
  w.store.setInt("Coins", 100);
  // With no provider set nothing is paid, and this call must not use up the reward either, since
  // the one after it still pays.
  w.gp->rewards().Challange_TakeReward_DoubleCash();
  EXPECT_EQ(w.prefInt("Coins"), 100) << "no challenge, no reward";
  level_links::setChallengeRewardProvider([] { return std::optional<int>(250); });
  w.gp->rewards().Challange_TakeReward_DoubleCash();
  EXPECT_EQ(w.prefInt("Coins"), 350);
  EXPECT_EQ(amount->getComponent<platform::Text>()->text, "250");
  // The panel shows the reward and its double together, 500, although only 250 was added to the
  // balance.
  EXPECT_EQ(w.gp->_TextMore->getComponent<platform::Text>()->text, "500");
}

// Only the career raises the unlock, by one, and only when the level played is not below it. Level
// 3 with 6 unlocked changes nothing, while level 4 with 3 unlocked gives 4, one more than the
// unlock rather than one more than the level.
TEST(Rewards, SkipLevelRaisesTheUnlockOnlyAtTheFrontier) {
  struct Case {
    int lvlmode;
    int level;
    int unlocked;
    int expected;
  } cases[] = {{2, 3, 3, 4}, {2, 3, 6, 6}, {2, 4, 3, 4}, {1, 3, 3, 3}, {0, 3, 3, 3}};
  for (const auto& c : cases) {
    PlayWorld::Options o;
    o.lvlmode = c.lvlmode;
    o.careerLevel = c.level;
    PlayWorld w(o);
    w.frames(1);
    w.store.setInt("LevelsUnlocked_s", c.unlocked);
    w.gp->rewards().TakeReward_SkipLevel();
    EXPECT_EQ(w.prefInt("LevelsUnlocked_s"), c.expected)
        << "mode " << c.lvlmode << " level " << c.level << " unlocked " << c.unlocked;
    // The button goes away in every case, even where nothing was unlocked.
    EXPECT_FALSE(w.shown(w.gp->rewards().skiplvlBtn));
  }
}

TEST(Rewards, RateUsPaysAndOpensTheStorePage) {
  PlayWorld w;
  w.frames(1);
  // The list of opened pages is shared by all worlds, so it is emptied before counting.
  store_pages::clearOpened();
  w.gp->rewards().OwnStorePage = "https://store.example/citybus";
  w.gp->CompleteCongratesPanel->setActive(true);
  // A missing balance has to count as 0. If a default of -1 slipped in, the reward of 50 would
  // leave 49.
  w.store.deleteKey("Coins");
  w.gp->rewards().RateUsFtn(50);
  EXPECT_EQ(w.prefInt("Coins"), 50) << "an absent balance is no coins";
  EXPECT_FALSE(w.shown(w.gp->CompleteCongratesPanel));
  ASSERT_EQ(store_pages::opened().size(), 1u);
  EXPECT_EQ(store_pages::opened()[0], "https://store.example/citybus");
}

// The unlock moves only when the route just driven is the newest one: 3 of 3 gives 4, but 2 of 3
// stays. From 15 on it no longer rises, and a value already past that, 16, is kept rather than cut
// back.
TEST(Finish, CareerCompletionUnlocksTheNextRouteOnlyAtTheFrontierAndNeverPastTheLast) {
  struct Case {
    int current, unlocked, expected;
  } cases[] = {{3, 3, 4}, {2, 3, 3}, {14, 14, 15}, {15, 15, 15}, {16, 16, 16}};
  for (const auto& c : cases) {
    PlayWorld w;
    w.frames(1);
    RouteHandler::instance().CurrentRoute = c.current;
    RouteHandler::instance().RoutesUnlocked = c.unlocked;
    w.store.deleteKey("routeUnlocked");
    w.gp->FinishLevel();
    EXPECT_EQ(RouteHandler::instance().RoutesUnlocked, c.expected) << c.current;
    // prefInt gives -1 for an absent key, so -1 here means that the unlock was not written at all
    // when it did not change.
    EXPECT_EQ(w.prefInt("routeUnlocked"), c.expected == c.unlocked ? -1 : c.expected);
    EXPECT_EQ(w.engine.time().timeScale(), 0);
  }
}

TEST(Fail, FailureSendsTheRouteEvent) {
  auto dir = std::filesystem::temp_directory_path() / "citybus-play-analytics";
  // Clears what an interrupted earlier run may have left, as an old line in the log would break
  // the count of one event.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    // The world lives only in this inner block, so it is gone before the event file is opened for
    // reading.
    PlayWorld w;
    auto* analytics = w.object("Analytics")->addComponent<Analytics>();
    analytics->setDataDirectory(dir);
    w.frames(1);
    // With no revive chance the level has to end in failure by itself within the 90 seconds run
    // below.
    w.gp->ReviveChancetoSpawn = 0;
    RouteHandler::instance().CurrentRoute = 7;
    w.seconds(90);
    ASSERT_EQ(w.gp->levelResult(), "failed");
  }
  std::ifstream in(dir / "analytics.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  auto j = nlohmann::json::parse(line);
  // The route number is appended to the event name, so route 7 gives the 7 at the end.
  EXPECT_EQ(j["name"], "highway_level_fail7");
  EXPECT_EQ(j["service"], "kit");
  EXPECT_FALSE(std::getline(in, line)) << "one event";
  std::filesystem::remove_all(dir);
}

// Closing the revive offer counts as turning it down and fails the level. The component is given
// no reference to the controller, so it must find it by itself.
TEST(Components, HideReviveReachesTheController) {
  PlayWorld w;
  auto* hr = w.object("RevivePanelClock")->addComponent<HideRevive>();
  w.frames(1);
  w.gp->RevivePanel->setActive(true);
  hr->HideRevivePanel();
  EXPECT_EQ(w.gp->levelResult(), "failed");
}

TEST(Components, ParkingNextLevelStopsAtTheThirtieth) {
  play_test::PlayOptions o;
  o.build = false;
  PlayWorld w(o);
  auto* nm = w.object("NextlevelManager")->addComponent<NextlevelManager>();
  nm->PausePanel = w.object("PausePanel", false)->handle();
  // The counter is indexed by the level being entered. Going from 5 to 6 must pick this 3 up as
  // lastGearCounter.
  nm->counter[6] = 3;
  // The target scene has to be registered before it can be loaded; an empty builder is enough, as
  // only its name is checked.
  w.engine.scenes().add("Vovariz Udav Odiz", [](platform::SceneBuild&) {});
  w.frames(1);
  // LevelHandler is shared by the whole run, so its state is copied here and put back at the end
  // for the tests that follow.
  LevelHandler saved = LevelHandler::instance();
  LevelHandler::instance().CurrentLevel = 5;
  nm->Pause();
  EXPECT_EQ(w.engine.time().timeScale(), 0);
  EXPECT_TRUE(w.shown(nm->PausePanel));
  nm->NextLevel();
  EXPECT_EQ(w.engine.time().timeScale(), 1);
  EXPECT_EQ(LevelHandler::instance().CurrentLevel, 6);
  EXPECT_EQ(NextlevelManager::lastGearCounter, 3);
  EXPECT_EQ(loadedScene(w), "Vovariz Udav Odiz");
  // Levels count from 0 here, so 29 is the thirtieth. NextLevel must then neither advance nor
  // start a load.
  LevelHandler::instance().CurrentLevel = 29;
  // The load replaced the scene in which nm was made, so a new manager is created in the active
  // one.
  auto* again =
      w.engine.activeScene().createObject("NextlevelManager")->addComponent<NextlevelManager>();
  w.frames(1);
  again->NextLevel();
  EXPECT_EQ(LevelHandler::instance().CurrentLevel, 29);
  EXPECT_FALSE(w.engine.scenes().loading());
  LevelHandler::instance() = saved;
}

}  // namespace

namespace {

TEST(CrossPromotion, ControllerButtonsOpenTheirPageAndIgnoreBadIndices) {
  PlayWorld w;
  // With four pages, 3 is the last valid index. Both 4, one past the end, and -1 must open
  // nothing, which leaves a single page in the list.
  w.gp->rewards().OtherGamesPages = {"p0", "p1", "p2", "p3"};
  w.frames(1);
  store_pages::clearOpened();
  w.gp->rewards().OpenOtherGame(3);
  w.gp->rewards().OpenOtherGame(4);
  w.gp->rewards().OpenOtherGame(-1);
  ASSERT_EQ(store_pages::opened().size(), 1u);
  EXPECT_EQ(store_pages::opened()[0], "p3");
  store_pages::clearOpened();
}

TEST(Pausing, PauseSilencesTheEngineAndTheBus) {
  PlayWorld w;
  w.addBus();
  w.frames(1);
  // Started through the audio directly, without the timed hold, so there is a running engine sound
  // for Pause to silence.
  w.audio->Engine(true);
  ASSERT_TRUE(w.audio->engineOff->isPlaying());
  w.gp->pause().Pause();
  EXPECT_FALSE(w.audio->engineOff->isPlaying());
  EXPECT_EQ(w.gp->levelResult(), "running") << "pausing is not a result";
}

}  // namespace
