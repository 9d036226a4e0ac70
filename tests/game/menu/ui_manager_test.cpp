// The menu controller: the screen opened by the return code, first-time hints, coins and the
// sound button at start, forward and back navigation through the panel clips, free drive and
// the loading bar, links and quitting.
#include "game/services/store_pages.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_manager_fixture.h"

namespace menu_test {
namespace {

using ReturnCodeTest = MenuControllerTest;

TEST_F(ReturnCodeTest, CodeZeroOpensTheMainMenuWithTheShowroom) {
  // The return code has to be stored before build(), since the controller chooses its opening
  // screen while starting.
  w.store.setInt("CameFromScene", 0);
  build();
  EXPECT_TRUE(shown(ui->MainMenuPanel));
  EXPECT_FALSE(shown(ui->LevelSelectionPanel));
  EXPECT_TRUE(shown(ui->TopCoinsBar));
  EXPECT_TRUE(shown(ui->BusesHolder));
  EXPECT_TRUE(shown(busModels[0]));  // the showroom starts on bus 0
  EXPECT_EQ(room->carIndex(), 0);
  EXPECT_FALSE(room->G_Previous->gameObject().activeSelf());
}

// Leaving the key out must give the same screen as an explicit 0, which is the state of a new
// store.
TEST_F(ReturnCodeTest, AbsentCodeReadsAsZero) {
  build();
  EXPECT_TRUE(shown(ui->MainMenuPanel));
  EXPECT_TRUE(shown(busModels[0]));
}

TEST_F(ReturnCodeTest, CodeThreeOpensTheCareerListWithTheTopPanelHidden) {
  w.store.setInt("CameFromScene", 3);
  // Four unlocked levels open indices 0 to 3, so entries 3 and 4 lie on either side of the
  // boundary.
  w.store.setInt("LevelsUnlocked_s", 4);
  build();
  EXPECT_FALSE(shown(ui->MainMenuPanel));
  EXPECT_TRUE(shown(ui->LevelSelectionPanel));
  EXPECT_FALSE(shown(ui->TopPanel));
  // The level locks were refreshed: four open, the rest locked.
  EXPECT_FALSE(shown(levels->LevelDay_Locks[3]));
  EXPECT_TRUE(shown(levels->LevelDay_Locks[4]));
  // The fixture creates the bus models hidden and only the showroom turns one on, so a hidden bus
  // 0 shows that it was not started.
  EXPECT_FALSE(shown(busModels[0]));  // no showroom
}

// The fixture leaves the level list active, so finding it still shown proves that code 4 does not
// touch it.
TEST_F(ReturnCodeTest, CodeFourHidesOnlyTheModeSelection) {
  w.store.setInt("CameFromScene", 4);
  build();
  EXPECT_FALSE(shown(ui->ModeSelectionPanel));
  EXPECT_TRUE(shown(ui->MainMenuPanel));
  EXPECT_TRUE(shown(ui->TopPanel));
  EXPECT_TRUE(shown(ui->LevelSelectionPanel));  // left as the scene set it
}

TEST_F(ReturnCodeTest, AnyOtherCodeOpensTheCareerList) {
  // 7 stands for a code with no screen of its own; it falls through to the same result as code 3.
  w.store.setInt("CameFromScene", 7);
  build();
  EXPECT_TRUE(shown(ui->LevelSelectionPanel));
  EXPECT_FALSE(shown(ui->TopPanel));
}

using MenuStartTest = MenuControllerTest;

TEST_F(MenuStartTest, FirstStartShowsTheHintsOnceAndTheCoins) {
  w.store.setInt("Coins", 750);
  build();
  EXPECT_TRUE(shown(ui->MainMenuTutUIs[0]));
  EXPECT_TRUE(shown(ui->MainMenuTutUIs[1]));
  // This is the value that hides the hints on later starts; the next test seeds it directly
  // instead of starting the menu twice.
  EXPECT_EQ(w.store.getInt("FirstTimePlay"), 1);
  EXPECT_EQ(ui->MM_Coins->text, "750");
}

TEST_F(MenuStartTest, LaterStartsHideTheHints) {
  w.store.setInt("FirstTimePlay", 1);
  build();
  EXPECT_FALSE(shown(ui->MainMenuTutUIs[0]));
  EXPECT_FALSE(shown(ui->MainMenuTutUIs[1]));
}

TEST_F(MenuStartTest, EveryStartOpensAllRoutesAndRunsAtNormalSpeed) {
  // Both starting values are deliberately off: 3 routes must become 15, and a frozen clock must be
  // running at 1 after the first frame.
  w.store.setInt("routeUnlocked", 3);
  w.engine.time().setTimeScale(0);
  build();
  EXPECT_EQ(w.store.getInt("routeUnlocked"), 15);
  EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 1.0f);
}

TEST_F(MenuStartTest, SoundOffAtStartPausesAudioUntilTheButton) {
  // Sound state lives in three places, the audio module, the store and the button colour, and
  // every toggle has to move all three together.
  w.store.setInt("SoundEnabled", 0);
  build();
  EXPECT_TRUE(w.audio->paused());
  EXPECT_EQ(sound->SoundImage->color, sound->SoundOff.color);
  sound->ToggleSound();
  EXPECT_FALSE(w.audio->paused());
  EXPECT_EQ(w.store.getInt("SoundEnabled"), 1);
  EXPECT_EQ(sound->SoundImage->color, sound->SoundOn.color);
  sound->ToggleSound();
  EXPECT_TRUE(w.audio->paused());
  EXPECT_EQ(w.store.getInt("SoundEnabled"), 0);
}

// Absent reads as 1 here, so a new player hears sound without the key having been written.
TEST_F(MenuStartTest, AbsentSoundKeyMeansSoundOn) {
  build();
  EXPECT_EQ(sound->soundEnabled(), 1);
  EXPECT_FALSE(w.audio->paused());
  EXPECT_EQ(sound->SoundImage->color, sound->SoundOn.color);
}

using NavigationTest = MenuControllerTest;

TEST_F(NavigationTest, CareerButtonEntersTheLevelListWhenTheClipEnds) {
  build();
  // The mode is a global that outlives the menu objects, so it is set to 0 first; the 2 found at
  // the end must then have been written by this button's path.
  VelstraPkg::MyGlobalValues::lvlmode = 0;
  ui->Initialize(2);
  // Only the pending code is set at this point. The panels change when the clip's end event
  // reaches the relay, which runs the step for code 1.
  EXPECT_EQ(ui->AfterAnimation, 1);
  EXPECT_TRUE(w.store.hasKey("LevelsUnlocked_s"));
  w.frames(20);  // the 0.2 s clip and its end event
  EXPECT_TRUE(shown(ui->LevelSelectionPanel));
  EXPECT_FALSE(shown(ui->ModeSelectionPanel));
  EXPECT_FALSE(shown(ui->MainMenuPanel));
  EXPECT_FALSE(shown(ui->BusesHolder));
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 2);
}

TEST_F(NavigationTest, LongRouteWritesLevelZeroBeforeTheClip) {
  w.store.setInt("PD_CurrentLevel", 5);
  build();
  ui->Initialize(0);
  // No frame has run since the button, so level 0 is stored by the press itself, while opening the
  // next screen still waits as code 2.
  EXPECT_EQ(w.store.getInt("PD_CurrentLevel"), 0);
  EXPECT_EQ(ui->AfterAnimation, 2);
}

TEST_F(NavigationTest, UnknownModeIndicesDoNothing) {
  build();
  for (int index : {3, 4, 8, -1}) {
    // Reset for each index, so a value left by one pass cannot hide a change made by the next.
    ui->AfterAnimation = 0;
    ui->Initialize(index);
    EXPECT_EQ(ui->AfterAnimation, 0) << index;
    EXPECT_TRUE(shown(ui->MainMenuPanel)) << index;
    EXPECT_TRUE(shown(ui->ModeSelectionPanel)) << index;
  }
}

// No frames run between the calls and the checks, so settings, the way back and the mode panel
// must all switch within the call.
TEST_F(NavigationTest, ScreenButtonsOpenTheirScreensAtOnce) {
  build();
  ui->Initialize(7);
  EXPECT_TRUE(shown(ui->SettingUIPanel));
  EXPECT_FALSE(shown(ui->MainMenuPanel));
  ui->InitializeBack("Setting");
  EXPECT_TRUE(shown(ui->MainMenuPanel));
  EXPECT_FALSE(shown(ui->SettingUIPanel));
  ui->Initialize(5);
  EXPECT_TRUE(shown(ui->ModeSelectionPanel));
  EXPECT_FALSE(shown(ui->BusesHolder));
  // ModeOpen has no end event in the fixture, so showing the mode panel leaves no step waiting.
  EXPECT_EQ(ui->ModeSelectionPanel.get()->getComponent<platform::ClipAnimation>()->currentClip(),
            "ModeOpen");
}

TEST_F(NavigationTest, AfterAnimationCodesTable) {
  build();
  struct Case {
    int code;
    const char* shownPanel;  // a panel the step shows, or nullptr for none
  };
  for (Case c : {Case{5, "ModeSelectionPanel"}, Case{7, "SettingUIPanel"}, Case{6, "BusesHolder"},
                 Case{1, "LevelSelectionPanel"}}) {
    // All four candidates are hidden before each row; otherwise a panel shown by an earlier code
    // would satisfy a later one.
    for (auto* p : {ui->ModeSelectionPanel.get(), ui->SettingUIPanel.get(), ui->BusesHolder.get(),
                    ui->LevelSelectionPanel.get()}) {
      p->setActive(false);
    }
    ui->AfterAnimation = c.code;
    // Called directly, with no clip, so the table tests only how a code maps to a panel.
    ui->runAfterAnimation();
    EXPECT_TRUE(w.scene().findAny(c.shownPanel)->activeSelf()) << c.code;
  }
}

TEST_F(NavigationTest, FreeChallengeBackPlaysTheCloseClipThenReturnsToModes) {
  build();
  // Hidden first, because the panel starts active and its return would otherwise prove nothing.
  ui->ModeSelectionPanel.get()->setActive(false);
  ui->InitializeBack("FreeChallenge");
  EXPECT_EQ(ui->BackFrom, "FreeChallenge");
  // Enough frames for the close clip to reach its BackCallMethod event, which performs the step
  // remembered in BackFrom.
  w.frames(20);
  EXPECT_FALSE(shown(ui->EnvironmentSelectionPanel));
  EXPECT_TRUE(shown(ui->ModeSelectionPanel));
}

TEST_F(NavigationTest, BackFromTheLevelListRestoresTheMainMenu) {
  w.store.setInt("CameFromScene", 3);
  build();
  // The main menu, top panel and buses come back inside this call, without waiting for a clip.
  ui->InitializeBack("LevelSelection");
  EXPECT_TRUE(shown(ui->MainMenuPanel));
  EXPECT_FALSE(shown(ui->LevelSelectionPanel));
  EXPECT_TRUE(shown(ui->TopPanel));
  EXPECT_TRUE(shown(ui->BusesHolder));
  // Stands in for the clip's end event and runs the second half of the back step by hand.
  ui->runBackFrom();
  EXPECT_TRUE(shown(ui->ModeSelectionPanel));
}

TEST_F(NavigationTest, UnknownBackNameChangesNothing) {
  build();
  ui->InitializeBack("Nowhere");
  ui->runBackFrom();
  EXPECT_TRUE(shown(ui->MainMenuPanel));
  // The name is remembered even when it is unknown; it simply matches no step when runBackFrom
  // looks at it.
  EXPECT_EQ(ui->BackFrom, "Nowhere");
}

// The bar shows progress / 0.9 limited to 0..1: 0.45 gives 0.5, and 1 would give about 1.11 but
// stops at 1. The start-up screen differs, as its bar shows the raw progress.
TEST(LoadingBar, ProgressMapsToAFullBarAtNinetyPercent) {
  struct Case {
    float progress, bar;
  };
  for (Case c : {Case{0, 0}, Case{0.45f, 0.5f}, Case{0.9f, 1}, Case{1, 1}, Case{-1, 0}}) {
    EXPECT_NEAR(UI_Manager::loadingBarValue(c.progress), c.bar, 1e-6) << c.progress;
  }
}

using LaunchTest = MenuControllerTest;

TEST_F(LaunchTest, FreeModeButtonLoadsTheGameplaySceneWithTheBar) {
  build();
  // Starts at 2 so that the 0 below must come from the button.
  VelstraPkg::MyGlobalValues::lvlmode = 2;
  ui->FreeModeClick();
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 0);
  EXPECT_TRUE(shown(ui->LoadingPanel));
  EXPECT_FALSE(shown(ui->BusesHolder));
  // The load exists as soon as the click returns; it then needs frames to finish, and the limit of
  // 30 keeps a stuck load from hanging the test.
  ASSERT_TRUE(ui->currentLoad());
  for (int i = 0; i < 30 && w.sceneName() == "UI"; ++i) w.frame();
  EXPECT_EQ(w.sceneName(), "GamePlay");
}

// Unlike the free mode button, this path must not reset the mode: the 1 set before the call is
// still there after the scene has changed.
TEST_F(LaunchTest, FreeRunKeepsTheLevelMode) {
  build();
  VelstraPkg::MyGlobalValues::lvlmode = 1;
  ui->LoadFreeRun(3);
  EXPECT_TRUE(shown(ui->LoadingPanel));
  for (int i = 0; i < 30 && w.sceneName() == "UI"; ++i) w.frame();
  EXPECT_EQ(w.sceneName(), "GamePlay");
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 1);
}

using LinksTest = MenuControllerTest;

TEST_F(LinksTest, RateOpensTheOwnPageOnlyWithNetwork) {
  build();
  // The list of opened pages and the reachability query are shared by the whole process, so the
  // test begins and ends with both cleared.
  store_pages::clearOpened();
  menu_links::setReachabilityQuery([] { return false; });
  ui->RateUs();
  EXPECT_TRUE(store_pages::opened().empty());
  menu_links::setReachabilityQuery([] { return true; });
  ui->RateUs();
  ui->More();
  ui->CrossPromotion3();
  // Restored before the fatal check below, so an early exit cannot leave the fake answer in place
  // for later tests.
  menu_links::setReachabilityQuery(nullptr);
  ASSERT_EQ(store_pages::opened().size(), 3u);
  // The own page is storePage followed by packageId, which is why the fixture's storePage ends in
  // "id=".
  EXPECT_EQ(store_pages::opened()[0], "https://store.example/app?id=games.citybus");
  EXPECT_EQ(store_pages::opened()[1], "https://store.example/dev");
  // The button number counts from one: CrossPromotion3 opens the third entry of otherGames.
  EXPECT_EQ(store_pages::opened()[2], "https://a.example/3");
  store_pages::clearOpened();
}

using QuitTest = MenuControllerTest;

TEST_F(QuitTest, ExitButtonShowsTheConfirmationAndYesQuits) {
  build();
  ui->ExitPanelShow();
  EXPECT_TRUE(shown(ui->exitPanel));
  // Showing the panel must not quit yet. Only Yes sets the engine's request flag, which the test
  // reads while the process carries on.
  EXPECT_FALSE(w.engine.quitRequested());
  ui->ApplicationQuit_Yes();
  EXPECT_TRUE(w.engine.quitRequested());
}

}  // namespace
}  // namespace menu_test
