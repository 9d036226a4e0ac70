// Sections: creation and first frame / load handlers / banner and rectangle / interstitials /
// rewarded adverts and the game's rewards / readiness and fall-back / rating prompt.

#include "game/services/my_pkg_manager.h"

#include "game/services/primary_ad_controller.h"
#include "game/services/secondary_ad_controller.h"
#include "game/state/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/reachability.h"

MyPkgManager* MyPkgManager::Instance = nullptr;

namespace {
bool adsBlocked() {
  return VelstraPkg::MyGlobalValues::isAdsBlock;
}
}  // namespace

// ---- creation and first frame -----------------------------------------------------------------

void MyPkgManager::awake() {
  if (Instance && Instance != this) {
    // A scene reload brings a second one; the first keeps its flags.
    duplicate_ = true;
    setEnabled(false);
    return;
  }
  Instance = this;
  engine().dontDestroyOnLoad(&gameObject());
}

void MyPkgManager::onEnable() {
  if (duplicate_ || adsBlocked()) return;
  // The lambda captures nothing and takes self as a parameter: a coroutine keeps its parameters
  // across the wait, while captures would die with the temporary lambda.
  startSequence([](MyPkgManager* self) -> platform::Sequence {
    co_await platform::WaitRealSeconds{self->subscribeDelay_s};
    self->subscribe();
  }(this));
}

void MyPkgManager::onDisable() {
  unsubscribe();
}

// The load events are static and outlive this component, and their handlers hold a bare this, so
// none may stay subscribed once it is gone.
void MyPkgManager::onDestroy() {
  unsubscribe();
  if (Instance == this) Instance = nullptr;
}

void MyPkgManager::subscribe() {
  // Dropping old subscriptions first keeps a repeated call from registering the handlers twice,
  // which would hand out one reward twice.
  unsubscribe();
  auto add = [this](ServiceEvent& e, void (MyPkgManager::*handler)()) {
    subscriptions_.emplace_back(&e, e.subscribe([this, handler] { (this->*handler)(); }));
  };
  add(isPrimaryBannerLoad, &MyPkgManager::IsPrimaryBannerLoaded);
  add(isPrimaryRectLoad, &MyPkgManager::IsPrimaryRectLoaded);
  add(isPrimaryInterstitialLoad, &MyPkgManager::IsPrimaryInterstitialLoaded);
  add(isPrimaryRewardedLoad, &MyPkgManager::IsPrimaryRewardedLoaded);
  add(isPrimaryRewardedEarned, &MyPkgManager::PrimaryRewardedComplete);
}

void MyPkgManager::unsubscribe() {
  for (auto& [event, token] : subscriptions_) event->unsubscribe(token);
  subscriptions_.clear();
}

void MyPkgManager::start() {
  if (duplicate_ || adsBlocked()) return;
  // PrimaryAdController sets its Instance in awake(), so the pointer is read here, on the first
  // frame, and not in this component's own awake().
  primaryAds = PrimaryAdController::Instance;
  secondaryAds = SecondaryAdController::Instance;
  // RequestPrimaryBanner() ends by hiding the banner, so this preloads it without putting it on
  // screen.
  RequestPrimaryBanner("top", "banner");
  if (PrimaryAdController* p = primaryAds.get()) {
    p->RequestAndLoadInterstitialAd();
    p->RequestAndLoadRewardedAd();
  }
  if (SecondaryAdController* s = secondaryAds.get()) {
    s->LoadInterstitial();
    s->LoadRewardedAd();
  }
  startSequence([](MyPkgManager* self) -> platform::Sequence {
    co_await platform::WaitRealSeconds{self->reviewDelay_s};
    self->LoadReviewPanel();
  }(this));
}

// Evaluated afresh on each call, so a lost connection or a newly set isAdsBlock takes effect at
// the next operation.
bool MyPkgManager::guardPassed() const {
  return !adsBlocked() && networkReachable && platform::network::reachable();
}

// ---- load handlers ----------------------------------------------------------------------------

void MyPkgManager::IsPrimaryBannerLoaded() {
  // A banner that loads while hidden stays hidden.
  if (isPrimaryBannerHide) {
    if (PrimaryAdController* p = primaryAds.get()) p->HideBanner();
  }
}

void MyPkgManager::IsPrimaryRectLoaded() {
  PrimaryAdController* p = primaryAds.get();
  if (!p) return;
  if (isPrimaryRectHide) {
    // The rectangle was dismissed while it was loading. Destroying it zeroes the view, and the
    // next ShowPrimaryRect() requests a fresh one.
    p->DestroyRect();
  } else {
    p->ShowRect();
  }
}

void MyPkgManager::IsPrimaryInterstitialLoaded() {
  isPrimaryInterstitialLoaded = true;
}

void MyPkgManager::IsPrimaryRewardedLoaded() {
  isPrimaryRewardedLoaded = true;
}

// ---- banner and rectangle ---------------------------------------------------------------------

void MyPkgManager::RequestPrimaryBanner(const std::string& position, const std::string& adType) {
  if (!guardPassed()) return;
  if (PrimaryAdController* p = primaryAds.get()) p->RequestBannerAd(position, adType);
  // Sets isPrimaryBannerHide as well as hiding the view, so IsPrimaryBannerLoaded() keeps a banner
  // that finishes loading later off the screen.
  HidePrimaryBanner();
}

void MyPkgManager::ShowPrimaryBanner() {
  if (!guardPassed()) return;
  // Cleared even if the banner is still loading; the load handler would otherwise hide it on
  // arrival.
  isPrimaryBannerHide = false;
  bannerShown = true;
  if (PrimaryAdController* p = primaryAds.get()) p->ShowBanner();
}

void MyPkgManager::HidePrimaryBanner() {
  if (!guardPassed()) return;
  isPrimaryBannerHide = true;
  bannerShown = false;
  if (PrimaryAdController* p = primaryAds.get()) p->HideBanner();
}

void MyPkgManager::ShowPrimaryRect() {
  ShowPrimaryRect("bottomleft");
}

void MyPkgManager::ShowPrimaryRect(const std::string& position) {
  if (!guardPassed()) return;
  // Must be cleared before the request: IsPrimaryRectLoaded() reads it and would destroy the new
  // rectangle if it were still set.
  isPrimaryRectHide = false;
  rectShown = true;
  // The load handler shows it.
  if (PrimaryAdController* p = primaryAds.get()) p->RequestRectAd(position);
}

void MyPkgManager::HidePrimaryRect() {
  if (!guardPassed()) return;
  isPrimaryRectHide = true;
  rectShown = false;
  if (PrimaryAdController* p = primaryAds.get()) p->DestroyRect();
}

// ---- interstitials ----------------------------------------------------------------------------

void MyPkgManager::ShowPrimaryInterstitial() {
  if (!guardPassed()) return;
  PrimaryAdController* p = primaryAds.get();
  if (!p) return;
  // Counted only if a load was reported, because ShowInterstitialAd() shows nothing for an advert
  // that has not loaded.
  if (isPrimaryInterstitialLoaded) ++interstitialsShown;
  p->ShowInterstitialAd();
  p->RequestAndLoadInterstitialAd();
  isPrimaryInterstitialLoaded = false;
}

void MyPkgManager::ShowSecondaryInterstitial() {
  if (!guardPassed()) return;
  SecondaryAdController* s = secondaryAds.get();
  if (!s) return;
  // Readiness is not tested here; the fall-back operations test it before they call this.
  ++interstitialsShown;
  s->ShowInterstitial();
  s->LoadInterstitial();
}

// ---- rewarded adverts and the game's rewards --------------------------------------------------

void MyPkgManager::ShowPrimaryRewardedVideo() {
  if (!guardPassed()) return;
  PrimaryAdController* p = primaryAds.get();
  if (!p) return;
  if (p->IsRewardedReady()) ++rewardedShown;
  // The show must come before the new request, which replaces the handle that ShowRewardedAd()
  // uses.
  p->ShowRewardedAd();
  p->RequestAndLoadRewardedAd();
  isPrimaryRewardedLoaded = false;
}

void MyPkgManager::ShowSecondaryRewardedVideo() {
  if (!guardPassed()) return;
  SecondaryAdController* s = secondaryAds.get();
  if (!s) return;
  ++rewardedShown;
  s->ShowRewardedAd();
  s->LoadRewardedAd();
}

// Tells the listeners, then only marks a pending request as earned; its callback waits for
// RewardedClosed(). An advert shown outside ShowRewardedFor() has no pending request, so just the
// listeners hear of it.
void MyPkgManager::giveReward(const char* network) {
  // Copied: a listener may add or remove listeners.
  auto listeners = GiveEarnedReward;
  for (auto& l : listeners) {
    if (l) l(network);
  }
  if (pendingReward_) pendingReward_->earned = true;
}

void MyPkgManager::PrimaryRewardedComplete() {
  giveReward(kPrimaryName);
}

void MyPkgManager::SecondaryRewardedComplete() {
  giveReward(kSecondaryName);
}

// Takes one request at a time: while one is pending, or when neither network is ready, it returns
// false and drops the new request without running either callback. The primary network wins when
// both are ready.
bool MyPkgManager::ShowRewardedFor(RewardRequest request) {
  if (!guardPassed() || pendingReward_) return false;
  const bool primary = CheckIfPrimaryRewardedReady();
  if (!primary && !CheckIfSecondaryRewardedReady()) return false;
  // Set first: a network may report at once.
  pendingReward_ = Pending{std::move(request)};
  if (primary) {
    ShowPrimaryRewardedVideo();
  } else {
    ShowSecondaryRewardedVideo();
  }
  return true;
}

// Settles the pending request once. A reward followed by a close runs earned(); a close alone runs
// notEarned(); a close with nothing pending, such as a repeated report, is ignored.
void MyPkgManager::RewardedClosed() {
  if (!pendingReward_) return;
  Pending done = std::move(*pendingReward_);
  // Cleared before the callback runs, so that the callback can itself call ShowRewardedFor()
  // without being refused for a pending request.
  pendingReward_.reset();
  auto& fn = done.earned ? done.request.earned : done.request.notEarned;
  if (fn) fn();
}

// ---- readiness and fall-back ------------------------------------------------------------------

bool MyPkgManager::CheckIfPrimaryInterstitialReady() {
  // Relies on the flag set by the load event, whereas the secondary adapter is asked directly.
  return guardPassed() && isPrimaryInterstitialLoaded;
}

bool MyPkgManager::CheckIfSecondaryInterstitialReady() {
  if (!guardPassed()) return false;
  SecondaryAdController* s = secondaryAds.get();
  return s && s->IsInterstitialReady();
}

bool MyPkgManager::CheckIfPrimaryRewardedReady() {
  return guardPassed() && rewardedAvailable && isPrimaryRewardedLoaded;
}

bool MyPkgManager::CheckIfSecondaryRewardedReady() {
  if (!guardPassed() || !rewardedAvailable) return false;
  SecondaryAdController* s = secondaryAds.get();
  return s && s->IsRewardedReady();
}

bool MyPkgManager::anyRewardedReady() {
  return CheckIfPrimaryRewardedReady() || CheckIfSecondaryRewardedReady();
}

void MyPkgManager::ShowInterstitialPrimaryElseSecondary() {
  if (!guardPassed()) return;
  // The bare flag is enough here, as the guard has just passed. With neither network ready the
  // call does nothing.
  if (isPrimaryInterstitialLoaded) {
    ShowPrimaryInterstitial();
  } else if (CheckIfSecondaryInterstitialReady()) {
    ShowSecondaryInterstitial();
  }
}

void MyPkgManager::ShowInterstitialSecondaryElsePrimary() {
  if (!guardPassed()) return;
  if (CheckIfSecondaryInterstitialReady()) {
    ShowSecondaryInterstitial();
  } else if (isPrimaryInterstitialLoaded) {
    ShowPrimaryInterstitial();
  }
}

void MyPkgManager::ShowRewardedPrimaryElseSecondary() {
  if (!guardPassed()) return;
  // Both readiness checks include rewardedAvailable, so clearing it stops this path even when
  // adverts are loaded.
  if (CheckIfPrimaryRewardedReady()) {
    ShowPrimaryRewardedVideo();
  } else if (CheckIfSecondaryRewardedReady()) {
    ShowSecondaryRewardedVideo();
  }
}

void MyPkgManager::ShowRewardedSecondaryElsePrimary() {
  if (!guardPassed()) return;
  // Same checks in the opposite order: the primary advert is used only when the secondary has none
  // ready.
  if (CheckIfSecondaryRewardedReady()) {
    ShowSecondaryRewardedVideo();
  } else if (CheckIfPrimaryRewardedReady()) {
    ShowPrimaryRewardedVideo();
  }
}

// ---- rating prompt ----------------------------------------------------------------------------

void MyPkgManager::LoadReviewPanel() {
  if (adsBlocked() || !reviewManager) return;
  // Holding a Ref lets a late answer be dropped if the manager has been destroyed meanwhile.
  reviewManager->requestReviewFlow(
      [self = platform::Ref<MyPkgManager>(this)](std::optional<platform::ReviewInfo> info,
                                                 std::string error) {
        if (MyPkgManager* m = self.get()) m->IsReviewPanelLoaded(info, error);
      });
}

void MyPkgManager::IsReviewPanelLoaded(std::optional<platform::ReviewInfo> info,
                                       const std::string& error) {
  // A failure leaves playReviewInfo as it was; while that is empty, RateUs() does nothing.
  if (!error.empty() || !info) {
    platform::log::debug("rating prompt not prepared: " + error);
    return;
  }
  playReviewInfo = info;
}

void MyPkgManager::RateUs() {
  if (!guardPassed()) return;
  if (!playReviewInfo || !reviewManager) return;
  ++rateUsPrompts;
  platform::ReviewInfo info = *playReviewInfo;
  // Each info serves one launch. It is cleared before LoadReviewPanel() because an immediate
  // answer would store the next info, which a later reset would wipe.
  playReviewInfo.reset();
  reviewManager->launchReviewFlow(info);
  LoadReviewPanel();
}
