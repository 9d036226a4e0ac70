#pragma once
// TrafficPool: the level's fixed set of traffic cars. LatStart builds it once: the cars are
// spread over PickDrop_TrafficSpawns in turn, beginning with the point after a random one; the
// ones farther than MaximumDistanceAtStart from the player start hidden and queued in
// AvailableCars. During play cars are only shown, hidden and moved, never created or destroyed:
// a car hands itself back (Vehicle_TrafficHandler::DisableThisCar) and a spawn burst
// (releaseSpawnBurst) takes hidden ones from the front of the queue.
//
// Invariant: every index in AvailableCars names a hidden car of CarsInPool, once; a shown car's
// index is not in it. checkInvariant() says whether it holds.
//
// The burst size (NoOfSpawnsOnTrigger) is 1 until the pool is built, 18 once it is, and follows
// the traffic density whenever the level controller hands a new size over (level_links).
// The bus reaches the pool through BusContacts::trafficPool, which the pool sets when created.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

class TrafficPool : public platform::Component {
 public:
  static TrafficPool* Instance;  // set by LatStart

  std::vector<platform::Template> TrafficCarsPrefabs;  // each builds a Vehicle_TrafficHandler
  // The level's initial spawn points; each object carries a Traffic_SpawnPoint.
  std::vector<platform::ObjectHandle> PickDrop_TrafficSpawns;
  std::vector<platform::ObjectHandle> CarsInPool;  // a car's IndexInPool is its index here
  std::vector<int> AvailableCars;                  // free cars, oldest first
  platform::ObjectHandle Player;
  platform::ObjectHandle TrafficCarParent;  // the cars are made under it (a root without it)
  int TrafficInPool = 0;
  int MaximumDistanceAtStart = 100;  // metres
  int NoOfSpawnsOnTrigger = 1;

  // Builds the pool; the level's set-up calls it when the level starts. The argument is not
  // used. Calling it again on a built pool does nothing (the pool is built once per level).
  void LatStart(int level);

  // Publishes the spawn-burst hook the bus's spawn zones call (BusContacts::trafficPool).
  void awake() override;
  void onDestroy() override;

  // Empty when the invariant holds, otherwise what is wrong.
  std::string checkInvariant() const;
  bool built() const { return built_; }

 private:
  bool built_ = false;
};

// Cars a spawn zone may release for a traffic density setting: 2 for 1, 4 for 2, 18 otherwise.
int spawnBurstForDensity(int density);
// Cars in a level's pool for a traffic density setting ("Traffic", game/state/traffic_density.h):
// none for 0, a third of fullPool for 1, two thirds for 2, all of it for 3 (and for values
// outside 0 to 3, which the key's range keeps out).
int carsForDensity(int density, int fullPool);

// A spawn burst: for i = 0, 1, ... below both points.size() and NoOfSpawnsOnTrigger, takes the
// car at the front of AvailableCars (skipping the point when the queue is empty), puts it at
// point i, sets its UsedSpawnPoint and shows it. Returns how many cars were shown; 0 with no
// pool. Points that are missing are skipped like an empty queue.
int releaseSpawnBurst(const std::vector<platform::ObjectHandle>& points);
// The same for a spawn zone (an object carrying a SpawnLinkedList), choosing its ForwardPoints
// when the bus's forward direction is within 90 degrees of the zone's, BackwardPoints otherwise.
int releaseSpawnBurst(platform::GameObject& zone, const platform::Vec3& busForward);
