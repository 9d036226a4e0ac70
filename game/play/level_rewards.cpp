/*
 * Pays the offers of the result screens and updates their labels and buttons. The two double-coins
 * payments share doubleCoinsTaken: whichever pays first closes the offer for both. GamePlay is
 * looked up on the same object at each call, and where it is missing the coins are still handled
 * but its labels and panels are left alone.
 */
#include "game/play/level_rewards.h"

#include <algorithm>
#include <optional>

#include "game/play/bus_contacts.h"
#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/play/play_helpers.h"
#include "game/services/store_pages.h"
#include "game/state/coins.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"

using namespace play_detail;

GamePlay* LevelRewards::level() const {
  return gameObject().getComponent<GamePlay>();
}

// Pays nothing itself: it takes one off the ad-try counter, stopping at 0, and greys out the
// button so that a second press cannot start the offer again.
void LevelRewards::WatchRewardedForDoubleCash() {
  if (doubleCoinsTaken) return;
  setPref(prefs(), pref::kAdTry, std::max(0, getPref(prefs(), pref::kAdTry) - 1));
  if (auto* b = doubleBtn.get()) b->interactable = false;
}

// The offer is spent once paid: the button goes away with it.
void LevelRewards::spendDoubleCoins() {
  doubleCoinsTaken = true;
  if (auto* b = doubleBtn.get()) {
    b->interactable = false;
    b->gameObject().setActive(false);
  }
}

void LevelRewards::TakeReward_DoubleCash() {
  if (doubleCoinsTaken) return;
  // The route's own payout once more, not the balance: the label promises the coins just won.
  int payout = 0;
  // The payout is read from the bus, so without a bus or its BusContacts it stays 0, and the offer
  // is spent all the same. With a payout of 500, 500 coins are added and the label shows 1000.
  GamePlay* gp = level();
  if (auto* bus = gp ? gp->_currentCar.get() : nullptr) {
    if (auto* c = bus->gameObject().getComponent<BusContacts>()) payout = c->RoutePayout;
  }
  addCoins(payout);
  if (gp) setObjectText(gp->_TextMore.get(), std::to_string(saturatingAdd(payout, payout)));
  spendDoubleCoins();
}

void LevelRewards::Challange_TakeReward_DoubleCash() {
  if (doubleCoinsTaken) return;
  std::optional<int> reward = level_links::challengeReward();
  // With no challenge to pay for, the offer stays open, as this returns before spendDoubleCoins().
  if (!reward) return;
  int r = std::max(0, *reward);
  addCoins(r);
  GamePlay* gp = level();
  if (auto* row = gp ? gp->_challengeReward.get() : nullptr) {
    const auto& children = row->transform().children();
    // The amount is the row's second child; a row with fewer children keeps its text.
    if (children.size() >= 2) setObjectText(&children[1]->gameObject(), std::to_string(r));
  }
  if (gp) setObjectText(gp->_TextMore.get(), std::to_string(saturatingAdd(r, r)));
  spendDoubleCoins();
}

void LevelRewards::TakeReward_SkipLevel() {
  const GamePlay* gp = level();
  if (gp && gp->mode == 2) {
    int unlocked = getPref(prefs(), pref::kLevelsUnlockedS);
    // Only a skip at the edge of progress unlocks a level: with 5 unlocked, skipping level 5
    // raises the counter, while skipping level 3 leaves it alone.
    if (getPref(prefs(), pref::kPdCurrentLevel) >= unlocked) {
      addToCounter(pref::kLevelsUnlockedS, 1, unlocked);
    }
  }
  show(skiplvlBtn, false);
}

void LevelRewards::RateUsFtn(int amount) {
  addCoins(amount);
  // Saved before the store page opens, so the reward is already written when the player leaves the
  // game.
  prefs().save();
  if (GamePlay* gp = level()) show(gp->CompleteCongratesPanel, false);
  store_pages::open(OwnStorePage);
}

void LevelRewards::OpenOtherGame(int index) {
  if (index >= 0 && index < static_cast<int>(OtherGamesPages.size())) {
    store_pages::open(OtherGamesPages[static_cast<std::size_t>(index)]);
  }
}
