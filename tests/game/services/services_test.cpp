// The advert orchestrator over the two local networks: first-frame preparation, the device
// list, the hide flags against late loads, the choice between networks, reachability, the one
// instance per run, rewards paid only for adverts watched to the end, and the rating prompt.

#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "game/services/device_manager.h"

namespace {

using ads_test::AdsOptions;
using ads_test::AdsWorld;

TEST(MyPkgManager, FirstFramePreparesEveryFormatOnBothNetworks) {
  AdsWorld w;
  EXPECT_EQ(w.ads->primaryAds.get(), w.primary);
  EXPECT_EQ(w.ads->secondaryAds.get(), w.secondary);
  EXPECT_FALSE(w.ads->CheckIfPrimaryRewardedReady()) << "nothing is ready before the loads end";
  w.settle();
  EXPECT_TRUE(w.ads->CheckIfPrimaryInterstitialReady());
  EXPECT_TRUE(w.ads->CheckIfPrimaryRewardedReady());
  EXPECT_TRUE(w.ads->CheckIfSecondaryInterstitialReady());
  EXPECT_TRUE(w.ads->CheckIfSecondaryRewardedReady());
  // The banner is requested at the top and kept hidden until a scene asks for it.
  ASSERT_NE(w.primary->bannerView, 0u);
  EXPECT_EQ(w.first->positionOf(w.primary->bannerView), platform::AdPosition::Top);
  EXPECT_TRUE(w.ads->isPrimaryBannerHide);
  EXPECT_FALSE(w.bannerOnScreen());
  EXPECT_EQ(w.first->shown(platform::AdFormat::Banner), 0);
}

TEST(MyPkgManager, DeviceListSwitchesEveryAdvertOff) {
  struct Case {
    const char* model;
    bool blocked;
  };
  for (const Case c : {Case{"SM-J100H", true}, Case{"Pixel 7", false}}) {
    SCOPED_TRACE(c.model);
    VelstraPkg::MyGlobalValues::isAdsBlock = false;
    platform::device::setModel(c.model);
    AdsWorld w(AdsOptions{.build = false});
    auto* devices =
        w.engine.persistentScene().createObject("Devices")->addComponent<DeviceManager>();
    devices->deviceList = {"GT-S5360", "SM-J100H"};
    w.engine.persistentScene().flushPending();
    w.build(1);
    w.run(9);  // past the loads and the rating prompt's wait
    EXPECT_EQ(VelstraPkg::MyGlobalValues::isAdsBlock, c.blocked);
    EXPECT_EQ(w.ads->CheckIfPrimaryInterstitialReady(), !c.blocked);
    EXPECT_EQ(w.ads->CheckIfPrimaryRewardedReady(), !c.blocked);
    EXPECT_EQ(w.ads->playReviewInfo.has_value(), !c.blocked) << "the prompt is prepared or not";
    w.ads->ShowPrimaryBanner();
    w.ads->RateUs();
    w.run(0.1);
    EXPECT_EQ(w.bannerOnScreen(), !c.blocked);
    EXPECT_EQ(store_pages::opened().size(), c.blocked ? 0u : 1u);
    if (c.blocked) {
      EXPECT_EQ(PrimaryAdController::Instance, nullptr) << "the first network is not even started";
      EXPECT_EQ(w.primary->bannerView, 0u);
      // The second network's kit is still started when its readiness is asked.
      const int attempts = w.second->initialiseAttempts();
      EXPECT_FALSE(w.secondary->IsRewardedReady());
      EXPECT_EQ(w.second->initialiseAttempts(), attempts + 1);
    }
  }
}

TEST(MyPkgManager, ABannerHiddenBeforeItLoadsStaysHiddenWhenItLoads) {
  AdsWorld w;
  w.run(0.3);  // subscribed, the first frame's banner still loading
  w.ads->ShowPrimaryBanner();
  w.ads->RequestPrimaryBanner("top", "banner");  // hides it, as every request does
  ASSERT_TRUE(w.first->isLoading(w.primary->bannerView));
  w.settle();
  EXPECT_FALSE(w.first->isLoading(w.primary->bannerView));
  EXPECT_FALSE(w.bannerOnScreen());
  w.ads->ShowPrimaryBanner();
  w.frame();
  EXPECT_TRUE(w.bannerOnScreen());
  EXPECT_EQ(w.first->shown(platform::AdFormat::Banner), 1);
}

TEST(MyPkgManager, ARectangleHiddenRightAfterShowingNeverAppears) {
  AdsWorld w;
  w.settle();
  w.ads->ShowPrimaryRect();
  const platform::AdHandle asked = w.primary->rectView;
  ASSERT_NE(asked, 0u);
  w.ads->HidePrimaryRect();
  EXPECT_FALSE(w.first->exists(asked)) << "the view is destroyed at once";
  w.settle();
  EXPECT_FALSE(w.rectOnScreen());
  EXPECT_EQ(w.first->shown(platform::AdFormat::MediumRectangle), 0);
  // Shown and left alone, it appears at the bottom left once loaded.
  w.ads->ShowPrimaryRect();
  w.settle();
  EXPECT_TRUE(w.rectOnScreen());
  EXPECT_EQ(w.first->positionOf(w.primary->rectView), platform::AdPosition::BottomLeft);
}

TEST(MyPkgManager, AfterAPrimaryRewardedShowingTheSecondNetworkServesUntilTheFirstReloads) {
  AdsWorld w;
  w.settle();
  w.ads->ShowRewardedPrimaryElseSecondary();
  w.frame();
  ASSERT_TRUE(w.first->fullScreenShowing());
  EXPECT_FALSE(w.ads->isPrimaryRewardedLoaded);
  ASSERT_TRUE(w.ui->press("AdClose"));  // closed early
  w.frame();
  ASSERT_FALSE(w.first->fullScreenShowing());

  w.ads->ShowRewardedPrimaryElseSecondary();  // the first is still loading its next one
  w.frame();
  EXPECT_FALSE(w.first->fullScreenShowing());
  EXPECT_TRUE(w.second->fullScreenShowing());
  ASSERT_TRUE(w.ui->press("AdClose"));
  w.settle();
  EXPECT_TRUE(w.ads->isPrimaryRewardedLoaded) << "the first reported its new load";
  w.ads->ShowRewardedPrimaryElseSecondary();
  w.frame();
  EXPECT_TRUE(w.first->fullScreenShowing());
  EXPECT_TRUE(w.rewards.empty()) << "every one was closed early";
}

TEST(MyPkgManager, WithoutReachabilityNothingShowsEvenWithItsFlagSet) {
  AdsWorld w;
  w.settle();
  platform::network::setOffline(true);
  ASSERT_TRUE(w.ads->isPrimaryRewardedLoaded);
  ASSERT_TRUE(w.ads->isPrimaryInterstitialLoaded);
  EXPECT_FALSE(w.ads->CheckIfPrimaryRewardedReady());
  EXPECT_FALSE(w.ads->CheckIfSecondaryRewardedReady());
  EXPECT_FALSE(w.ads->CheckIfSecondaryInterstitialReady());
  w.ads->ShowPrimaryBanner();
  w.ads->ShowPrimaryRect();
  w.ads->ShowInterstitialPrimaryElseSecondary();
  w.ads->ShowRewardedSecondaryElsePrimary();
  EXPECT_FALSE(w.ads->ShowRewardedFor({}));
  w.settle();
  EXPECT_FALSE(w.first->fullScreenShowing());
  EXPECT_FALSE(w.second->fullScreenShowing());
  EXPECT_FALSE(w.bannerOnScreen());
  EXPECT_FALSE(w.rectOnScreen());
  EXPECT_TRUE(w.first->shownCounts().empty());
}

TEST(MyPkgManager, OfflineFromTheStartLoadsNothingAndTheGameGoesOn) {
  AdsWorld w(AdsOptions{.offline = true});
  w.run(10);
  EXPECT_FALSE(w.ads->isPrimaryRewardedLoaded);
  EXPECT_FALSE(w.second->isInitialised());
  EXPECT_FALSE(w.ads->playReviewInfo.has_value());
  EXPECT_FALSE(w.ads->anyRewardedReady());
}

TEST(MyPkgManager, TheSecondManagerOfAReloadRemovesItselfAndTheFirstKeepsItsFlags) {
  AdsWorld w;
  w.settle();
  w.ads->HidePrimaryRect();
  w.load("B");
  auto* again = w.engine.activeScene().createObject("PkgManager")->addComponent<MyPkgManager>();
  w.frame();
  EXPECT_FALSE(again->enabled());
  EXPECT_EQ(MyPkgManager::Instance, w.ads);
  EXPECT_TRUE(w.ads->isPrimaryRectHide);
  EXPECT_TRUE(w.ads->isPrimaryRewardedLoaded);
  EXPECT_EQ(again->primaryAds.get(), nullptr) << "it prepared nothing";
  w.load("A");
  EXPECT_EQ(MyPkgManager::Instance, w.ads);
}

// A rewarded advert pays only when watched to the end, on either network; closing it early
// pays nothing and says so.
TEST(MyPkgManager, RewardsArePaidOnlyForAdvertsWatchedToTheEnd) {
  struct Case {
    bool secondaryFirst;
    double closeAfter_s;  // < 5: closed during the countdown
    bool earned;
    const char* network;
  };
  for (const Case c : {Case{false, 6.0, true, "primary"}, Case{false, 2.0, false, ""},
                       Case{true, 6.0, true, "secondary"}, Case{true, 4.5, false, ""}}) {
    SCOPED_TRACE(std::string(c.network) + " " + std::to_string(c.closeAfter_s));
    AdsWorld w;
    w.settle();
    int paid = 0, refused = 0;
    if (c.secondaryFirst) w.ads->isPrimaryRewardedLoaded = false;  // as right after a showing
    ASSERT_TRUE(w.ads->ShowRewardedFor({[&] { ++paid; }, [&] { ++refused; }}));
    EXPECT_TRUE(w.ads->rewardedShowing());
    EXPECT_FALSE(w.ads->ShowRewardedFor({[&] { ++paid; }, {}})) << "one at a time";
    w.run(c.closeAfter_s);
    if (w.ui->findWidget("AdClose")) w.ui->press("AdClose");
    w.frame();
    EXPECT_FALSE(w.ads->rewardedShowing());
    EXPECT_EQ(paid, c.earned ? 1 : 0);
    EXPECT_EQ(refused, c.earned ? 0 : 1);
    EXPECT_EQ(w.rewards,
              c.earned ? std::vector<std::string>{c.network} : std::vector<std::string>{});
    EXPECT_EQ(w.first->rewardsEarned() + w.second->rewardsEarned(), c.earned ? 1 : 0);
  }
}

TEST(MyPkgManager, AWatchedRewardedAdvertClosesByItselfAfterItsEndCard) {
  AdsWorld w;
  w.settle();
  int paid = 0;
  ASSERT_TRUE(w.ads->ShowRewardedFor({[&] { ++paid; }, {}}));
  w.run(4.9);
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(w.first->fullScreenShowing());
  w.run(2.5);  // the end of the countdown, then the end card
  EXPECT_FALSE(w.first->fullScreenShowing());
  EXPECT_EQ(paid, 1);
}

TEST(MyPkgManager, TheInterstitialCanBeClosedOnlyAfterThreeSeconds) {
  AdsWorld w;
  w.settle();
  w.ads->ShowInterstitialPrimaryElseSecondary();
  w.frame();
  ASSERT_TRUE(w.first->fullScreenShowing());
  EXPECT_FALSE(w.ads->isPrimaryInterstitialLoaded);
  EXPECT_FALSE(w.ui->press("AdClose")) << "the close button is not up yet";
  w.run(2.5);
  EXPECT_TRUE(w.first->fullScreenShowing());
  w.run(0.6);
  ASSERT_TRUE(w.ui->press("AdClose"));
  w.frame();
  EXPECT_FALSE(w.first->fullScreenShowing());
  EXPECT_EQ(w.first->shown(platform::AdFormat::Interstitial), 1);
  // The next one was requested at the show and has loaded meanwhile.
  EXPECT_TRUE(w.ads->isPrimaryInterstitialLoaded);
  w.ads->ShowInterstitialSecondaryElsePrimary();
  w.frame();
  EXPECT_TRUE(w.second->fullScreenShowing()) << "the second network first";
  EXPECT_FALSE(w.first->fullScreenShowing());
}

TEST(MyPkgManager, NoFillMeansNothingIsEverReady) {
  AdsWorld w(AdsOptions{.fill = 0});
  w.run(3);
  EXPECT_FALSE(w.ads->anyRewardedReady());
  EXPECT_FALSE(w.ads->CheckIfPrimaryInterstitialReady());
  w.ads->ShowPrimaryBanner();
  w.frame();
  EXPECT_FALSE(w.bannerOnScreen());
}

TEST(MyPkgManager, TheRatingPromptIsPreparedAfterEightSecondsAndUsedOnce) {
  AdsWorld w;
  w.run(2);
  w.ads->RateUs();
  EXPECT_TRUE(store_pages::opened().empty()) << "nothing prepared yet";
  w.engine.time().setTimeScale(0);  // a real-time wait: the pause does not hold it
  w.run(6.5);
  ASSERT_TRUE(w.ads->playReviewInfo.has_value());
  w.ads->RateUs();
  ASSERT_EQ(store_pages::opened().size(), 1u);
  EXPECT_EQ(store_pages::opened()[0], "https://store.example/citybus");
  EXPECT_TRUE(w.ads->playReviewInfo.has_value()) << "a new one is prepared at once";
  EXPECT_EQ(w.review->launched(), 1);
  // The store rations its prompt: the next route finished in this run opens nothing.
  w.ads->RateUs();
  EXPECT_EQ(store_pages::opened().size(), 1u);
}

}  // namespace
