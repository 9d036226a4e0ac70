#pragma once
// The bus showroom of the main menu: one bus of the catalogue on show at a time with its stat
// card, the previous and next buttons, the price and the unlock button. Choosing a bus stores
// it as "SelectedVehicle"; unlocking one spends its price in coins (the whole balance may go)
// and stores "Vehicle<n>" = "Unlocked". A locked bus cannot be played: the play button waits.
//
// Every reference is optional: a missing widget skips its step.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class BusShowroom : public platform::Component {
 public:
  // One showroom entry: the bus model shown and its price in coins.
  struct Vehicle {
    platform::ObjectHandle Bus;
    int Price = 0;
  };

  std::vector<Vehicle> Buses;  // showroom order; entry i is bus number i (scene set-up)
  std::vector<platform::ObjectHandle> specificationCards;  // stat card of each bus
  platform::Ref<platform::Button> G_Previous, G_Next, G_UnlockBtn, G_Play_btn;
  platform::Ref<platform::Text> G_CarPriceText;
  platform::ObjectHandle BusPricePanel;

  // Back to the first bus, as the garage and the main menu open.
  void InitializeGarage();
  void NextCar();
  void PreviousCar();
  void UnlockCar();
  int carIndex() const { return carIndex_; }

 private:
  void showPriceState(int index);
  int carIndex_ = 0;
};
