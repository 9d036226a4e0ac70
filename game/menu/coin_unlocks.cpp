/*
 * Sells modes and weathers for coins and keeps their lock veils in step with what is stored.
 * PurchasesWithCoins() looks the name up in kCoinItems, pays through spendMenuCoins() and redraws
 * the veils; the showroom pays through that same function under its own rule.
 */
#include "game/menu/coin_unlocks.h"

#include "game/menu/ui_manager.h"
#include "game/state/coins.h"
#include "game/state/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

platform::Preferences& prefs() {
  return platform::Preferences::instance();
}

struct CoinItem {
  const char* name;
  const IntPrefKey* key;
  int price;
};
// Modes and weathers sold for coins (CoinRule::AboveThePrice).
constexpr CoinItem kCoinItems[] = {
    {"Night", &pref::kNightWeather, 30500},
    {"Snow", &pref::kSnowWeather, 65000},
    {"FreeMode", &pref::kFreeMode, 50000},
    {"LongRouteMode", &pref::kHighWayMode, 30500},
};

}  // namespace

bool spendMenuCoins(int price, CoinRule rule) {
  int coins = getPref(prefs(), pref::kCoins);
  // With a price of 30500 and 30500 coins, UpToThePrice accepts and leaves 0, while AboveThePrice
  // refuses until there are 30501.
  bool enough = rule == CoinRule::UpToThePrice ? coins >= price : coins > price;
  if (!enough) return false;
  // Widened before the sign is changed, so negating cannot overflow an int.
  const int left = addCoins(-static_cast<long long>(price));
  if (UI_Manager::Instance) UI_Manager::Instance->showCoins(left);
  return true;
}

void CoinUnlocks::PurchasesWithCoins(const std::string& ItemName) {
  const CoinItem* item = nullptr;
  for (const auto& i : kCoinItems) {
    if (ItemName == i.name) item = &i;
  }
  if (item) {
    if (spendMenuCoins(item->price, CoinRule::AboveThePrice)) {
      setPref(prefs(), *item->key, 1);
    } else {
      setShown(NoCoinsPanel, true);
    }
  }
  Lock_Unlock_Weather();
}

void CoinUnlocks::Lock_Unlock_Weather() {
  // The order must match AllPanel_Locks, not kCoinItems, which lists the items differently.
  static constexpr const IntPrefKey* kKeys[4] = {&pref::kHighWayMode, &pref::kFreeMode,
                                                 &pref::kNightWeather, &pref::kSnowWeather};
  // 1 is the value a purchase stores; any other keeps the veil up.
  for (int i = 0; i < 4; ++i) setShown(AllPanel_Locks[i], getPref(prefs(), *kKeys[i]) != 1);
}
