#pragma once
// BusContacts: what the route bus does when it touches the level — trigger zones along the route
// (analytics markers, the parking finish, failure zones, traffic spawn zones, bus-stop bays) and
// collisions with traffic cars — and the two routines that close a level from the bus's side
// (FinishLevel for route levels, Parking_FinishLevel for parking levels).
//
// Scene set-up: on the bus object, next to its SimpleCarController (found there when created if
// `car` is not wired) and its RigidBody. Reaches its GamePlay (see `level`), the level's
// StopScoring (stop_scoring.h), AudioManager::instance and MyPkgManager::Instance; each missing
// one skips its step.
//
// Zone tags (the tag of the object the bus touches):
//   "EventPoint"   entered: the zone is removed, analytics "P" + the zone's name
//   "FinishPoint"  entered: the zone is removed, Parking_FinishLevel()
//   "FailCollider" entered: the fail panel, sounds paused, driving display hidden
//   "SpawnPoint"   entered (not in GamePlay mode 3): one traffic burst (testSpawning)
//   "BusStation"   every physics step inside, once below 10 km/h: the stop is graded, doors
//                  open, the bus-stop view opens, the zone is removed (so it scores once)
//   "AICar"        collision at 10 km/h or more: a counted crash (the last allowed one offers the
//                  revive or fails the level); "Grounds" and anything else are ignored. One
//                  collision is one crash: a car counts once per contact, however many of its
//                  colliders touch, and not again within crashCoolDown_s of its last crash
//                  (CrashContacts).
// Handlers run after the physics step (never inside it), so they may remove zones freely.
//
// Preferences: "PD_CurrentLevel", "LevelsUnlocked_s", "NightWeather", "Coins",
// "Parking_CurrentLevel", "Parking_LevelsUnlocked_s".

#include <functional>
#include <vector>

#include "game/vehicle/crash_contacts.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class GamePlay;
class SimpleCarController;

class BusContacts : public platform::Component {
 public:
  // Releases one traffic burst at a spawn zone, choosing its forward or backward points by the
  // bus's forward direction; answers the cars shown. Published by whoever owns the traffic pool
  // (game/traffic's releaseSpawnBurst(zone, busForward)); unset, a spawn zone spawns nothing.
  using SpawnBurst = std::function<int(platform::GameObject& zone, const platform::Vec3& busFwd)>;
  static inline SpawnBurst trafficPool;

  platform::Ref<SimpleCarController> car;  // the bus; its own object's when not wired
  // The level controller; the scene's GamePlay, found on first need, when not wired.
  platform::Ref<GamePlay> level;

  // The old advert holder's Mode (PersistentAdsManager): route levels pay coins only while it
  // is not 0. Used when there is no holder.
  int advertMode = 1;

  int RemainingCoins = 0;  // the coin balance after the last route level
  // What the last route level paid (fares and stop rewards); double coins pays it once more.
  int RoutePayout = 0;

  // Stop grading bounds, metres off the zone centre on each ground axis.
  float perfectStop_m = 0.5f, goodStop_m = 1.5f, averageStop_m = 2.5f;
  float stopSpeed_kmh = 10;   // below this the bus has come to rest in a bay
  float crashSpeed_kmh = 10;  // at or above this a traffic collision counts
  // After a counted crash the same car counts again only on a new contact this much later.
  float crashCoolDown_s = 1;
  float spawnInterval_s = 8;
  float finishDrag = 3;  // body linear drag once a level is over, 1/s

  void awake() override;
  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerStay(platform::Collider& other) override;
  void onCollisionEnter(const platform::Collision& collision) override;
  void onCollisionExit(const platform::Collision& collision) override;
  void onDisable() override;

  // Route level completed (called by GamePlay::FinishLevel).
  void FinishLevel();
  // Parking level completed (from a "FinishPoint" zone).
  void Parking_FinishLevel();
  // The spawn burst, a repeating call: the first run releases the cars, the second ends it.
  void testSpawning();

  // The bus-stop reaction (also reachable for tests and the autopilot): grades and opens the
  // doors when the bus is slow enough; answers whether it did.
  bool BusStationStay(platform::GameObject& zone);
  // The crash reaction for an obstacle with this tag at the bus's current speed, counted every
  // time it is called (the once-per-contact rule is onCollisionEnter's).
  void CrashWith(const std::string& tag);

  int spawnCount() const { return spawncount; }
  platform::GameObject* servedSpawnZone() const { return currentobjectCollider.get(); }

  static constexpr const char* kSpawnCall = "testSpawning";
  static constexpr const char* kCanCollideCall = "CanCollideAgain";
  static constexpr const char* kCrackCall = "HideCrack";
  static constexpr double kCanCollideDelay_s = 2.0;
  static constexpr double kCrackDelay_s = 1.5;

 private:
  GamePlay* gamePlay();
  float speedKmh() const;
  void failLikeAFailZone();
  int paysCoinsMode() const;

  int spawncount = 0;
  platform::ObjectHandle currentobjectCollider;
  CrashContacts crashContacts_;
};
