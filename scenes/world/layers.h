#pragma once
// The physics and render layers the game's scenes use. Layer numbers are scene data: every
// builder and every component that casts rays or filters collisions takes them from here.
//
// Layers 8 and 12 never collide with each other (a rule set once per run by the game's
// IgnoreCollision component). 12 therefore holds only things that must pass through the ground:
// trigger zones laid into the road surface.

#include <cstdint>

namespace scenes::layers {

inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kGround = 8;     // asphalt, kerbs, pavements, verges, highway barriers
inline constexpr int kBuildings = 9;  // building bodies and the solid parts of street furniture
inline constexpr int kVehicles = 10;  // the player's bus
inline constexpr int kTraffic = 11;   // computer-driven cars and bikes
inline constexpr int kZones = 12;     // trigger zones in the road: stops, spawn points, finish
// The chase camera's tunnel sensor and the "TunnelIn" zones: a layer that meets nothing else.
inline constexpr int kCameraZones = 13;

constexpr std::uint32_t bit(int layer) {
  return 1u << layer;
}

// The tag every ground collider carries, so the bus's crash handling ignores it.
inline constexpr const char* kGroundTag = "Grounds";

}  // namespace scenes::layers
