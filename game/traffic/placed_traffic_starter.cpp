/*
 * Decides once, at start, which placed vehicles are shown, by switching whole objects on or off
 * according to the density in force.
 */
#include "game/traffic/placed_traffic_starter.h"

#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/state/traffic_density.h"
#include "game/traffic/traffic_pool.h"
#include "platform/core/game_object.h"

void PlacedTrafficStarter::start() {
  const bool challenge =
      VelstraPkg::MyGlobalValues::lvlmode == static_cast<int>(LevelMode::Challenge);
  const int density = challenge ? traffic_density::kHeavy : getPref(pref::kTraffic);
  const int keep = carsForDensity(density, static_cast<int>(vehicles.size()));
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    if (platform::GameObject* v = vehicles[i].get()) v->setActive(static_cast<int>(i) < keep);
  }
  // Must follow the loop above: these vehicles are also in that list, and heavy density would show
  // them again.
  if (challenge) {
    for (const platform::ObjectHandle& h : notInChallenges) {
      if (platform::GameObject* v = h.get()) v->setActive(false);
    }
  }
  if (platform::GameObject* path = pathTraffic.get()) {
    path->setActive(density != traffic_density::kNone);
  }
}
