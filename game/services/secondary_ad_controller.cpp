/*
 * Connects a placement-based advert network to MyPkgManager. Waking fills in the placement table
 * and enabling starts the network unless adverts are blocked. Load and show calls go straight to
 * the network, while a readiness question also retries a start that has not taken effect. The
 * outcome of a rewarded showing comes back through a callback and ends in Result, which informs
 * the manager.
 */
#include "game/services/secondary_ad_controller.h"

#include "game/services/my_pkg_manager.h"
#include "game/state/global_values.h"

SecondaryAdController* SecondaryAdController::Instance = nullptr;

void SecondaryAdController::awake() {
  Instance = this;
  if (platform::PlacementAdNetwork* n = network.get()) {
    n->placements[kInterstitialPlacement] = platform::AdFormat::Interstitial;
    n->placements[kRewardedPlacement] = platform::AdFormat::Rewarded;
  }
}

void SecondaryAdController::onEnable() {
  if (!VelstraPkg::MyGlobalValues::isAdsBlock) initialise();
}

void SecondaryAdController::onDestroy() {
  // Another instance may have taken the pointer since, so only its current owner clears it.
  if (Instance == this) Instance = nullptr;
}

void SecondaryAdController::initialise() {
  platform::PlacementAdNetwork* n = network.get();
  if (!n) return;
  // Test mode exactly when no game id is configured.
  const bool testMode = adsGameId.empty();
  n->initialise(testMode ? defaultAdsGameId : adsGameId, testMode);
}

bool SecondaryAdController::IsReady() {
  platform::PlacementAdNetwork* n = network.get();
  if (!n) return false;
  if (n->isInitialised()) return n->isReady();
  initialise();
  return false;
}

bool SecondaryAdController::IsInterstitialReady() {
  // IsReady is false without a network, so the dereference after && never meets null.
  return IsReady() && network->isReady(kInterstitialPlacement);
}

bool SecondaryAdController::IsRewardedReady() {
  return IsReady() && network->isReady(kRewardedPlacement);
}

void SecondaryAdController::LoadInterstitial() {
  if (auto* n = network.get()) n->load(kInterstitialPlacement);
}

void SecondaryAdController::LoadRewardedAd() {
  if (auto* n = network.get()) n->load(kRewardedPlacement);
}

void SecondaryAdController::ShowInterstitial() {
  if (auto* n = network.get()) n->show(kInterstitialPlacement);
}

void SecondaryAdController::ShowRewardedAd() {
  platform::PlacementAdNetwork* n = network.get();
  if (!n) return;
  // The callback holds a Ref and checks it, so a late result is dropped once the controller is
  // gone.
  n->show(kRewardedPlacement,
          [self = platform::Ref<SecondaryAdController>(this)](platform::ShowResult r) {
            if (SecondaryAdController* s = self.get()) s->Result(r);
          });
}

void SecondaryAdController::Result(platform::ShowResult result) {
  MyPkgManager* m = MyPkgManager::Instance;
  if (!m) return;
  // Failed or skipped: nothing is earned.
  if (result == platform::ShowResult::Finished) m->SecondaryRewardedComplete();
  // Runs for each outcome, and after the reward when there is one.
  m->RewardedClosed();
}
