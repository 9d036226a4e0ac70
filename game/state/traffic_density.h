#pragma once
// The "Traffic" setting: how many cars share the roads with the bus. Each level's pool of
// traffic cars is made when the level starts, sized by the setting then:
//   0 none    no traffic cars
//   1 light   a third of the full pool (12 of 36), a spawn zone releases at most 2 cars
//   2 normal  two thirds (24 of 36), at most 4 cars a spawn zone
//   3 heavy   the full pool (36), at most 18 cars a spawn zone
// Changing it during a level changes the spawn-zone bursts at once and the pool at the next
// level. A save without the key (one that never went through a first start, as in tests and
// benchmarks) drives with the full pool.

namespace traffic_density {

inline constexpr int kNone = 0;
inline constexpr int kLight = 1;
inline constexpr int kNormal = 2;
inline constexpr int kHeavy = 3;
inline constexpr int kWhenAbsent = kHeavy;

}  // namespace traffic_density
