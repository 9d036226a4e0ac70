#pragma once
// PersistentAdsManager: the older advert holder, kept for what the game still reads from it.
// The bus's route level end pays coins only while Mode is not 0; isTestAds (a setting, off in
// the shipped settings) replaces the id fields with the networks' published sample ids and sets
// "Coins" to 10000000 at every start, for testing the shop. Its advert operations are empty: the
// rewarded question answers true, the second network's interstitial question false.
//
// One for the run: the first becomes Instance and survives scene loads; a later one destroys its
// own object.

#include <string>

#include "platform/core/component.h"

class PersistentAdsManager : public platform::Component {
 public:
  static PersistentAdsManager* Instance;
  static constexpr int kTestCoins = 10000000;

  // Ids of both networks (settings), and the published sample ids that replace them in test mode.
  std::string bannerId, interstitialId, rewardedId, secondaryGameId;
  std::string sampleBannerId, sampleInterstitialId, sampleRewardedId, sampleGameId;
  bool isTestAds = false;
  int rewardedindex = 0;
  int Mode = 0;
  int Weather = 0, adtry = 0;  // kept from the old layer; nothing reads them

  void awake() override;
  void start() override;
  void onDestroy() override;

  bool IsRewardedReady() const { return true; }
  bool IsSecondaryInterstitialReady() const { return false; }

 private:
  bool duplicate_ = false;
};
