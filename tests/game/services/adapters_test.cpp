// The network adapters: unit ids and their fall-backs, positions, the second network's test
// mode and results, and the old advert holder's test switch.

#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace {

using ads_test::AdsOptions;
using ads_test::AdsWorld;

// The ids start empty, so the first round shows the samples. Setting an id does not touch an
// advert already made; each check therefore requests or shows again before reading the unit id.
TEST(PrimaryAdController, EmptyIdsFallBackToTheSampleIdsAndAnAlternativeAlwaysWins) {
  AdsWorld w;
  w.settle();
  EXPECT_EQ(w.first->unitIdOf(w.primary->bannerView), "sample/banner");
  EXPECT_EQ(w.first->unitIdOf(w.primary->interstitialAd), "sample/interstitial");
  EXPECT_EQ(w.first->unitIdOf(w.primary->rewardedAd), "sample/rewarded");
  w.ads->ShowPrimaryRect();
  // The rectangle has no sample of its own and borrows the banner's.
  EXPECT_EQ(w.first->unitIdOf(w.primary->rectView), "sample/banner") << "the banner sample";

  w.primary->bannerId = "unit/banner";
  w.primary->bannerIdAlternative = "unit/banner-alt";
  w.primary->rectId = "unit/rect";
  w.ads->RequestPrimaryBanner("top", "banner");
  EXPECT_EQ(w.first->unitIdOf(w.primary->bannerView), "unit/banner-alt")
      << "\"CurrentLevel\" is never written, so it reads 0: even";
  w.ads->ShowPrimaryRect();
  EXPECT_EQ(w.first->unitIdOf(w.primary->rectView), "unit/rect");
  // Reads the latest request, the one made for the rectangle just shown.
  EXPECT_EQ(w.primary->lastRequest().extras.at(0),
            (std::pair<std::string, std::string>{"color_bg", "9B30FF"}));
}

TEST(PrimaryAdController, OnlyBottomLeftIsNotTheTop) {
  AdsWorld w;
  w.settle();
  struct Case {
    const char* position;
    const char* type;
    platform::AdPosition at;
    platform::AdFormat format;
  };
  // The table fixes how the strings are read: "bottom" ends up at the top just as "top" does,
  // while "bottomleft" gets its own corner. The type string picks the format separately from the
  // position.
  for (const Case c :
       {Case{"bottom", "smartbanner", platform::AdPosition::Top, platform::AdFormat::SmartBanner},
        Case{"bottomleft", "banner", platform::AdPosition::BottomLeft, platform::AdFormat::Banner},
        Case{"top", "banner", platform::AdPosition::Top, platform::AdFormat::Banner}}) {
    w.ads->RequestPrimaryBanner(c.position, c.type);
    EXPECT_EQ(w.first->positionOf(w.primary->bannerView), c.at) << c.position;
    EXPECT_EQ(w.first->formatOf(w.primary->bannerView), c.format) << c.type;
  }
}

TEST(SecondaryAdController, AnEmptyGameIdTurnsTestModeOn) {
  for (const char* id : {"", "game-42"}) {
    // A fresh world for each id, so the test mode of one round cannot carry over to the next.
    AdsWorld w(AdsOptions{.build = false});
    w.build(1);
    w.secondary->adsGameId = id;
    w.services->setActive(false);
    w.services->setActive(true);  // enabled again: initialised with the id
    EXPECT_EQ(w.second->testMode(), std::string(id).empty()) << id;
    // With no id the sample game is used together with test mode; a given id is passed on
    // unchanged with test mode off.
    EXPECT_EQ(w.second->gameId(), std::string(id).empty() ? "sample-game" : id);
  }
}

TEST(SecondaryAdController, ASkippedRewardedAdvertGrantsNothing) {
  AdsWorld w;
  w.settle();
  w.ads->ShowSecondaryRewardedVideo();
  w.run(1);
  ASSERT_TRUE(w.second->fullScreenShowing());
  // Closed after about 1 s, before the advert has run its course, which counts as a skip.
  ASSERT_TRUE(w.ui->press("AdClose"));
  w.frame();
  EXPECT_TRUE(w.rewards.empty());
  w.settle();
  ASSERT_TRUE(w.secondary->IsRewardedReady()) << "loaded again after the show";
  w.ads->ShowSecondaryRewardedVideo();
  w.run(7.6);
  // The whole list is compared, so this also proves that the skipped show added nothing later and
  // that the full one paid exactly once.
  EXPECT_EQ(w.rewards, std::vector<std::string>{"secondary"});
}

TEST(PersistentAdsManager, TestAdvertsSetTheCoinBalanceAtEveryStart) {
  for (bool test : {false, true}) {
    AdsWorld w(AdsOptions{.build = false});
    // Seeded before the holder exists, so a changed balance can only come from the holder's start.
    w.store.setInt("Coins", 1200);
    auto* holder =
        w.engine.activeScene().createObject("Holder")->addComponent<PersistentAdsManager>();
    // Set after the component is added but before the first frame, so the values are in place when
    // that frame runs.
    holder->isTestAds = test;
    holder->sampleGameId = "sample-game";
    w.frame();
    // Without test adverts the player's 1200 coins must survive; with them the balance is
    // overwritten, not added to.
    EXPECT_EQ(w.store.getInt("Coins"), test ? PersistentAdsManager::kTestCoins : 1200);
    EXPECT_EQ(holder->secondaryGameId, test ? "sample-game" : "");
    EXPECT_EQ(holder->rewardedindex, 0);
    EXPECT_TRUE(holder->IsRewardedReady());
    EXPECT_FALSE(holder->IsSecondaryInterstitialReady());
  }
}

}  // namespace
