#pragma once
// Every object tag and zone name the game's components compare. Level scenes and templates must
// use these literals exactly; a zone whose tag is none of them has no effect.

#include <string_view>

namespace zone_tags {

// The player's vehicle (also the follow cameras' target): traffic brakes for it, path traffic
// pauses in front of it, markers, road blocks, pick-ups and tutorial zones fire on it.
inline constexpr std::string_view PlayerFollow = "PlayerFollow";
// Root of a vehicle overtaking cars and motorbikes must not hit; also the endless highway's
// control canvas.
inline constexpr std::string_view Player = "Player";
// A bus stop's zone: the bus grades the stop and opens its doors when it rests inside.
inline constexpr std::string_view BusStation = "BusStation";
// A traffic spawn zone carrying a SpawnLinkedList.
inline constexpr std::string_view SpawnPoint = "SpawnPoint";
// An analytics marker zone: "P" + the zone's name is reported, the zone removed.
inline constexpr std::string_view EventPoint = "EventPoint";
// A finish zone: removed, the level ends.
inline constexpr std::string_view FinishPoint = "FinishPoint";
// A zone that fails the level.
inline constexpr std::string_view FailCollider = "FailCollider";
// Traffic bodies (a collision above 10 km/h counts a crash) and the ground (ignored).
inline constexpr std::string_view AICar = "AICar";
inline constexpr std::string_view Grounds = "Grounds";
// Traffic vehicles: sensors brake or steer for them, spawn safety zones reject them, the
// overtake counter counts them.
inline constexpr std::string_view TrafficVehicle = "TrafficVehicle";
// Signal zones on the road: a pooled car's sensor hit clears its drag.
inline constexpr std::string_view SignalEnemy = "SignalEnemy";
// Pause zones of path traffic.
inline constexpr std::string_view PathPause = "b1";
// The two halves of a parking bay, guidance pointers and obstacles of a parking level.
inline constexpr std::string_view End1 = "End1";
inline constexpr std::string_view End2 = "End2";
inline constexpr std::string_view Pointer = "Pointer";
inline constexpr std::string_view Enemy = "Enemy";
// Tunnel entrances: the camera's tunnel setting toggles.
inline constexpr std::string_view TunnelIn = "TunnelIn";

// Object names compared as well.
inline constexpr std::string_view SelectionObjects = "SelectionObjects";
inline constexpr std::string_view TutorialZones[] = {"T1", "T2", "T3", "T4", "T5"};

// Every tag above, for content checks.
inline constexpr std::string_view AllTags[] = {
    PlayerFollow, Player, BusStation, SpawnPoint,     EventPoint,  FinishPoint,
    FailCollider, AICar,  Grounds,    TrafficVehicle, SignalEnemy, PathPause,
    End1,         End2,   Pointer,    Enemy,          TunnelIn};

// Physics layers that must never collide with each other (IgnoreCollision).
inline constexpr int kIgnoredLayerA = 8;
inline constexpr int kIgnoredLayerB = 12;

}  // namespace zone_tags
