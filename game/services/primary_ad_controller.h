#pragma once
// PrimaryAdController: the adapter of the first advertising network (banner, medium
// rectangle, interstitial, rewarded advert) for MyPkgManager. It lives on the services object,
// next to the network it drives (network, wired in scene set-up), and raises MyPkgManager's
// static load and reward events.
//
// Unit ids are settings; an empty one falls back to the network's published sample id (also a
// setting). The alternative banner and rectangle ids are used when not empty and the preference
// "CurrentLevel" is even; no code writes that key, so it reads 0 and a non-empty alternative id
// always wins.
//
// Created while adverts are blocked (MyGlobalValues::isAdsBlock), it does nothing at all: no
// Instance, no network start.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/services/advert_network.h"

class PrimaryAdController : public platform::Component {
 public:
  static PrimaryAdController* Instance;

  // A scene-wired event list: each entry runs when the network reports.
  using EventList = std::vector<std::function<void()>>;

  platform::Ref<platform::LocalAdNetwork> network;

  // Current views and adverts of the network, or 0.
  platform::AdHandle bannerView = 0, rectView = 0, interstitialAd = 0, rewardedAd = 0;

  // --- Settings --------------------------------------------------------------------------------
  std::string bannerId, rectId, intersitialId, rewardedId;
  std::string bannerIdAlternative, rectIdAlternative;
  std::string sampleBannerId, sampleInterstitialId, sampleRewardedId;
  std::string testDeviceId;

  EventList OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent,
      OnUserEarnedRewardEvent, OnAdClosedEvent, OnAdLeavingApplicationEvent;

  void awake() override;
  void onDestroy() override;

  void RequestBannerAd(const std::string& bannerPosition, const std::string& adType);
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void RequestRectAd(const std::string& rectPosition);
  void ShowRect();
  void HideRect();
  void DestroyRect();
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void DestroyInterstitialAd();
  void RequestAndLoadRewardedAd();
  void ShowRewardedAd();
  bool IsRewardedReady() const;  // a rewarded handle exists, loaded or not

  // The unit id a request uses (exposed for tests).
  std::string bannerUnitId() const;
  std::string rectUnitId() const;
  // "bottomleft" is the bottom-left corner; anything else the top of the screen.
  static platform::AdPosition GetPos(const std::string& position);
  // The extras every request carries (the kit's request builder).
  struct AdRequest {
    std::string testDevice;
    bool childDirected = false;
    std::vector<std::pair<std::string, std::string>> extras;
  };
  AdRequest CreateAdRequest() const;
  const AdRequest& lastRequest() const { return lastRequest_; }

 private:
  platform::AdEvents viewEvents(void (*raise)());
  platform::LocalAdNetwork* kit() const { return network.get(); }
  AdRequest lastRequest_;
  bool blocked_ = false;
};
