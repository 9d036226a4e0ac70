#pragma once
// The bus catalogue viewer: shows one catalogue bus at a time as stat bars, its price and a copy
// of its model, and marks it bought (in the catalogue only, for the run; no coins change hands).

#include <vector>

#include "game/state/bus.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

class BusManager : public platform::Component {
 public:
  static constexpr float kTopSpeedOnBar_kmh = 280.0f;
  static constexpr float kRatingOnBar = 100.0f;
  static constexpr double kLoadDelay_s = 0.5;

  std::vector<Bus*> busList;  // shared description assets, display order
  int totalBuses = 0;
  platform::Ref<platform::Slider> speedSlider, accelerationSlider, handlingSlider,
      passangerCapacitySlider, comfortSlider, fuelConsumptionSlider;
  platform::ObjectHandle buyButton;
  platform::Ref<platform::Text> price;
  // Where model copies are placed (their parent), or the scene root when absent.
  platform::ObjectHandle modelStand;

  void start() override;

  void garageLoad();
  void LoadBus();
  void next();
  void previous();
  void DestroyBus();
  void OnBuy();

  int busNumber() const { return busNumber_; }
  platform::GameObject* busModel() const { return busModel_.get(); }

 private:
  void showStats(const Bus& bus);
  Bus* current() const;

  int busNumber_ = 0;
  platform::ObjectHandle busModel_;
};
