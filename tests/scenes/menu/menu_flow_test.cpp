// The start-up scene into the menu, and the menu's screens driven by presses: showroom and
// coins, mode and level selection with locks, routes, free drive, garage, settings stored and
// read back after a restart, the quit confirmation.
#include "game/menu/bus_upgradation_ui_controller.h"
#include "game/menu/route_manager.h"
#include "game/menu/setting_controller.h"
#include "menu_scene_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace menu_scene_test {
namespace {

// Drives the start-up and menu scenes through the fixture's engine and checks the result in three
// places: widget state, the preferences store and the global game state. A test seeds the store
// first and then calls openMenu(), so the menu starts from those values. Presses then move between
// panels, with frames run in between for clips and delayed work to finish. Choices that start a
// drive end by waiting for the target scene, which is a stub registered under the real name.
constexpr int kClipFrames = 30;  // a little more than the longest panel clip

TEST_F(MenuSceneTest, StartupWritesTheDefaultsAtOnceThenLoadsTheMenuWithTheBar) {
  // The scope was built on the current store, so it is dropped before that store is replaced. The
  // new store is empty, which also discards the defaults SetUp wrote; the values checked below
  // must therefore come from the start-up scene.
  scope = nullptr;  // a first start: nothing stored yet
  store = std::make_unique<platform::Preferences>();
  scope = std::make_unique<platform::Preferences::Scope>(*store);
  engine->scenes().load(0);
  frame();
  ASSERT_EQ(sceneName(), "Startup");
  frame();
  EXPECT_TRUE(shown("TitleCard"));
  EXPECT_TRUE(shown("LoadingScreen"));
  EXPECT_EQ(store->getInt("GameStarted"), 1);
  EXPECT_EQ(store->getInt("Coins"), 500);
  EXPECT_EQ(store->getString("Vehicle0"), "Unlocked");
  std::vector<std::string> texts;
  // Samples the loading text once per frame until the scene changes, for at most 60 frames. The
  // text is read before the frame runs, so the last sample is from the final frame on which the
  // start-up scene was still active.
  for (int i = 0; i < 60 && sceneName() == "Startup"; ++i) {
    if (auto* t = component<platform::Text>("LoadingText")) texts.push_back(t->text);
    frame();
  }
  EXPECT_EQ(sceneName(), "UI");
  ASSERT_GE(texts.size(), 2u);
  EXPECT_NE(texts.back(), "0 %");  // the percentage moved with the menu's load
  EXPECT_EQ(component<platform::Text>("VersionText"), nullptr);  // the start-up scene is gone
  frames(2);
  EXPECT_TRUE(shown("MainMenuPanel"));
}

TEST_F(MenuSceneTest, FirstMenuShowsTheShowroomAndTheHints) {
  store->setString("Vehicle0", "Unlocked");
  store->setInt("Coins", 500);
  openMenu();
  EXPECT_TRUE(shown("MainMenuPanel"));
  EXPECT_TRUE(shown("CityBus"));
  EXPECT_FALSE(shown("LowFloorBus"));
  EXPECT_TRUE(shown("HintPlay"));
  EXPECT_EQ(component<platform::Text>("MM_Coins")->text, "500");
  // The first bus is selected, so there is none to step back to.
  EXPECT_FALSE(shown("G_Previous"));
  EXPECT_EQ(store->getInt("routeUnlocked"), 15);
}

TEST_F(MenuSceneTest, BuyingTheSecondBusInTheShowroom) {
  store->setString("Vehicle0", "Unlocked");
  // One coin below the price of 3000, to test the refusal at its edge.
  store->setInt("Coins", 2999);
  openMenu();
  ASSERT_TRUE(press("G_Next"));
  EXPECT_EQ(store->getInt("SelectedVehicle"), 1);
  EXPECT_TRUE(shown("LowFloorBus"));
  EXPECT_FALSE(shown("CityBus"));
  EXPECT_EQ(component<platform::Text>("G_CarPriceText")->text, "3000");
  EXPECT_FALSE(component<platform::Button>("PlayButton")->interactable);
  // The press itself succeeds even though the purchase is refused, so the refusal has to be read
  // from the store. The next line passes "Locked" as the default because the key may not have been
  // written.
  ASSERT_TRUE(press("G_UnlockBtn"));
  EXPECT_EQ(store->getString("Vehicle1", "Locked"), "Locked");  // one coin short
  // Coins are changed in the store while the menu is open, and the next purchase uses the new
  // balance: 3200 - 3000 leaves 200.
  store->setInt("Coins", 3200);
  ASSERT_TRUE(press("G_UnlockBtn"));
  EXPECT_EQ(store->getString("Vehicle1"), "Unlocked");
  EXPECT_EQ(store->getInt("Coins"), 200);
  EXPECT_EQ(component<platform::Text>("MM_Coins")->text, "200");
  EXPECT_TRUE(component<platform::Button>("PlayButton")->interactable);
}

TEST_F(MenuSceneTest, PlayThenCareerOpensTheLevelListWithItsLocks) {
  // Two unlocked levels mean that levels 1 and 2 are open and level 3 is the first with a lock.
  store->setInt("LevelsUnlocked_s", 2);
  openMenu();
  ASSERT_TRUE(press("PlayButton"));
  // Half a second at 60 frames per second, so the panel change has finished before the checks on
  // which panel is active.
  frames(kClipFrames);
  EXPECT_TRUE(shown("ModeSelectionPanel"));
  EXPECT_FALSE(shown("MainMenuPanel"));
  EXPECT_FALSE(shown("CityBus"));
  ASSERT_TRUE(press("CareerMode"));
  frames(kClipFrames);
  EXPECT_TRUE(shown("LevelSelectionPanel"));
  EXPECT_FALSE(shown("ModeSelectionPanel"));
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 2);
  EXPECT_FALSE(shown("LevelLock2"));
  EXPECT_TRUE(shown("LevelLock3"));
  // A finger on a locked level lands on its lock.
  store->setInt("PD_CurrentLevel", 1);
  tapAt("Level3");
  EXPECT_EQ(store->getInt("PD_CurrentLevel"), 1);
  tapAt("Level2");
  EXPECT_EQ(store->getInt("PD_CurrentLevel"), 2);
  // The chosen level's icon turns red, the others stay blue.
  auto icon = [this](const char* level) {
    // The icon is found by position, as the level's second child, so reordering the children of a
    // level entry breaks this lookup.
    return object(level)->transform().children()[1]->gameObject().getComponent<platform::Image>();
  };
  EXPECT_EQ(icon("Level2")->color, platform::Color(1, 0, 0, 1));
  EXPECT_EQ(icon("Level1")->color, platform::Color::rgba8(61, 133, 209));
  ASSERT_TRUE(press("LevelPlay"));
  EXPECT_TRUE(shown("LoadingPanel"));
  // Loading is spread over several frames; runUntilScene allows up to 120 of them, two simulated
  // seconds, before it reports failure.
  EXPECT_TRUE(runUntilScene("GamePlay"));
}

TEST_F(MenuSceneTest, BackFromModesReturnsToTheShowroom) {
  openMenu();
  ASSERT_TRUE(press("PlayButton"));
  frames(kClipFrames);
  ASSERT_TRUE(press("ModeBack"));
  frames(kClipFrames);
  EXPECT_FALSE(shown("ModeSelectionPanel"));
  EXPECT_TRUE(shown("MainMenuPanel"));
  // The bus on the stage was hidden when the mode screen opened, so going back has to restore it
  // along with the panel.
  EXPECT_TRUE(shown("CityBus"));
}

TEST_F(MenuSceneTest, LockedModesTakeCoinsOrShowTheNoCoinsDialog) {
  // A stored 0 keeps the long route locked and a 1 opens free drive, so the two lock checks below
  // cover both states.
  store->setInt("HighWayMode", 0);
  store->setInt("FreeMode", 1);
  store->setInt("Coins", 30500);
  openMenu();
  ASSERT_TRUE(press("PlayButton"));
  frames(kClipFrames);
  EXPECT_TRUE(shown("LongRouteLock"));
  EXPECT_FALSE(shown("FreeModeLock"));
  tapAt("LongRouteMode");  // the lock takes the touch
  EXPECT_TRUE(shown("ModeSelectionPanel"));
  ASSERT_TRUE(press("BuyLongRoute"));
  EXPECT_TRUE(shown("NoCoinsPanel"));
  ASSERT_TRUE(press("NoCoinsOk"));
  EXPECT_FALSE(shown("NoCoinsPanel"));
  store->setInt("Coins", 40000);
  ASSERT_TRUE(press("BuyLongRoute"));
  EXPECT_EQ(store->getInt("HighWayMode"), 1);
  // The balance falls from 40000 to 9500, which makes the price 30500. That equals the balance
  // refused earlier in this test, so this purchase needs more coins than its price.
  EXPECT_EQ(store->getInt("Coins"), 9500);
  EXPECT_FALSE(shown("LongRouteLock"));
}

TEST_F(MenuSceneTest, FreeDriveChoicesLoadTheGameplayScene) {
  openMenu();
  ASSERT_TRUE(press("PlayButton"));
  frames(kClipFrames);
  ASSERT_TRUE(press("FreeDriveMode"));
  frames(kClipFrames);
  EXPECT_TRUE(shown("EnvirnomentSelectionPanel"));
  EXPECT_FALSE(shown("ModeSelectionPanel"));
  EXPECT_TRUE(shown("NightLock"));  // first-run state: night is bought with coins
  // Going back and entering again checks that the panel can be reopened after its closing clip.
  ASSERT_TRUE(press("EnvBack"));
  frames(kClipFrames);
  EXPECT_FALSE(shown("EnvirnomentSelectionPanel"));
  EXPECT_TRUE(shown("ModeSelectionPanel"));
  ASSERT_TRUE(press("FreeDriveMode"));
  frames(kClipFrames);
  // Set to the value career mode uses, so that the 0 expected below can only come from the day
  // drive press.
  VelstraPkg::MyGlobalValues::lvlmode = 2;
  ASSERT_TRUE(press("DayDrive"));
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 0);
  EXPECT_TRUE(shown("LoadingPanel"));
  EXPECT_TRUE(runUntilScene("GamePlay"));
}

TEST_F(MenuSceneTest, RouteScreenStartsAnOpenRoute) {
  openMenu();
  ASSERT_TRUE(press("PlayButton"));
  frames(kClipFrames);
  ASSERT_TRUE(press("RoutesMode"));
  frames(2);
  EXPECT_TRUE(shown("RoutePanel"));
  EXPECT_EQ(store->getInt("RouteData"), 1);
  EXPECT_EQ(RouteHandler::instance().RoutesUnlocked, 15);  // the menu opened them all
  EXPECT_FALSE(shown("RouteLock15"));
  EXPECT_FALSE(component<platform::Button>("CareerEntry")->interactable);
  ASSERT_TRUE(press("Route4"));
  // Routes are stored counting from 1, so Route4 is stored as 4, unlike the parking bays, whose
  // CurrentLevel counts from 0.
  EXPECT_EQ(store->getInt("PD_CurrentLevel"), 4);
  // Choosing a route moves the tutorial step to 6, after which the route pointer is no longer
  // shown.
  EXPECT_EQ(store->getInt("ParkingTut"), 6);
  EXPECT_TRUE(runUntilScene("off"));
}

TEST_F(MenuSceneTest, ParkingGridOpensOnlyUnlockedBays) {
  // With three bays unlocked, bay 3 is the last open one and bay 4 the first with a lock.
  store->setInt("levelUnlocked", 3);
  openMenu();
  ASSERT_TRUE(press("PlayButton"));
  frames(kClipFrames);
  ASSERT_TRUE(press("ParkingMode"));
  frames(2);
  EXPECT_TRUE(shown("ParkingPanel"));
  EXPECT_FALSE(shown("ParkingLock3"));
  EXPECT_TRUE(shown("ParkingLock4"));
  tapAt("Parking5");
  EXPECT_EQ(sceneName(), "UI");
  ASSERT_TRUE(press("Parking3"));
  // CurrentLevel counts from 0, so bay 3 becomes 2.
  EXPECT_EQ(LevelHandler::instance().CurrentLevel, 2);
  EXPECT_TRUE(runUntilScene("Vovariz Udav Odiz"));
}

TEST_F(MenuSceneTest, GarageUpgradesTheSelectedBusUpToFive) {
  // The digit ending the key is the vehicle's index, here the first bus, the same numbering as in
  // "Vehicle0".
  store->setInt("TorqueLevel0", 3);
  openMenu();
  ASSERT_TRUE(press("GarageButton"));
  frames(2);
  EXPECT_TRUE(shown("GeragePanel"));
  EXPECT_FALSE(shown("MainMenuPanel"));
  EXPECT_TRUE(shown("CityBus"));
  // Counts the lit segments of the upgrade bar. Each segment's first child is its lit part, so a
  // segment counts when that child is active. The torque level is shown in EngineSpeedLevelImages.
  auto lit = [&] {
    int n = 0;
    for (auto& seg : BusUpgradationUIController::Instance->EngineSpeedLevelImages) {
      if (seg.get()->transform().children().front()->gameObject().activeSelf()) ++n;
    }
    return n;
  };
  EXPECT_EQ(lit(), 3);
  ASSERT_TRUE(press("UpgradeTorque"));
  EXPECT_EQ(store->getInt("TorqueLevel0"), 4);
  // From level 4, the first of these two presses reaches 5 and the second leaves it there: the
  // button still accepts the press at the limit, but the stored level stops.
  ASSERT_TRUE(press("UpgradeTorque"));
  ASSERT_TRUE(press("UpgradeTorque"));
  EXPECT_EQ(store->getInt("TorqueLevel0"), 5);
  EXPECT_EQ(lit(), 5);
  ASSERT_TRUE(press("GarageBack"));
  EXPECT_TRUE(shown("MainMenuPanel"));
  EXPECT_FALSE(shown("GeragePanel"));
}

TEST_F(MenuSceneTest, CatalogueShowsAModelOnItsOwnStage) {
  openMenu();
  ASSERT_TRUE(press("GarageButton"));
  ASSERT_TRUE(press("CatalogueButton"));
  EXPECT_TRUE(shown("CataloguePanel"));
  EXPECT_FALSE(shown("BusesHolder"));
  // 40 frames are about 0.67 s, enough to pass the half-second delay.
  frames(40);  // the model comes after half a second
  EXPECT_TRUE(shown("CatalogueStand"));
  auto* stand = object("CatalogueStand");
  EXPECT_EQ(stand->transform().children().size(), 3u);  // disc, rim and the model
  ASSERT_TRUE(press("CatalogueBack"));
  EXPECT_TRUE(shown("GeragePanel"));
  EXPECT_TRUE(shown("BusesHolder"));
}

TEST_F(MenuSceneTest, SettingsAreStoredAndReadBackAfterARestart) {
  // The volumes start in the middle so that a bar can be moved either way without meeting an end;
  // steering starts at 1.0 and is only lowered. All are stored before the menu opens.
  store->setFloat("MusicVol", 0.5f);
  store->setFloat("ButtonVol", 0.5f);
  store->setFloat("AmbientVol", 0.5f);
  store->setFloat("EngineVol", 0.5f);
  store->setFloat("BusFxVol", 0.5f);
  store->setFloat("Steer", 1.0f);
  store->setInt("Traffic", 1);
  openMenu();
  ASSERT_TRUE(press("SettingsButton"));
  frames(2);
  ASSERT_TRUE(shown("SettingUIPanel"));
  // Each button is held for a quarter of a second.
  auto hold = [this](const std::string& name) {
    // A failed ASSERT inside this lambda records the failure but returns from the lambda alone, so
    // the loop that calls it goes on to the next button.
    ASSERT_TRUE(ui->hold(name)) << name;
    frames(15);
    ASSERT_TRUE(ui->release(name)) << name;
    frame();
  };
  struct Hold {
    const char* button;
    const char* key;
    float below, above;  // the stored value lands between
  };
  // A hold of 15 frames moves a value by about 0.25: 0.5 becomes roughly 0.75 or 0.25, and
  // steering falls from 1.0 to roughly 0.75. The bounds leave 0.05 on either side.
  const Hold holds[] = {
      {"musicUp", "MusicVol", 0.7f, 0.8f},     {"envirDown", "AmbientVol", 0.2f, 0.3f},
      {"engineUp", "EngineVol", 0.7f, 0.8f},   {"busFxDown", "BusFxVol", 0.2f, 0.3f},
      {"buttonFxUp", "ButtonVol", 0.7f, 0.8f}, {"SteeringSenDown", "Steer", 0.7f, 0.8f},
  };
  for (const Hold& h : holds) {
    hold(h.button);
    // The default of -1 lies below each lower bound, so a key that was never written fails the
    // check.
    float v = store->getFloat(h.key, -1);
    EXPECT_GT(v, h.below) << h.button;
    EXPECT_LT(v, h.above) << h.button;
  }
  ASSERT_TRUE(press("TrafficPlus"));
  EXPECT_EQ(store->getInt("Traffic"), 2);
  ASSERT_TRUE(press("ControlTilt"));
  EXPECT_EQ(store->getInt("Sett"), 2);
  // The minimap is on until switched off.
  ASSERT_TRUE(component<platform::Toggle>("MinimapToggle")->isOn());
  ASSERT_TRUE(press("MinimapToggle"));
  // Reading with a default of 1 means that a 0 can only be a value really stored by the toggle.
  EXPECT_EQ(store->getInt("Minimap", 1), 0);
  ASSERT_TRUE(press("SettingsBack"));
  EXPECT_FALSE(shown("SettingUIPanel"));

  // The game starts again: the screen shows what was stored.
  startEngine();
  openMenu();
  ASSERT_TRUE(press("SettingsButton"));
  frames(2);
  // The bars are compared with the stored numbers, not with constants, because the holds above fix
  // each value only to within a range.
  auto fill = [this](const char* name) { return component<platform::Image>(name)->fillAmount; };
  for (const auto& [bar, key] :
       std::vector<std::pair<const char*, const char*>>{{"musicUpBar", "MusicVol"},
                                                        {"envirUpBar", "AmbientVol"},
                                                        {"engineUpBar", "EngineVol"},
                                                        {"busFxUpBar", "BusFxVol"},
                                                        {"buttonFxUpBar", "ButtonVol"},
                                                        {"SteerBar", "Steer"}}) {
    EXPECT_FLOAT_EQ(fill(bar), store->getFloat(key)) << bar;
  }
  EXPECT_FLOAT_EQ(fill("TrafficBar"), 2.0f / 3.0f);  // density 2 of 3
  EXPECT_FALSE(component<platform::Toggle>("MinimapToggle")->isOn());
  // The first child of a control button marks it as the chosen one: active on tilt, which was
  // pressed before the restart, and inactive on the wheel.
  auto* tilt = object("ControlTilt");
  EXPECT_TRUE(tilt->transform().children().front()->gameObject().activeSelf());
  EXPECT_FALSE(object("ControlWheel")->transform().children().front()->gameObject().activeSelf());
}

TEST_F(MenuSceneTest, QuitAsksFirstAndGuardsTheQuitButton) {
  openMenu();
  ASSERT_TRUE(press("ExitButton"));
  EXPECT_TRUE(shown("exitPanel"));
  // press() returns false here because the button is not yet interactable, while ExitNo works at
  // once.
  EXPECT_FALSE(press("ExitYes"));  // not clickable for a moment
  ASSERT_TRUE(press("ExitNo"));
  EXPECT_FALSE(shown("exitPanel"));
  EXPECT_FALSE(engine->quitRequested());
  // The dialog is opened afresh, so the wait that follows is measured from this second opening.
  ASSERT_TRUE(press("ExitButton"));
  frames(140);  // 2.3 s
  ASSERT_TRUE(press("ExitYes"));
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(MenuSceneTest, ReturnFromACareerLevelOpensTheLevelList) {
  // Stored before the menu opens, because it decides which panel the menu starts on.
  store->setInt("CameFromScene", 3);
  openMenu();
  EXPECT_TRUE(shown("LevelSelectionPanel"));
  EXPECT_FALSE(shown("TopPanel"));
  EXPECT_FALSE(shown("MainMenuPanel"));
}

TEST_F(MenuSceneTest, LinksAndNameAndSound) {
  openMenu();
  ASSERT_TRUE(press("MoreButton"));
  ASSERT_TRUE(press("OtherGame2"));
  ASSERT_TRUE(press("PrivacyButton"));
  // The opened pages are recorded in order: MoreButton, OtherGame2, PrivacyButton. Index 1 is
  // therefore the OtherGame2 press, and its link is otherGames[1] because that list counts from 0.
  ASSERT_EQ(store_pages::opened().size(), 3u);
  EXPECT_EQ(store_pages::opened()[1], UI_Manager::Instance->links.otherGames[1]);
  ASSERT_TRUE(press("SoundButton"));
  EXPECT_TRUE(audio->paused());
  EXPECT_EQ(store->getInt("SoundEnabled"), 0);
  ASSERT_TRUE(press("PlayerNameInput"));
  ui->focusedField()->appendText("Ayla");
  // Typing alone does not finish the edit. Losing focus does, and after the next frame the name is
  // stored and the label has replaced the input field.
  ui->setFocus(nullptr);  // the edit ends
  frame();
  EXPECT_EQ(store->getString("PlayerName"), "Ayla");
  EXPECT_TRUE(shown("PlayerNameLabel"));
  EXPECT_FALSE(shown("PlayerNameInput"));
}

}  // namespace
}  // namespace menu_scene_test
