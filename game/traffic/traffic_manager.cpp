/*
 * Puts one randomly chosen car at each usable spawn place when a level starts, and reacts to
 * vehicles entering two kinds of trigger zone. One zone hides a road block's wall and sign, the
 * other writes a log line. The parts share no state.
 */
#include "game/traffic/traffic_manager.h"

#include "game/state/pref_keys.h"
#include "game/traffic/vehicle_traffic_handler.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/prefs/preferences.h"

void TrafficManager::start() {
  // The first career level is kept free of this spawner's cars.
  if (getPref(pref::kPdCurrentLevel) == 1) return;
  if (TrafficVehiclePrefabs.empty()) return;
  for (const platform::ObjectHandle& spawnHandle : TrafficSpawns) {
    platform::GameObject* spawn = spawnHandle.get();
    if (!spawn) continue;
    // The pick indexes the template list directly, which is why an empty list has to return
    // earlier.
    const int pick = random().range(0, static_cast<int>(TrafficVehiclePrefabs.size()));
    platform::GameObject* car =
        scene().instantiate(TrafficVehiclePrefabs[static_cast<std::size_t>(pick)],
                            spawn->transform().position(), spawn->transform().rotation());
    // A failed spawn is skipped, so spawned_ can be shorter than TrafficSpawns and its indices
    // need not match.
    if (!car) continue;
    if (auto* driver = car->getComponent<Vehicle_TrafficHandler>()) {
      driver->UsedSpawnPoint = spawnHandle;
    }
    spawned_.push_back(car->handle());
  }
}

void blockRoad::onTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().compareTag("PlayerFollow")) return;
  // Wall and sign are looked up separately, so a block with only one of them works.
  if (platform::GameObject* w = wall.get()) w->setActive(false);
  if (platform::GameObject* s = sign.get()) s->setActive(false);
}

void carstopper::onTriggerEnter(platform::Collider& /*other*/) {
  platform::log::info(gameObject().name());
}
