#pragma once
// Overtaking cars and motorbikes on the small traffic world (traffic_fixture.h), placed the way
// a level scene places them: at a spawn point, outside any pool.

#include "game/traffic/bike_traffic_handler.h"
#include "game/traffic/motorbikes.h"
#include "game/traffic/overtaking_cars.h"
#include "game/traffic/vehicle_traffic_overtake.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "traffic_fixture.h"

namespace traffic_test {

inline VehicleTrafficOverTake* overtaker(TrafficWorld& w, platform::GameObject* spawn,
                                         const OvertakingCarTuning& tuning = {}) {
  platform::GameObject* o =
      w.scene().instantiate(overtakingCarTemplate(sedanModel(), tuning),
                            spawn->transform().position(), spawn->transform().rotation());
  auto* driver = o->getComponent<VehicleTrafficOverTake>();
  driver->usedSpawnPoint = spawn->handle();
  driver->currentNode = spawn->getComponent<Traffic_SpawnPoint>()->FirstNode;
  driver->player = w.player->handle();
  return driver;
}

inline BikeTrafficHandler* motorbike(TrafficWorld& w, platform::GameObject* spawn,
                                     const MotorbikeModel& model = roadsterModel()) {
  platform::GameObject* o = w.scene().instantiate(
      motorbikeTemplate(model), spawn->transform().position(), spawn->transform().rotation());
  auto* rider = o->getComponent<BikeTrafficHandler>();
  rider->usedSpawnPoint = spawn->handle();
  rider->player = w.player->handle();
  return rider;
}

template <class Driver>
platform::RigidBody* bodyOfPlaced(Driver* d) {
  return d->gameObject().template getComponent<platform::RigidBody>();
}
template <class Driver>
void pinPlaced(Driver* d) {
  bodyOfPlaced(d)->setIsKinematic(true);
}

// Sedan: the middle sensor sits 2.15 m ahead of the car's origin, 0.85 m up.
inline constexpr float kSedanSensorZ = 2.15f;

}  // namespace traffic_test
