/*
 * Keeps the advert ids behind one persistent instance; in test mode start() swaps in the sample
 * ids and overwrites the saved coins.
 */
#include "game/services/persistent_ads_manager.h"

#include "game/state/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/preferences.h"

PersistentAdsManager* PersistentAdsManager::Instance = nullptr;

void PersistentAdsManager::awake() {
  if (Instance && Instance != this) {
    duplicate_ = true;
    scene().destroy(&gameObject());
    return;
  }
  Instance = this;
  engine().dontDestroyOnLoad(&gameObject());
}

void PersistentAdsManager::start() {
  // A duplicate that still reaches start() after awake() asked for its destruction must not write
  // the coins again.
  if (duplicate_) return;
  if (isTestAds) {
    bannerId = sampleBannerId;
    interstitialId = sampleInterstitialId;
    rewardedId = sampleRewardedId;
    secondaryGameId = sampleGameId;
    setPref(pref::kCoins, kTestCoins);
  }
  rewardedindex = 0;
}

void PersistentAdsManager::onDestroy() {
  if (Instance == this) Instance = nullptr;
}
