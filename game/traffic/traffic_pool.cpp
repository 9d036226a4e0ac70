/*
 * Fills a fixed pool of traffic cars once per level and shows hidden ones again in bursts when the
 * bus enters a spawn zone. AvailableCars is a queue of indices into CarsInPool, and the rule tying
 * them together is that a car is queued exactly while it is hidden. Bursts take cars from the
 * front of that queue and place them at the zone's points. Zones and settings reach the pool
 * through hooks that look up the shared Instance, which stays null until the pool is built.
 */
#include "game/traffic/traffic_pool.h"

#include <algorithm>
#include <set>

#include "game/play/bus_contacts.h"
#include "game/play/level_links.h"
#include "game/state/traffic_density.h"
#include "game/traffic/traffic_node.h"
#include "game/traffic/vehicle_traffic_handler.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

TrafficPool* TrafficPool::Instance = nullptr;

namespace {

constexpr int kBuiltBurst = 18;
constexpr int kBurstDensity1 = 2;
constexpr int kBurstDensity2 = 4;

Vehicle_TrafficHandler* handlerOf(const platform::ObjectHandle& car) {
  platform::GameObject* object = car.get();
  return object ? object->getComponent<Vehicle_TrafficHandler>() : nullptr;
}

}  // namespace

// Densities 1 and 2 give bursts of 2 and 4 cars; any other value gives the built-in 18.
int spawnBurstForDensity(int density) {
  return density == 1 ? kBurstDensity1 : density == 2 ? kBurstDensity2 : kBuiltBurst;
}

// Light and normal traffic get a share of the full pool. Multiplying before the integer division
// keeps small shares from being cut to zero too early; the result is rounded down.
int carsForDensity(int density, int fullPool) {
  using namespace traffic_density;
  if (fullPool <= 0 || density == kNone) return 0;
  if (density == kLight || density == kNormal) return fullPool * density / kHeavy;
  return fullPool;
}

void TrafficPool::awake() {
  // The bus's spawn zones release their bursts through this; with the pool not yet built (or
  // gone) a burst finds no Instance and does nothing.
  BusContacts::trafficPool = [](platform::GameObject& zone, const platform::Vec3& busForward) {
    return releaseSpawnBurst(zone, busForward);
  };
}

void TrafficPool::LatStart(int /*level*/) {
  // A repeated call must do nothing, as it would otherwise clear the lists and fill the scene with
  // a second set of cars.
  if (built_) return;
  built_ = true;
  Instance = this;
  AvailableCars.clear();
  CarsInPool.clear();
  const int spawnCount = static_cast<int>(PickDrop_TrafficSpawns.size());
  const bool canFill = TrafficInPool > 0 && spawnCount > 0 && !TrafficCarsPrefabs.empty();
  // A pool size of zero or less is accepted silently; the warning is for a pool that was asked for
  // but cannot be filled.
  if (TrafficInPool > 0 && !canFill) {
    platform::log::warning("TrafficPool on '" + gameObject().name() +
                           "': no car templates or spawn points; the pool stays empty");
  }
  if (canFill) {
    platform::Transform* parent = TrafficCarParent ? &TrafficCarParent.get()->transform() : nullptr;
    platform::GameObject* player = Player.get();
    int s = random().range(0, spawnCount);
    CarsInPool.reserve(static_cast<std::size_t>(TrafficInPool));
    for (int i = 0; i < TrafficInPool; ++i) {
      const int pick = random().range(0, static_cast<int>(TrafficCarsPrefabs.size()));
      // Starts at a random place and then goes round in turn, so no place is used twice before all
      // have been used. With 5 places and s starting at 3, the order is 4, 0, 1, 2, 3.
      s = (s + 1) % spawnCount;
      platform::GameObject* spawn = PickDrop_TrafficSpawns[static_cast<std::size_t>(s)].get();
      platform::Vec3 position{0};
      platform::Quat rotation = platform::math::identity();
      if (spawn) {
        position = spawn->transform().position();
        rotation = spawn->transform().rotation();
      }
      platform::GameObject* car = scene().instantiate(
          TrafficCarsPrefabs[static_cast<std::size_t>(pick)], position, rotation, parent);
      // A failed car still takes a slot, as an empty handle, so that IndexInPool stays equal to
      // the car's position in CarsInPool.
      CarsInPool.push_back(car ? car->handle() : platform::ObjectHandle());
      if (!car) continue;
      if (auto* driver = car->getComponent<Vehicle_TrafficHandler>()) {
        driver->Player = Player;
        driver->IndexInPool = i;
        driver->UsedSpawnPoint = spawn ? spawn->handle() : platform::ObjectHandle();
      }
      // Cars far from the player are hidden and queued together, which keeps the queue rule.
      // Nearby cars stay on the road from the start, and without a player all of them do.
      if (player &&
          platform::math::distance(car->transform().position(), player->transform().position()) >
              static_cast<float>(MaximumDistanceAtStart)) {
        car->setActive(false);
        AvailableCars.push_back(i);
      }
    }
  }
  NoOfSpawnsOnTrigger = kBuiltBurst;
  // The level controller hands the burst size over when the player saves the in-game settings.
  level_links::setSpawnBurstSink([](int cars) {
    if (TrafficPool::Instance) TrafficPool::Instance->NoOfSpawnsOnTrigger = cars;
  });
}

void TrafficPool::onDestroy() {
  // A null Instance goes on to the cleanup, because awake installs the zone hook before LatStart
  // sets Instance.
  if (Instance != this && Instance != nullptr) return;  // another level's pool owns the hooks
  Instance = nullptr;
  level_links::setSpawnBurstSink(nullptr);
  BusContacts::trafficPool = nullptr;
}

// Checks the queue rule in both directions and returns the first breach as text, or an empty
// string if it holds. Slots whose car no longer exists pass either way.
std::string TrafficPool::checkInvariant() const {
  std::set<int> seen;
  for (int index : AvailableCars) {
    if (index < 0 || index >= static_cast<int>(CarsInPool.size())) {
      return "queued index " + std::to_string(index) + " is not a pool car";
    }
    if (!seen.insert(index).second) {
      return "index " + std::to_string(index) + " is queued twice";
    }
    platform::GameObject* car = CarsInPool[static_cast<std::size_t>(index)].get();
    if (car && car->activeSelf()) {
      return "index " + std::to_string(index) + " is queued but its car is shown";
    }
  }
  for (std::size_t i = 0; i < CarsInPool.size(); ++i) {
    platform::GameObject* car = CarsInPool[i].get();
    if (car && !car->activeSelf() && !seen.count(static_cast<int>(i))) {
      return "car " + std::to_string(i) + " is hidden but not queued";
    }
  }
  return {};
}

// Returns the number of cars shown, which can be below the burst size. The limit counts points
// tried, not cars shown: a missing point or car uses up its turn and is not made up for further
// down the list.
int releaseSpawnBurst(const std::vector<platform::ObjectHandle>& points) {
  TrafficPool* pool = TrafficPool::Instance;
  if (!pool) return 0;
  int shown = 0;
  const int limit = std::min(static_cast<int>(points.size()), pool->NoOfSpawnsOnTrigger);
  for (int i = 0; i < limit; ++i) {
    platform::GameObject* point = points[static_cast<std::size_t>(i)].get();
    if (!point || pool->AvailableCars.empty()) continue;
    const int index = pool->AvailableCars.front();
    platform::GameObject* car = index >= 0 && index < static_cast<int>(pool->CarsInPool.size())
                                    ? pool->CarsInPool[static_cast<std::size_t>(index)].get()
                                    : nullptr;
    // Taken off the queue before the car is tested, so an index whose car is gone does not block
    // the front for later bursts.
    pool->AvailableCars.erase(pool->AvailableCars.begin());
    if (!car) continue;
    car->transform().setPositionAndRotation(point->transform().position(),
                                            point->transform().rotation());
    if (auto* driver = handlerOf(pool->CarsInPool[static_cast<std::size_t>(index)])) {
      driver->UsedSpawnPoint = point->handle();
    }
    // Shown last, so the car is already in place and knows its spawn point when it becomes active.
    car->setActive(true);
    ++shown;
  }
  return shown;
}

int releaseSpawnBurst(platform::GameObject& zone, const platform::Vec3& busForward) {
  auto* list = zone.getComponent<SpawnLinkedList>();
  if (!list || !TrafficPool::Instance) return 0;
  // The sign of the dot product tells which way the bus crosses; a bus exactly side-on gives 0 and
  // counts as going the zone's way.
  const bool sameWay = glm::dot(busForward, zone.transform().forward()) >= 0;
  return releaseSpawnBurst(sameWay ? list->ForwardPoints : list->BackwardPoints);
}
