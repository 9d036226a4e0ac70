// The advert service stand-in and the analytics stand-in: single instances that survive scene
// loads, the advert guard, rewarded readiness and listeners, and the JSON-lines event file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/services/analytics.h"
#include "game/services/my_pkg_manager.h"
#include "game/services/store_pages.h"
#include "game/state/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {

// A bare engine with two empty scenes, enough to test what survives a switch from one to the
// other.
struct ServicesWorld {
  platform::Engine engine;
  // Taken before a test changes the flag, which is static and would otherwise leak into the next
  // test.
  bool savedBlock = VelstraPkg::MyGlobalValues::isAdsBlock;
  ServicesWorld() {
    engine.scenes().add("A", [](platform::SceneBuild&) {});
    engine.scenes().add("B", [](platform::SceneBuild&) {});
    engine.scenes().load(0);
    engine.frame(0.02);
  }
  ~ServicesWorld() {
    // The engine stops before the flag and the listeners are reset, so nothing run during shutdown
    // can change them again.
    engine.shutdown();
    VelstraPkg::MyGlobalValues::isAdsBlock = savedBlock;
    MyPkgManager::GiveEarnedReward.clear();
  }
  template <class T>
  T* make(const char* name) {
    // Creates in whichever scene is active, so after load("B") the object belongs to B. The frame
    // that follows lets the component start before the caller looks at it or at Instance.
    auto* c = engine.activeScene().createObject(name)->addComponent<T>();
    engine.frame(0.02);
    return c;
  }
  void load(const char* scene) {
    // The request alone does not switch scenes. One frame is enough for these empty ones.
    engine.scenes().load(scene);
    engine.frame(0.02);
  }
};

TEST(MyPkgManager, OneInstanceSurvivesSceneLoadsAndASecondSwitchesOff) {
  ServicesWorld w;
  auto* first = w.make<MyPkgManager>("Ads");
  ASSERT_EQ(MyPkgManager::Instance, first);
  // A mark on the first instance, used below to show that the second one did not replace or reset
  // it.
  first->isPrimaryBannerHide = true;
  w.load("B");
  EXPECT_EQ(w.engine.activeScene().name(), "B");
  EXPECT_EQ(MyPkgManager::Instance, first);
  auto* second = w.make<MyPkgManager>("Ads");
  EXPECT_EQ(MyPkgManager::Instance, first);
  // The newcomer is switched off and Instance keeps pointing at the first.
  EXPECT_FALSE(second->enabled());
  EXPECT_TRUE(MyPkgManager::Instance->isPrimaryBannerHide) << "the first keeps its flags";
  // One more load, now with a second component around, must not change or clear Instance.
  w.load("A");
  EXPECT_EQ(MyPkgManager::Instance, first);
}

TEST(MyPkgManager, RewardedAdvertIsReadyAndRewardsReachTheListeners) {
  ServicesWorld w;
  auto* ads = w.make<MyPkgManager>("Ads");
  std::vector<std::string> rewards;
  // The listener writes into a local vector, and ServicesWorld's destructor empties the list so
  // that no later test calls it.
  MyPkgManager::GiveEarnedReward.push_back([&](const std::string& n) { rewards.push_back(n); });
  EXPECT_TRUE(ads->CheckIfPrimaryRewardedReady());
  ads->ShowRewardedPrimaryElseSecondary();
  ads->ShowRewardedSecondaryElsePrimary();
  EXPECT_EQ(ads->rewardedShown, 2);
  // No frame runs between the calls and this check, so each reward is reported from inside its
  // Show call, under the name of that call's first choice.
  EXPECT_EQ(rewards, (std::vector<std::string>{"primary", "secondary"}));

  // One flag governs both the primary and the secondary advert, so neither can stand in for the
  // other.
  ads->rewardedAvailable = false;
  EXPECT_FALSE(ads->CheckIfPrimaryRewardedReady());
  EXPECT_FALSE(ads->CheckIfSecondaryRewardedReady());
  ads->ShowRewardedPrimaryElseSecondary();
  EXPECT_EQ(ads->rewardedShown, 2) << "nothing ready, nothing shown or reported";
  EXPECT_EQ(rewards.size(), 2u);
}

TEST(MyPkgManager, BlockedOrOfflineDoesNothing) {
  struct Case {
    // Each condition is tried alone: blocked while online, then unblocked while offline. Either
    // one must be enough to stop everything.
    bool blocked, reachable;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    ServicesWorld w;
    auto* ads = w.make<MyPkgManager>("Ads");
    VelstraPkg::MyGlobalValues::isAdsBlock = c.blocked;
    ads->networkReachable = c.reachable;
    EXPECT_FALSE(ads->CheckIfPrimaryRewardedReady());
    EXPECT_FALSE(ads->CheckIfPrimaryInterstitialReady());
    ads->ShowRewardedPrimaryElseSecondary();
    ads->ShowPrimaryRewardedVideo();
    ads->ShowPrimaryRect();
    ads->ShowPrimaryBanner();
    ads->ShowInterstitialPrimaryElseSecondary();
    ads->RateUs();
    EXPECT_EQ(ads->rewardedShown, 0);
    EXPECT_EQ(ads->interstitialsShown, 0);
    EXPECT_EQ(ads->rateUsPrompts, 0);
    EXPECT_FALSE(ads->rectShown);
    EXPECT_FALSE(ads->bannerShown);
  }
}

TEST(MyPkgManager, RectangleAndBannerRememberTheLastRequest) {
  ServicesWorld w;
  auto* ads = w.make<MyPkgManager>("Ads");
  ads->ShowPrimaryRect();
  EXPECT_TRUE(ads->rectShown);
  ads->HidePrimaryRect();
  EXPECT_FALSE(ads->rectShown);
  EXPECT_TRUE(ads->isPrimaryRectHide);
  // No banner has been shown yet, but the request to hide is still remembered. Showing one then
  // clears the flag.
  ads->HidePrimaryBanner();
  EXPECT_TRUE(ads->isPrimaryBannerHide);
  ads->ShowPrimaryBanner();
  EXPECT_FALSE(ads->isPrimaryBannerHide);
  EXPECT_TRUE(ads->bannerShown);
  ads->RateUs();
  EXPECT_EQ(ads->rateUsPrompts, 1);
}

// Declare it before the world that writes into it: the world is then destroyed first, and the
// directory goes after its files are no longer in use.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const char* name) : path(std::filesystem::temp_directory_path() / name) {
    // Clears what an interrupted run may have left, since old lines would change the counts.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

// A missing file gives an empty list. A line that is not valid JSON throws and so fails the test.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(Analytics, EachEventIsOneJsonLineWithGameTime) {
  TempDir dir("citybus-services-analytics");
  {
    // The inner block ends the world, and with it the analytics component, before the file is
    // read.
    ServicesWorld w;
    auto* a = w.make<Analytics>("Analytics");
    a->setDataDirectory(dir.path);
    sendAnalyticsEvent("level_start", {{"level", 3}, {"mode", std::string("career")}});
    // 50 frames of 0.02 s make 1.00 s, and the frame inside load() adds 0.02, which gives the 1.02
    // expected between the two events.
    for (int i = 0; i < 50; ++i) w.engine.frame(0.02);
    w.load("B");
    ASSERT_EQ(Analytics::Instance, a) << "survives the scene load";
    sendAnalyticsEvent("highway_level_fail3", {{"speed", 12.5}});
    EXPECT_EQ(a->eventCount(), 2);
  }
  auto lines = readLines(dir.path / JsonLinesAnalytics::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "level_start");
  EXPECT_EQ(lines[0]["params"]["level"], 3);
  EXPECT_EQ(lines[0]["params"]["mode"], "career");
  EXPECT_EQ(lines[1]["event"], "highway_level_fail3");
  EXPECT_DOUBLE_EQ(lines[1]["params"]["speed"].get<double>(), 12.5);
  EXPECT_TRUE(lines[1]["params"].is_object());
  double t0 = lines[0]["time"].get<double>();
  double t1 = lines[1]["time"].get<double>();
  EXPECT_NEAR(t1 - t0, 1.02, 0.05) << "game seconds between the two events";
}

TEST(Analytics, EmptyParamsAreAnObjectAndAnUnwritableDirectoryIsNotFatal) {
  TempDir dir("citybus-services-analytics2");
  // Used directly, without an engine, so the event time is passed in by hand.
  JsonLinesAnalytics sink(dir.path);
  sink.logEvent("menu_open", {}, 0.5);
  auto lines = readLines(sink.file());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0]["params"].is_object());
  EXPECT_TRUE(lines[0]["params"].empty());
  // The parent directory does not exist, so the file cannot be created. Both calls must return
  // normally, and the last check shows that the directories were not created either.
  JsonLinesAnalytics broken(dir.path / "missing" / "deeper");
  broken.logEvent("x", {}, 0);  // logged once, no throw
  broken.logEvent("y", {}, 0);
  EXPECT_FALSE(std::filesystem::exists(broken.file()));
}

TEST(Analytics, WithoutAnInstanceEventsAreDropped) {
  // Relies on earlier worlds having cleared Instance when they shut down. The call below passes
  // simply by returning.
  ASSERT_EQ(Analytics::Instance, nullptr);
  sendAnalyticsEvent("nobody_listens");
}

TEST(StorePages, OpensThroughThePublishedOpener) {
  store_pages::clearOpened();
  std::vector<std::string> seen;
  store_pages::setOpener([&](const std::string& a) { seen.push_back(a); });
  // An empty address must neither reach the opener nor be recorded, which is why both lists end
  // with one entry.
  store_pages::open("");
  store_pages::open("https://example.org/game");
  // The opener refers to the local vector seen, so it is removed before the test ends.
  store_pages::setOpener(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"https://example.org/game"}));
  EXPECT_EQ(store_pages::opened().size(), 1u);
  store_pages::clearOpened();
}

}  // namespace
