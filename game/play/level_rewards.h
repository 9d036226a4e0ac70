#pragma once
// LevelRewards: the offers of the result screens. Double coins (once a level, for the route's
// own payout or the challenge's reward), skipping a career level, the rate-us reward and the
// cross-promotion buttons. The revive offer is not here: it changes the level itself (its
// clock and crash count), so it stays with the outcomes in GamePlay.
//
// Lives on the GamePlay object; GamePlay::rewards() adds one when the scene did not.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class GamePlay;

namespace platform {
class Button;
}

class LevelRewards : public platform::Component {
 public:
  platform::Ref<platform::Button> doubleBtn;
  platform::ObjectHandle skiplvlBtn;
  // Store pages: the game's own (rate us) and other games of the publisher (cross-promotion).
  std::string OwnStorePage;
  std::vector<std::string> OtherGamesPages;
  bool doubleCoinsTaken = false;  // the double-coins reward of this level was paid

  void WatchRewardedForDoubleCash();
  void TakeReward_DoubleCash();
  void Challange_TakeReward_DoubleCash();
  void TakeReward_SkipLevel();
  void RateUsFtn(int amount);
  // Cross-promotion buttons: open OtherGamesPages[index] (out of range: nothing).
  void OpenOtherGame(int index);

 private:
  GamePlay* level() const;
  void spendDoubleCoins();
};
