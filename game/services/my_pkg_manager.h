#pragma once
// MyPkgManager: the one place the game asks for adverts and the rating prompt. It prepares
// every format on its first frame, shows and hides them on request, keeps the readiness flags,
// chooses between the two networks for interstitials and rewarded adverts, forwards earned
// rewards to the GiveEarnedReward listeners and launches the store's rating prompt.
//
// The two network adapters (PrimaryAdController, SecondaryAdController) live on the services
// object and are taken from their static instances on the first frame; without them nothing is
// ever ready. One instance for the whole run: the first one made becomes Instance and moves its
// object to the persistent scene; a later one (a scene reload brings one) switches itself off
// and leaves the first's flags alone.
//
// Every show, hide, request and fall-back operation does nothing while MyGlobalValues::isAdsBlock
// is set or the network is not reachable (platform reachability, or networkReachable cleared);
// readiness then answers false. Nothing is ever said to the player about any of it.
//
// Waits: the 0.2 s before the load events are subscribed and the 8 s before the rating prompt
// is prepared are real time, so a paused game does not hold them.
//
// The game's own rewards: ShowRewardedFor() shows a rewarded advert as
// ShowRewardedPrimaryElseSecondary() does and ties a request to it. Its earned() runs when the
// advert closes after being watched to the end; notEarned() when it closes early. A reward is
// never paid for an advert that was not watched.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/service_event.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/services/review_service.h"

class PrimaryAdController;
class SecondaryAdController;

class MyPkgManager : public platform::Component {
 public:
  static MyPkgManager* Instance;

  // Raised by the first network's adapter.
  static inline ServiceEvent isPrimaryBannerLoad, isPrimaryRectLoad, isPrimaryInterstitialLoad,
      isPrimaryRewardedLoad, isPrimaryRewardedEarned;
  // Listeners of earned rewards; the argument is the network's name ("primary", "secondary").
  using GiveReward = std::function<void(const std::string& network)>;
  static inline std::vector<GiveReward> GiveEarnedReward;
  static constexpr const char* kPrimaryName = "primary";
  static constexpr const char* kSecondaryName = "secondary";

  bool isPrimaryBannerHide = false;
  bool isPrimaryRectHide = false;
  bool isPrimaryInterstitialLoaded = false;
  bool isPrimaryRewardedLoaded = false;

  platform::Ref<PrimaryAdController> primaryAds;
  platform::Ref<SecondaryAdController> secondaryAds;
  // The store's review service (the services object gives it the game's store page).
  std::shared_ptr<platform::ReviewManager> reviewManager;
  std::optional<platform::ReviewInfo> playReviewInfo;

  // Cleared: this manager acts as if the network were unreachable.
  bool networkReachable = true;
  // Cleared: no rewarded advert counts as ready, whatever the networks hold.
  bool rewardedAvailable = true;
  // Read-outs: what was asked of the networks through this manager.
  int rewardedShown = 0;
  int interstitialsShown = 0;
  int rateUsPrompts = 0;
  bool bannerShown = false;  // the banner is wanted on screen (shown once it has loaded)
  bool rectShown = false;    // a rectangle is wanted on screen

  // Real seconds before the load events are subscribed, and before the prompt is prepared.
  double subscribeDelay_s = 0.2;
  double reviewDelay_s = 8.0;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;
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

  // --- The game's own rewards --------------------------------------------------------------
  struct RewardRequest {
    std::function<void()> earned;
    std::function<void()> notEarned;
  };
  // False (and nothing runs) when no rewarded advert was ready.
  bool ShowRewardedFor(RewardRequest request);
  // Either network's rewarded advert closed (the adapters call this).
  void RewardedClosed();
  // A rewarded advert asked for through ShowRewardedFor is on screen.
  bool rewardedShowing() const { return pendingReward_.has_value(); }
  // Either network has a rewarded advert ready (the guard applies).
  bool anyRewardedReady();

 private:
  bool guardPassed() const;
  void subscribe();
  void unsubscribe();
  void IsPrimaryBannerLoaded();
  void IsPrimaryRectLoaded();
  void IsPrimaryInterstitialLoaded();
  void IsPrimaryRewardedLoaded();
  void LoadReviewPanel();
  void IsReviewPanelLoaded(std::optional<platform::ReviewInfo> info, const std::string& error);
  void giveReward(const char* network);

  struct Pending {
    RewardRequest request;
    bool earned = false;
  };
  std::optional<Pending> pendingReward_;
  std::vector<std::pair<ServiceEvent*, int>> subscriptions_;
  bool duplicate_ = false;
};
