/*
 * Builds a running engine around the advert components and lets a test step it through simulated
 * time. Constructing an AdsWorld sets the process-wide state, adds two empty scenes, attaches the
 * components with build() and runs one frame; the test then moves on with frame(), run() or
 * settle() and looks at the results. The offline flag, device model, block flag, opened pages and
 * reward handlers outlive the engine, so the destructor resets them for the next test.
 */
#pragma once
// A small world for the advert services: a headless interface (so the placeholders' close
// button can be pressed by name), the two local networks with short waits, their adapters and
// the orchestrator on one persistent object, as the services object carries them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/services/my_pkg_manager.h"
#include "game/services/persistent_ads_manager.h"
#include "game/services/primary_ad_controller.h"
#include "game/services/secondary_ad_controller.h"
#include "game/services/store_pages.h"
#include "game/state/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/services/device_info.h"
#include "platform/services/placement_network.h"
#include "platform/services/reachability.h"
#include "platform/services/review_service.h"
#include "platform/ui/ui_system.h"

namespace ads_test {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr double kLoad_s = 0.5;  // both networks

// With build = false the services, network and adapter pointers stay null until the test calls
// build() itself, which lets it add other persistent components first.
struct AdsOptions {
  double fill = 1;
  bool offline = false;
  bool build = true;
};

struct AdsWorld {
  platform::Preferences store;
  // Members are destroyed in reverse order, so the engine goes before this scope, and the scope
  // before the store it refers to.
  platform::Preferences::Scope scope{store};
  platform::Engine engine;
  platform::UiSystem* ui = nullptr;
  platform::GameObject* services = nullptr;
  platform::LocalAdNetwork* first = nullptr;
  platform::PlacementAdNetwork* second = nullptr;
  PrimaryAdController* primary = nullptr;
  SecondaryAdController* secondary = nullptr;
  MyPkgManager* ads = nullptr;
  std::shared_ptr<platform::ReviewManager> review;
  // Read while the world is constructed, so a test that sets the flag beforehand gets that same
  // value back at the end.
  bool savedBlock = VelstraPkg::MyGlobalValues::isAdsBlock;
  std::vector<std::string> rewards;  // GiveEarnedReward, in order

  explicit AdsWorld(AdsOptions o = {}) {
    engine.addModule(std::make_unique<platform::Input>());
    ui = engine.addModule(
        std::make_unique<platform::UiSystem>(engine, platform::UiConfig{.headless = true}));
    engine.scenes().add("A", [](platform::SceneBuild&) {});
    engine.scenes().add("B", [](platform::SceneBuild&) {});
    engine.scenes().load(0);
    platform::network::setOffline(o.offline);
    store_pages::clearOpened();
    // The handler captures this, so it must not stay in the static list once the world is gone;
    // the destructor empties the whole list.
    MyPkgManager::GiveEarnedReward.push_back(
        [this](const std::string& n) { rewards.push_back(n); });
    if (o.build) build(o.fill);
    frame();
  }
  ~AdsWorld() {
    engine.shutdown();
    VelstraPkg::MyGlobalValues::isAdsBlock = savedBlock;
    MyPkgManager::GiveEarnedReward.clear();
    platform::network::setOffline(false);
    platform::device::setModel("");
    store_pages::clearOpened();
  }

  // The adapters and the orchestrator get their networks, ids and review manager before
  // flushPending(), so no component is taken up half filled in.
  void build(double fill) {
    services = engine.persistentScene().createObject("PkgManager");
    first = services->addComponent<platform::LocalAdNetwork>();
    first->settings.name = "First";
    first->settings.loadDelay_s = kLoad_s;
    first->settings.fillRate = fill;
    second = services->addComponent<platform::PlacementAdNetwork>();
    second->settings.name = "Second";
    second->settings.loadDelay_s = kLoad_s;
    second->settings.fillRate = fill;
    second->settings.canvasOrder = 901;
    primary = services->addComponent<PrimaryAdController>();
    primary->network = first;
    primary->sampleBannerId = "sample/banner";
    primary->sampleInterstitialId = "sample/interstitial";
    primary->sampleRewardedId = "sample/rewarded";
    secondary = services->addComponent<SecondaryAdController>();
    secondary->network = second;
    secondary->defaultAdsGameId = "sample-game";
    ads = services->addComponent<MyPkgManager>();
    review = std::make_shared<platform::ReviewManager>(
        "https://store.example/citybus", [](const std::string& a) { store_pages::open(a); });
    ads->reviewManager = review;
    engine.persistentScene().flushPending();
  }

  void frame() { engine.frame(kFrame); }
  // Adding 0.5 rounds to the nearest whole frame: 0.5 s gives 30 frames and 0.1 s gives 6, even if
  // the division lands just below the whole number.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) frame();
  }
  // Past the subscription wait and every first load.
  void settle() { run(kLoad_s + 0.5); }
  void load(const char* scene) {
    engine.scenes().load(scene);
    frame();
  }
  // Handle 0 means there is no banner view, and the network is not asked about it.
  bool bannerOnScreen() const {
    return primary->bannerView && first->onScreen(primary->bannerView);
  }
  bool rectOnScreen() const { return primary->rectView && first->onScreen(primary->rectView); }
};

}  // namespace ads_test
