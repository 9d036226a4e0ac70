/*
 * Drives advert requests from menu handlers: most forward one call to MyPkgManager through
 * withAds(), and some send an analytics event first. While enabled, the menu also listens for
 * earned rewards and shows which network gave one. Restart() instead reloads the active scene by
 * its name.
 */
#include "game/services/ads_test_menu.h"

#include <algorithm>
#include <array>

#include "game/services/analytics.h"
#include "game/services/my_pkg_manager.h"
#include "game/state/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"

namespace {
// Runs fn on the manager, or does nothing when there is none, so the handlers need no null check
// of their own.
template <class Fn>
void withAds(Fn&& fn) {
  if (MyPkgManager* m = MyPkgManager::Instance) fn(*m);
}
}  // namespace

void Menu::onEnable() {
  // The reward list has no removal; a listener that is switched off stays and does nothing.
  listening_ = std::make_shared<bool>(true);
  // Each enable adds another entry with its own flag. After switching off and on again the old
  // entry sees false and only the new one reports, so a reward is handled once. The null test on m
  // covers a menu that no longer exists.
  MyPkgManager::GiveEarnedReward.push_back(
      [self = platform::Ref<Menu>(this), on = listening_](const std::string& network) {
        Menu* m = self.get();
        if (m && *on) m->rewarded(network);
      });
}

void Menu::onDisable() {
  // The listener holds its own pointer to this bool, so the value must be set before the reset;
  // resetting alone would leave the listener active.
  if (listening_) *listening_ = false;
  listening_.reset();
}

void Menu::rewarded(const std::string& network) {
  if (platform::Text* t = statusText.get()) t->text = "Reward from the " + network + " network";
  static const std::array<const char*, 5> words = {"skiplevel", "doublecoins", "doublecash",
                                                   "unlocklvl", "unlockvehicle"};
  const std::string& type = VelstraPkg::MyGlobalValues::rewardType;
  // The status text changes for every reward, but the type is logged only when it is one of the
  // listed words.
  if (std::find(words.begin(), words.end(), type) != words.end()) platform::log::info(type);
}

void Menu::ShowBanner() {
  // This event goes through sendEngineEvent(), while the hide and rectangle handlers need an
  // AnalyticsManager instance to send theirs.
  sendEngineEvent(kShowBannerEvent);
  withAds([](MyPkgManager& m) { m.ShowPrimaryBanner(); });
}
void Menu::RequestSmartBanner() {
  withAds([](MyPkgManager& m) { m.RequestPrimaryBanner("bottom", "smartbanner"); });
}
void Menu::HideBanner() {
  if (AnalyticsManager* a = AnalyticsManager::Instance) a->GameplayEvent(kHideBannerEvent);
  withAds([](MyPkgManager& m) { m.HidePrimaryBanner(); });
}
void Menu::ShowRect() {
  if (AnalyticsManager* a = AnalyticsManager::Instance) a->GameplayEvent(kShowRectEvent);
  withAds([](MyPkgManager& m) { m.ShowPrimaryRect(); });
}
void Menu::HideRect() {
  if (AnalyticsManager* a = AnalyticsManager::Instance) a->GameplayEvent(kHideRectEvent);
  withAds([](MyPkgManager& m) { m.HidePrimaryRect(); });
}
void Menu::ShowPrimaryInterstitial() {
  withAds([](MyPkgManager& m) { m.ShowPrimaryInterstitial(); });
}
void Menu::ShowSecondaryInterstitial() {
  withAds([](MyPkgManager& m) { m.ShowSecondaryInterstitial(); });
}
void Menu::ShowPrimaryRewarded() {
  withAds([](MyPkgManager& m) { m.ShowPrimaryRewardedVideo(); });
}
void Menu::ShowSecondaryRewarded() {
  withAds([](MyPkgManager& m) { m.ShowSecondaryRewardedVideo(); });
}
void Menu::ShowInterstitialPrimaryElseSecondary() {
  withAds([](MyPkgManager& m) { m.ShowInterstitialPrimaryElseSecondary(); });
}
void Menu::ShowInterstitialSecondaryElsePrimary() {
  withAds([](MyPkgManager& m) { m.ShowInterstitialSecondaryElsePrimary(); });
}
void Menu::ShowRewardedPrimaryElseSecondary() {
  withAds([](MyPkgManager& m) { m.ShowRewardedPrimaryElseSecondary(); });
}
void Menu::ShowRewardedSecondaryElsePrimary() {
  withAds([](MyPkgManager& m) { m.ShowRewardedSecondaryElsePrimary(); });
}
void Menu::Restart() {
  engine().scenes().loadAsync(engine().activeScene().name());
}
void Menu::Rate() {
  withAds([](MyPkgManager& m) { m.RateUs(); });
}
