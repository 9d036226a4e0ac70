#include "game/traffic/traffic_pool_starter.h"

#include "game/play/game_play.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/state/traffic_density.h"
#include "game/traffic/traffic_pool.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"

void TrafficPoolStarter::start() {
  TrafficPool* p = pool.get();
  if (!p) return;
  if (GamePlay* gp = GamePlay::instance) {
    if (SimpleCarController* bus = gp->_currentCar.get()) p->Player = bus->gameObject().handle();
  }
  // The level's traffic follows the setting from the start: the pool's size and the bursts.
  auto& prefs = platform::Preferences::instance();
  // Challenges are played in heavy traffic whatever the setting: their goals (overtakes above
  // all) were sized on it, and light traffic leaves too few cars to pass.
  const bool challenge =
      VelstraPkg::MyGlobalValues::lvlmode == static_cast<int>(LevelMode::Challenge);
  const int density = challenge ? traffic_density::kHeavy : getPref(prefs, pref::kTraffic);
  p->TrafficInPool = carsForDensity(density, p->TrafficInPool);
  p->LatStart(getPref(prefs, pref::kPdCurrentLevel));
  p->NoOfSpawnsOnTrigger = spawnBurstForDensity(density);
}
