#pragma once
// Menu: the advert test panel, for checking every format and network by hand. While enabled it
// listens to earned rewards: a reward writes the network's name in statusText and, when
// MyGlobalValues::rewardType is one of the game's reward words, logs that word. Its buttons call
// the operations below; the banner and rectangle buttons also send an engine-analytics event.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Text;
}

class Menu : public platform::Component {
 public:
  // The test panel's own analytics events (engine analytics).
  static constexpr const char* kShowBannerEvent = "test_show_banner";
  static constexpr const char* kHideBannerEvent = "test_hide_banner";
  static constexpr const char* kShowRectEvent = "test_show_rectangle";
  static constexpr const char* kHideRectEvent = "test_hide_rectangle";

  platform::Ref<platform::Text> statusText;

  void onEnable() override;
  void onDisable() override;

  void ShowBanner();
  void RequestSmartBanner();
  void HideBanner();
  void ShowRect();
  void HideRect();
  void ShowPrimaryInterstitial();
  void ShowSecondaryInterstitial();
  void ShowPrimaryRewarded();
  void ShowSecondaryRewarded();
  void ShowInterstitialPrimaryElseSecondary();
  void ShowInterstitialSecondaryElsePrimary();
  void ShowRewardedPrimaryElseSecondary();
  void ShowRewardedSecondaryElsePrimary();
  void Restart();
  void Rate();

 private:
  void rewarded(const std::string& network);
  std::shared_ptr<bool> listening_;
};
