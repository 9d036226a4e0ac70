// The menu's advert pieces in the built menu with the run's services object: the
// cross-promotion icon, the back key's quit confirmation, and the advert test panel showing a
// rewarded advert of each network and telling which one paid.

#include "game/services/ads_managers.h"
#include "game/services/inhouse_manager.h"
#include "game/services/my_pkg_manager.h"
#include "menu_scene_fixture.h"
#include "platform/ui/text.h"
#include "scenes/services_object.h"

namespace menu_scene_test {
namespace {

// Runs the menu with adverts and cross-promotion beside it. SetUp has the base fixture start the
// engine, then builds the services object, and only then opens the menu, so the services exist
// when the menu starts. The tests press widgets, let simulated time pass with run(), and read back
// what is shown, which store page was opened and which network's reward was reported.
class MenuAdverts : public MenuSceneTest {
 protected:
  void SetUp() override {
    MenuSceneTest::SetUp();
    scenes::buildServicesObject(*engine, scenes::ServicesOptions{});
    openMenu();
  }
  // Adding 0.5 before the cast rounds to the nearest whole frame: 3.05 s gives 183 frames at 60
  // per second, 7.5 s gives 450.
  void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }
  std::string textOf(const std::string& name) {
    auto* t = component<platform::Text>(name);
    return t ? t->text : "<none>";
  }
};

TEST_F(MenuAdverts, TheCrossPromotionIconTurnsEveryThreeSecondsAndOpensTheGameOnShow) {
  auto* icon = component<InhouseManager>("InhouseAd");
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(shown("InhouseIconTX")) << "the third game first";
  EXPECT_FALSE(shown("InhouseIconCT"));
  // The extra 0.05 s is three frames, so this check and the later ones, each 3.0 s on, keep clear
  // of the instant of a turn.
  run(3.05);
  EXPECT_TRUE(shown("InhouseIconTX"));
  run(3.0);
  EXPECT_TRUE(shown("InhouseIconTH"));
  run(3.0);
  EXPECT_TRUE(shown("InhouseIconCT")) << "from the fourth back to the first";
  store_pages::clearOpened();
  ASSERT_TRUE(press("InhouseIconCT"));
  ASSERT_EQ(store_pages::opened().size(), 1u);
  EXPECT_EQ(store_pages::opened()[0], UI_Manager::Instance->links.otherGames[0]);
}

TEST_F(MenuAdverts, TheBackKeyAsksBeforeQuitting) {
  ASSERT_NE(AdsManagers::Instance, nullptr);
  EXPECT_FALSE(shown("exitPanel"));
  input->scriptKeyDown("Escape");
  frame();
  input->scriptKeyUp("Escape");
  frame();
  EXPECT_TRUE(shown("exitPanel"));
  ASSERT_TRUE(press("ExitNo"));
  run(1);
  EXPECT_FALSE(shown("exitPanel"));
  EXPECT_FALSE(engine->quitRequested());
}

TEST_F(MenuAdverts, TheTestPanelShowsEachNetworksRewardedAdvertAndSaysWhichPaid) {
  run(2);  // both networks' first loads
  ASSERT_TRUE(press("SettingsButton"));
  run(1);
  ASSERT_TRUE(press("AdTestOpen"));
  EXPECT_TRUE(shown("AdTestPanel"));
  EXPECT_EQ(textOf("AdTestStatus"), "No reward yet");
  ASSERT_TRUE(press("AdTestSecondaryRewarded"));
  // The advert is looked up in the persistent scene because shown() searches just the active one.
  EXPECT_NE(engine->persistentScene().find("AdRewarded"), nullptr) << "on screen, over the menu";
  run(7.5);
  EXPECT_EQ(textOf("AdTestStatus"), "Reward from the secondary network");
  ASSERT_TRUE(press("AdTestPrimaryRewarded"));
  run(7.5);
  EXPECT_EQ(textOf("AdTestStatus"), "Reward from the primary network");
  EXPECT_EQ(MyPkgManager::Instance->rewardedShown, 2);
}

}  // namespace
}  // namespace menu_scene_test
