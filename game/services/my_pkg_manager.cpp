/*
 * Simulates an advert service with flags and counters. Show calls pass guardPassed first and then
 * change state; a rewarded show goes on to its Complete method, which runs the GiveEarnedReward
 * listeners before the call returns. The methods that choose between two networks test readiness
 * and leave the counting to the single-network methods.
 */
#include "game/services/my_pkg_manager.h"

#include "game/state/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

MyPkgManager* MyPkgManager::Instance = nullptr;

namespace {
constexpr const char* kPrimary = "primary";
constexpr const char* kSecondary = "secondary";

// Listeners run in the order they were added. One added during the round waits for the next
// reward, and one removed during it is still called this time.
void giveReward(const char* network) {
  // Copied: a listener may add or remove listeners.
  auto listeners = MyPkgManager::GiveEarnedReward;
  for (auto& l : listeners) {
    // Calling an empty std::function throws, so empty entries are passed over.
    if (l) l(network);
  }
}
}  // namespace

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

void MyPkgManager::onDestroy() {
  // A duplicate being destroyed must not clear the pointer to the first instance.
  if (Instance == this) Instance = nullptr;
}

bool MyPkgManager::guardPassed() const {
  return !VelstraPkg::MyGlobalValues::isAdsBlock && networkReachable;
}

// Both arguments are ignored. isPrimaryBannerHide keeps its value, since it follows the show and
// hide calls and not requests.
void MyPkgManager::RequestPrimaryBanner(const std::string&, const std::string&) {
  if (!guardPassed()) return;
  // A requested banner starts hidden until asked for.
  bannerShown = false;
}
void MyPkgManager::ShowPrimaryBanner() {
  if (!guardPassed()) return;
  isPrimaryBannerHide = false;
  bannerShown = true;
}
void MyPkgManager::HidePrimaryBanner() {
  if (!guardPassed()) return;
  isPrimaryBannerHide = true;
  bannerShown = false;
}
void MyPkgManager::ShowPrimaryRect() {
  ShowPrimaryRect("bottomleft");
}
// The position is ignored, so this gives the same result as the overload without arguments.
void MyPkgManager::ShowPrimaryRect(const std::string&) {
  if (!guardPassed()) return;
  isPrimaryRectHide = false;
  rectShown = true;
}
void MyPkgManager::HidePrimaryRect() {
  if (!guardPassed()) return;
  isPrimaryRectHide = true;
  rectShown = false;
}

void MyPkgManager::ShowPrimaryInterstitial() {
  if (!guardPassed()) return;
  // An advert counts if it was loaded: called with the flag false, this adds nothing but sets the
  // flag, and the next call adds 1.
  if (isPrimaryInterstitialLoaded) ++interstitialsShown;
  // The stand-in network loads the next one at once.
  isPrimaryInterstitialLoaded = true;
}
void MyPkgManager::ShowSecondaryInterstitial() {
  if (!guardPassed()) return;
  ++interstitialsShown;
}

void MyPkgManager::ShowPrimaryRewardedVideo() {
  if (!guardPassed() || !rewardedAvailable) return;
  // Counted before the listeners run, so a listener that reads rewardedShown finds this video
  // included.
  ++rewardedShown;
  PrimaryRewardedComplete();
}
void MyPkgManager::ShowSecondaryRewardedVideo() {
  if (!guardPassed() || !rewardedAvailable) return;
  ++rewardedShown;
  SecondaryRewardedComplete();
}

void MyPkgManager::ShowInterstitialPrimaryElseSecondary() {
  if (!guardPassed()) return;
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
  // At most one video is shown per call. With rewardedAvailable false neither network is ready, so
  // the call ends without a reward and the caller gets no sign of it.
  if (CheckIfPrimaryRewardedReady()) {
    ShowPrimaryRewardedVideo();
  } else if (CheckIfSecondaryRewardedReady()) {
    ShowSecondaryRewardedVideo();
  }
}
void MyPkgManager::ShowRewardedSecondaryElsePrimary() {
  if (!guardPassed()) return;
  if (CheckIfSecondaryRewardedReady()) {
    ShowSecondaryRewardedVideo();
  } else if (CheckIfPrimaryRewardedReady()) {
    ShowPrimaryRewardedVideo();
  }
}

bool MyPkgManager::CheckIfPrimaryInterstitialReady() {
  return guardPassed() && isPrimaryInterstitialLoaded;
}
bool MyPkgManager::CheckIfSecondaryInterstitialReady() {
  return networkReachable;
}
bool MyPkgManager::CheckIfPrimaryRewardedReady() {
  return guardPassed() && isPrimaryRewardedLoaded && rewardedAvailable;
}
bool MyPkgManager::CheckIfSecondaryRewardedReady() {
  return networkReachable && rewardedAvailable;
}

// Has no guard of its own: a direct call rewards the listeners without counting a video.
void MyPkgManager::PrimaryRewardedComplete() {
  giveReward(kPrimary);
}
void MyPkgManager::SecondaryRewardedComplete() {
  giveReward(kSecondary);
}

void MyPkgManager::RateUs() {
  if (!guardPassed()) return;
  ++rateUsPrompts;
}
