#pragma once
// The modes and weathers sold for coins on the mode and weather screens: the long route and free
// drive, night and snow. Each has a lock veil with a buy button; buying leaves at least one coin
// (CoinRule::AboveThePrice) and stores the unlock, too few coins shows "Not enough coins".
//
// Every reference is optional: a missing veil or dialog skips its step.

#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class CoinUnlocks : public platform::Component {
 public:
  std::array<platform::ObjectHandle, 4> AllPanel_Locks;  // highway, free mode, night, snow
  platform::ObjectHandle NoCoinsPanel;

  // "Night", "Snow", "FreeMode" or "LongRouteMode"; any other name buys nothing.
  void PurchasesWithCoins(const std::string& ItemName);
  // Shows the veil of each item not bought yet.
  void Lock_Unlock_Weather();
};
