/*
 * Steps through busList and shows the chosen bus as bars, price and model copy. busNumber_ is the
 * shared choice, and current() turns it into a bus or null. LoadBus() removes the old copy before
 * making the next, so at most one stands at a time.
 */
#include "game/menu/bus_manager.h"

#include "game/menu/ui_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace {
void setBar(const platform::Ref<platform::Slider>& bar, float value) {
  if (auto* s = bar.get()) s->setValue(value);
}
}  // namespace

Bus* BusManager::current() const {
  // Covers an empty list, where index 0 is already out of range.
  if (busNumber_ < 0 || busNumber_ >= static_cast<int>(busList.size())) return nullptr;
  return busList[busNumber_];
}

void BusManager::showStats(const Bus& bus) {
  // Bars take a fraction of the full scale: 140 km/h of 280 gives 0.5.
  setBar(speedSlider, bus.speed / kTopSpeedOnBar_kmh);
  setBar(accelerationSlider, bus.acceleration / kRatingOnBar);
  setBar(handlingSlider, bus.handling / kRatingOnBar);
  setBar(passangerCapacitySlider, static_cast<float>(bus.passengerCapacity) / kRatingOnBar);
  setBar(comfortSlider, static_cast<float>(bus.comfort) / kRatingOnBar);
  setBar(fuelConsumptionSlider, bus.fuelConsumption / kRatingOnBar);
  if (auto* t = price.get()) t->text = std::to_string(bus.price);
}

void BusManager::start() {
  busNumber_ = 0;
  if (Bus* b = current()) showStats(*b);
}

void BusManager::garageLoad() {
  // The bus is looked up when the delay ends, so a choice made meanwhile is the one loaded.
  invoke("LoadBus", kLoadDelay_s, [this] { LoadBus(); });
}

void BusManager::LoadBus() {
  DestroyBus();
  Bus* b = current();
  if (!b) return;
  if (b->BusModel) {
    platform::Transform* parent = modelStand ? &modelStand.get()->transform() : nullptr;
    if (auto* copy = scene().instantiate(b->BusModel, parent)) busModel_ = copy->handle();
  }
  setShown(buyButton, !b->purchased);
}

void BusManager::next() {
  // Stops at the last bus without wrapping round. The size is made an int first, so an empty list
  // gives -1.
  if (busNumber_ < static_cast<int>(busList.size()) - 1) ++busNumber_;
  if (Bus* b = current()) showStats(*b);
  LoadBus();
}

void BusManager::previous() {
  if (busNumber_ > 0) --busNumber_;
  if (Bus* b = current()) showStats(*b);
  LoadBus();
}

void BusManager::DestroyBus() {
  if (auto* model = busModel_.get()) scene().destroy(model);
  busModel_.reset();
}

void BusManager::OnBuy() {
  if (Bus* b = current()) b->purchased = true;
  setShown(buyButton, false);
}
