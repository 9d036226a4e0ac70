/*
 * Gives the pool the current bus as its Player before building it, because LatStart decides by
 * distance from the player which cars start hidden.
 */
#include "game/traffic/traffic_pool_starter.h"

#include "game/play/game_play.h"
#include "game/traffic/traffic_pool.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"

void TrafficPoolStarter::start() {
  TrafficPool* p = pool.get();
  if (!p) return;
  // Without a GamePlay or a current car, Player keeps its earlier value and the pool is still
  // built.
  if (GamePlay* gp = GamePlay::instance) {
    if (SimpleCarController* bus = gp->_currentCar.get()) p->Player = bus->gameObject().handle();
  }
  p->LatStart(platform::Preferences::instance().getInt("PD_CurrentLevel", 1));
}
