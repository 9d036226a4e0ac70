#pragma once
// SecondaryAdController: the adapter of the second advertising network, which serves an
// interstitial placement "video" and a rewarded placement "rewardedVideo". A finished rewarded
// showing calls MyPkgManager::Instance->SecondaryRewardedComplete(); a skipped or failed one
// reports only that the advert closed without a reward.
//
// The game id is a setting; when it is empty the network starts with the built-in default game
// id (a setting too) in test mode. A readiness question while the network is not started tries
// to start it again and answers false.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/services/placement_network.h"

class SecondaryAdController : public platform::Component {
 public:
  static SecondaryAdController* Instance;
  static constexpr const char* kInterstitialPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  platform::Ref<platform::PlacementAdNetwork> network;
  std::string adsGameId;         // setting
  std::string defaultAdsGameId;  // setting: used, in test mode, when adsGameId is empty

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  void LoadInterstitial();
  void ShowInterstitial();
  bool IsInterstitialReady();
  void LoadRewardedAd();
  void ShowRewardedAd();
  bool IsRewardedReady();

 private:
  void initialise();
  bool IsReady();
  void Result(platform::ShowResult result);
};
