#pragma once
// Helpers shared by the traffic that a level scene places directly, outside the pool: the
// overtaking cars, the motorbikes and the path vehicles.
//
//   isVehicleHit      a ray hit on a vehicle: the collider's object or one of its parents is
//                     tagged "TrafficVehicle", "Player" or "PlayerFollow", or named
//                     "SelectionObjects". The player's bus carries "PlayerFollow" on its root
//                     and its colliders sit on children, so the whole chain is read.
//   wheelSpeedKmh     a wheel's rolling speed: radius x 2 pi x rpm x 60 / 1000 (negative
//                     when it rolls backwards).
//   spotClear         no shown vehicle ("AICar" shells, the "PlayerFollow" bus) within
//                     radius_m of a point on the ground plane: a place a vehicle may be put.
//   moveHome          puts a vehicle standing at a spawn point's pose, still, and returns the
//                     point's first node. A vehicle at a dead end of the lane graph goes home
//                     this way once its spawn point is clear.

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class GameObject;
class Scene;
class WheelCollider;
}  // namespace platform

namespace placed_traffic {

bool isVehicleHit(const platform::GameObject* hit);
// The hit belongs to the player's bus ("PlayerFollow" on it or a parent).
bool isPlayerHit(const platform::GameObject* hit);
float wheelSpeedKmh(const platform::WheelCollider& wheel);
bool spotClear(const platform::Scene& scene, const platform::Vec3& at, float radius_m,
               const platform::GameObject* except = nullptr);
// The first node of `spawnPoint` (an object carrying a Traffic_SpawnPoint), or an empty handle.
platform::ObjectHandle firstNodeOf(const platform::ObjectHandle& spawnPoint);
platform::ObjectHandle moveHome(platform::GameObject& vehicle,
                                const platform::ObjectHandle& spawnPoint);
// Whether a vehicle waiting to go home may go now: its spawn point exists, the bus (if any) is
// at least awayFromBus_m from it along the ground, and the spot is clear within clearance_m.
bool mayGoHome(const platform::GameObject& vehicle, const platform::ObjectHandle& spawnPoint,
               const platform::ObjectHandle& bus, float awayFromBus_m, float clearance_m);

}  // namespace placed_traffic

namespace placed_traffic {
// A vehicle waiting to go home is a ghost: shown but not solid (colliders and wheels off, body
// kinematic), not drawn, and not tagged "AICar", so nothing sees it, brakes for it or hits it.
// Setting ghost false gives all of that back.
void setGhost(platform::GameObject& vehicle, bool ghost);
// Fills an empty `player` with the level's bus (GamePlay's current car), if there is one.
void findPlayer(platform::ObjectHandle& player);
}  // namespace placed_traffic
