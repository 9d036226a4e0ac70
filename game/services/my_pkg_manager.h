#pragma once
// MyPkgManager: the one place the game asks for adverts and the rating prompt. This build has
// no advertising network: a stand-in network keeps a rewarded advert always ready (switch it
// off with rewardedAvailable for tests), "shows" adverts by counting them, and reports an
// earned reward to the GiveEarnedReward listeners at once.
//
// One instance for the whole run: the first one made becomes Instance and moves its object to
// the persistent scene (it survives scene loads); any later one switches itself off.
// Every show, hide and request operation does nothing while VelstraPkg::MyGlobalValues::
// isAdsBlock is set or the network is not reachable; readiness then answers false.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

class MyPkgManager : public platform::Component {
 public:
  static MyPkgManager* Instance;

  // Listeners of earned rewards; the argument is the network's name ("primary", "secondary").
  using GiveReward = std::function<void(const std::string& network)>;
  static inline std::vector<GiveReward> GiveEarnedReward;

  bool isPrimaryBannerHide = false;
  bool isPrimaryRectHide = false;
  bool isPrimaryInterstitialLoaded = true;
  bool isPrimaryRewardedLoaded = true;

  // --- Stand-in network ----------------------------------------------------------------------
  bool rewardedAvailable = true;  // both networks always have a rewarded advert ready
  bool networkReachable = true;
  int rewardedShown = 0;
  int interstitialsShown = 0;
  int rateUsPrompts = 0;
  bool bannerShown = false;
  bool rectShown = false;

  void awake() override;
  void onDestroy() override;

  void RequestPrimaryBanner(const std::string& position, const std::string& adType);
  void ShowPrimaryBanner();
  void HidePrimaryBanner();
  void ShowPrimaryRect();
  void ShowPrimaryRect(const std::string& position);
  void HidePrimaryRect();
  void ShowPrimaryInterstitial();
  void ShowSecondaryInterstitial();
  void ShowPrimaryRewardedVideo();
  void ShowSecondaryRewardedVideo();
  void ShowInterstitialPrimaryElseSecondary();
  void ShowInterstitialSecondaryElsePrimary();
  void ShowRewardedPrimaryElseSecondary();
  void ShowRewardedSecondaryElsePrimary();
  bool CheckIfPrimaryInterstitialReady();
  bool CheckIfSecondaryInterstitialReady();
  bool CheckIfPrimaryRewardedReady();
  bool CheckIfSecondaryRewardedReady();
  void PrimaryRewardedComplete();
  void SecondaryRewardedComplete();
  void RateUs();

 private:
  bool guardPassed() const;
  bool duplicate_ = false;
};
