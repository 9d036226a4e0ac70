/*
 * Drives banner, rectangle, interstitial and rewarded adverts through LocalAdNetwork handles,
 * where 0 means no advert. A request creates the advert with its callbacks, stores the handle and
 * then loads it. The callbacks run the local listener lists and raise MyPkgManager's static
 * events, whose handlers may call back into the show and hide methods here. awake() must run
 * before MyPkgManager::start() reads Instance; on a blocked device Instance is not set and
 * requests do nothing.
 */
#include "game/services/primary_ad_controller.h"

#include "game/services/my_pkg_manager.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "platform/prefs/preferences.h"

PrimaryAdController* PrimaryAdController::Instance = nullptr;

namespace {
void runAll(const PrimaryAdController::EventList& list) {
  // Iterates over a copy so that a listener may change the list while it runs; empty functions are
  // skipped.
  auto copy = list;
  for (auto& fn : copy) {
    if (fn) fn();
  }
}
// Returns a reference to one of its arguments, so both must outlive the result; the callers here
// pass members.
const std::string& orSample(const std::string& id, const std::string& sample) {
  return id.empty() ? sample : id;
}
}  // namespace

void PrimaryAdController::awake() {
  // The switch is read once, here; setting isAdsBlock later does not change blocked_.
  if (VelstraPkg::MyGlobalValues::isAdsBlock) {
    blocked_ = true;  // no Instance, no network start
    return;
  }
  Instance = this;
  // Pausing in the background and the request configuration (test devices, child-directed
  // treatment unspecified) have no meaning for the local network; initialising does.
  if (platform::LocalAdNetwork* k = kit()) k->initialize();
}

void PrimaryAdController::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

PrimaryAdController::AdRequest PrimaryAdController::CreateAdRequest() const {
  return AdRequest{testDeviceId, false, {{"color_bg", "9B30FF"}}};
}

platform::AdPosition PrimaryAdController::GetPos(const std::string& position) {
  // Any other text, a misspelt position included, gives Top.
  return position == "bottomleft" ? platform::AdPosition::BottomLeft : platform::AdPosition::Top;
}

std::string PrimaryAdController::bannerUnitId() const {
  // No code writes "CurrentLevel": it reads 0, which is even.
  int level = getPref(pref::kCurrentLevel);
  // The alternative id serves even levels when it is set: level 0 or 2 takes it, level 3 takes
  // bannerId.
  const std::string& id =
      !bannerIdAlternative.empty() && level % 2 == 0 ? bannerIdAlternative : bannerId;
  return orSample(id, sampleBannerId);
}

std::string PrimaryAdController::rectUnitId() const {
  int level = getPref(pref::kCurrentLevel);
  const std::string& id = !rectIdAlternative.empty() && level % 2 == 0 ? rectIdAlternative : rectId;
  // Follows the same even-level rule as the banner and falls back to the banner's sample id.
  return orSample(id, sampleBannerId);
}

platform::AdEvents PrimaryAdController::viewEvents(void (*raise)()) {
  platform::AdEvents e;
  e.loaded = [this, raise] {
    // The manager's event goes first, so its handler has already shown or hidden the view when the
    // local listeners run.
    raise();
    runAll(OnAdLoadedEvent);
  };
  e.failedToLoad = [this](const std::string&) { runAll(OnAdFailedToLoadEvent); };
  e.opening = [this] { runAll(OnAdOpeningEvent); };
  e.closed = [this] { runAll(OnAdClosedEvent); };
  e.leavingApplication = [this] { runAll(OnAdLeavingApplicationEvent); };
  return e;
}

// ---- banner -----------------------------------------------------------------------------------

void PrimaryAdController::RequestBannerAd(const std::string& bannerPosition,
                                          const std::string& adType) {
  platform::LocalAdNetwork* k = kit();
  if (!k || blocked_) return;
  // Drops the previous banner first, so this controller holds at most one.
  DestroyBanner();
  auto size = adType == "banner" ? platform::AdFormat::Banner : platform::AdFormat::SmartBanner;
  bannerView = k->create(size, bannerUnitId(), GetPos(bannerPosition),
                         viewEvents([] { MyPkgManager::isPrimaryBannerLoad.raise(); }));
  lastRequest_ = CreateAdRequest();
  // Loading comes after bannerView is stored: if the load reports at once, the manager's handler
  // calls HideBanner(), which needs the handle.
  k->load(bannerView);
}

void PrimaryAdController::ShowBanner() {
  if (auto* k = kit(); k && bannerView) k->show(bannerView);
}
void PrimaryAdController::HideBanner() {
  if (auto* k = kit(); k && bannerView) k->hide(bannerView);
}
void PrimaryAdController::DestroyBanner() {
  if (auto* k = kit(); k && bannerView) k->destroy(bannerView);
  // With the handle at 0, further show, hide and destroy calls do nothing until the next request.
  bannerView = 0;
}

// ---- medium rectangle -------------------------------------------------------------------------

void PrimaryAdController::RequestRectAd(const std::string& rectPosition) {
  platform::LocalAdNetwork* k = kit();
  if (!k || blocked_) return;
  DestroyRect();
  rectView = k->create(platform::AdFormat::MediumRectangle, rectUnitId(), GetPos(rectPosition),
                       viewEvents([] { MyPkgManager::isPrimaryRectLoad.raise(); }));
  // A view is on screen once loaded unless hidden; the orchestrator's load handler decides.
  k->hide(rectView);
  lastRequest_ = CreateAdRequest();
  // Both the stored handle and the hide above must precede this, or a load that reports at once
  // could find no view to show, or have its show undone.
  k->load(rectView);
}

void PrimaryAdController::ShowRect() {
  if (auto* k = kit(); k && rectView) k->show(rectView);
}
void PrimaryAdController::HideRect() {
  if (auto* k = kit(); k && rectView) k->hide(rectView);
}
void PrimaryAdController::DestroyRect() {
  if (auto* k = kit(); k && rectView) k->destroy(rectView);
  rectView = 0;
}

// ---- interstitial -----------------------------------------------------------------------------

void PrimaryAdController::RequestAndLoadInterstitialAd() {
  platform::LocalAdNetwork* k = kit();
  if (!k || blocked_) return;
  DestroyInterstitialAd();
  platform::AdEvents e = viewEvents([] { MyPkgManager::isPrimaryInterstitialLoad.raise(); });
  interstitialAd =
      k->create(platform::AdFormat::Interstitial, orSample(intersitialId, sampleInterstitialId),
                platform::AdPosition::Top, std::move(e));
  lastRequest_ = CreateAdRequest();
  k->load(interstitialAd);
}

void PrimaryAdController::ShowInterstitialAd() {
  // An advert still loading is left alone, and the caller is not told that nothing was shown.
  if (auto* k = kit(); k && interstitialAd && k->isLoaded(interstitialAd)) k->show(interstitialAd);
}

void PrimaryAdController::DestroyInterstitialAd() {
  if (auto* k = kit(); k && interstitialAd) k->destroy(interstitialAd);
  interstitialAd = 0;
}

// ---- rewarded advert --------------------------------------------------------------------------

void PrimaryAdController::RequestAndLoadRewardedAd() {
  platform::LocalAdNetwork* k = kit();
  if (!k || blocked_) return;
  // Built by hand instead of with viewEvents(), because closing, failing to show and earning must
  // also reach the manager's reward handling.
  platform::AdEvents e;
  e.loaded = [this] {
    runAll(OnAdLoadedEvent);
    if (MyPkgManager::isPrimaryRewardedLoad.hasListeners())
      MyPkgManager::isPrimaryRewardedLoad.raise();
  };
  e.failedToLoad = [this](const std::string&) { runAll(OnAdFailedToLoadEvent); };
  e.opening = [this] { runAll(OnAdOpeningEvent); };
  // A failed show counts as a close, so a pending ShowRewardedFor() request ends with notEarned()
  // instead of blocking later ones.
  e.failedToShow = [this](const std::string&) {
    runAll(OnAdFailedToShowEvent);
    if (MyPkgManager* m = MyPkgManager::Instance) m->RewardedClosed();
  };
  e.closed = [this] {
    runAll(OnAdClosedEvent);
    if (MyPkgManager* m = MyPkgManager::Instance) m->RewardedClosed();
  };
  // Has to arrive before the close: it marks the pending request as earned, and the close then
  // picks the callback.
  e.earnedReward = [this] {
    runAll(OnUserEarnedRewardEvent);
    if (MyPkgManager::isPrimaryRewardedEarned.hasListeners()) {
      MyPkgManager::isPrimaryRewardedEarned.raise();
    }
  };
  // The previous handle is replaced, not destroyed: one on screen still reports its reward.
  rewardedAd = k->create(platform::AdFormat::Rewarded, orSample(rewardedId, sampleRewardedId),
                         platform::AdPosition::Top, std::move(e));
  lastRequest_ = CreateAdRequest();
  k->load(rewardedAd);
}

void PrimaryAdController::ShowRewardedAd() {
  if (auto* k = kit(); k && rewardedAd) k->show(rewardedAd);
}

bool PrimaryAdController::IsRewardedReady() const {
  // True from the first request on, even while the advert is loading; whether a load was reported
  // is kept in MyPkgManager::isPrimaryRewardedLoaded.
  return rewardedAd != 0;
}
