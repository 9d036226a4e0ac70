/*
 * Each frame puts its object behind the current stop's position along the stop's forward axis,
 * raised and turned to match; with no current stop it stays where it is.
 */
#include "game/passengers/stop_arrow_placer.h"

#include "game/passengers/bus_stop.h"
#include "game/passengers/my_passenger_system.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

void StopArrowPlacer::lateUpdate() {
  const MyPassengerSystem* system = MyPassengerSystem::Instance;
  const BusStop* stop = system ? system->currentStop() : nullptr;
  if (!stop) return;
  const platform::Transform& at = stop->transform();
  transform().setPositionAndRotation(
      at.position() - at.forward() * shortOfCentre_m + platform::Vec3(0, lift_m, 0), at.rotation());
}
