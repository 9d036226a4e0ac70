/*
 * Steps through the showroom's buses, showing one model and its stat card at a time, and sells the
 * locked ones for coins. carIndex_ ties the parts together: it indexes Buses, specificationCards
 * and the stored unlock keys alike. NextCar() and PreviousCar() hide the old model, move the
 * index, let showPriceState() set the price, unlock and play widgets, and store the bus as
 * selected.
 */
#include "game/menu/bus_showroom.h"

#include "game/menu/ui_manager.h"
#include "game/state/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

platform::Preferences& prefs() {
  return platform::Preferences::instance();
}

bool busUnlocked(int index) {
  // Anything stored other than exactly "Unlocked" counts as locked.
  return getPref(prefs(), pref::kVehicle, index) == "Unlocked";
}

void showButton(const platform::Ref<platform::Button>& b, bool shown) {
  if (auto* button = b.get()) button->gameObject().setActive(shown);
}

void setClickable(const platform::Ref<platform::Button>& b, bool clickable) {
  if (auto* button = b.get()) button->interactable = clickable;
}

}  // namespace

void BusShowroom::showPriceState(int index) {
  // Also turns away index 0 of an empty list, which InitializeGarage() passes.
  if (index < 0 || index >= static_cast<int>(Buses.size())) return;
  if (busUnlocked(index)) {
    showButton(G_UnlockBtn, false);
    setClickable(G_Play_btn, true);
    setShown(BusPricePanel, false);
    if (auto* t = G_CarPriceText.get()) t->text.clear();
    return;
  }
  showButton(G_UnlockBtn, true);
  setClickable(G_Play_btn, false);
  // With 5 buses this is index 4. Only the display differs: UnlockCar() still charges its Price.
  bool last = index == static_cast<int>(Buses.size()) - 1;
  if (last) {
    // The last bus is the showroom's surprise: its price is not shown.
    if (auto* t = G_CarPriceText.get()) t->text.clear();
    setShown(BusPricePanel, false);
  } else {
    if (auto* t = G_CarPriceText.get()) t->text = std::to_string(Buses[index].Price);
    setShown(BusPricePanel, true);
  }
}

void BusShowroom::InitializeGarage() {
  // These two settings last only when the list is empty; otherwise showPriceState(0) sets both
  // buttons again.
  showButton(G_UnlockBtn, false);
  setClickable(G_Play_btn, true);
  carIndex_ = 0;
  showPriceState(0);
  int last = static_cast<int>(Buses.size()) - 1;
  if (carIndex_ == 0) {
    showButton(G_Previous, false);
    showButton(G_Next, true);
  } else {
    showButton(G_Previous, true);
    showButton(G_Next, carIndex_ != last);
  }
  if (!Buses.empty()) setShown(Buses[0].Bus, true);
}

void BusShowroom::NextCar() {
  // This is -1 for an empty list, so the check below returns then too.
  int last = static_cast<int>(Buses.size()) - 1;
  if (carIndex_ >= last) return;  // the button is hidden there; a stray call changes nothing
  setShown(Buses[carIndex_].Bus, false);
  carIndex_ += 1;
  showButton(G_Previous, true);
  showPriceState(carIndex_);
  if (carIndex_ == last) showButton(G_Next, false);
  setShown(Buses[carIndex_].Bus, true);
  // All cards are hidden first, so whichever was open goes; the list may be shorter than Buses,
  // and a bus beyond its end shows no card.
  for (const auto& card : specificationCards) setShown(card, false);
  if (carIndex_ < static_cast<int>(specificationCards.size()))
    setShown(specificationCards[carIndex_], true);
  // The bus on show becomes the selected one even while locked; the play button, switched off by
  // showPriceState(), is what holds it back.
  setPref(prefs(), pref::kSelectedVehicle, carIndex_);
  prefs().save();
}

void BusShowroom::PreviousCar() {
  if (carIndex_ <= 0 || carIndex_ >= static_cast<int>(Buses.size())) return;
  int last = static_cast<int>(Buses.size()) - 1;
  // Read before the index moves: the next button is hidden only at the last bus, so only leaving
  // that one has to bring it back.
  bool wasLast = carIndex_ == last;
  setShown(Buses[carIndex_].Bus, false);
  carIndex_ -= 1;
  if (carIndex_ == 0) showButton(G_Previous, false);
  if (wasLast) showButton(G_Next, true);
  showPriceState(carIndex_);
  for (const auto& card : specificationCards) setShown(card, false);
  if (carIndex_ < static_cast<int>(specificationCards.size()))
    setShown(specificationCards[carIndex_], true);
  setShown(Buses[carIndex_].Bus, true);
  setPref(prefs(), pref::kSelectedVehicle, carIndex_);
  prefs().save();
}

void BusShowroom::UnlockCar() {
  if (carIndex_ < 0 || carIndex_ >= static_cast<int>(Buses.size())) return;
  // Too few coins leaves the showroom as it is: the price stays on show.
  if (!spendMenuCoins(Buses[carIndex_].Price, CoinRule::UpToThePrice)) return;
  setPref(prefs(), pref::kVehicle, carIndex_, "Unlocked");
  showButton(G_UnlockBtn, false);
  setClickable(G_Play_btn, true);
  if (auto* t = G_CarPriceText.get()) t->text.clear();
}
