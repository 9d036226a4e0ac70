#pragma once
// What every whole-scene test fixture sets up and puts back: an engine seeded for repeatable
// runs, and the game's static values as a fresh start has them, so one fixture's level leaves
// nothing behind for the next.

#include <cstdint>

#include "game/play/level_links.h"
#include "game/state/global_values.h"
#include "platform/core/engine.h"

namespace test_support {

inline platform::EngineConfig engineConfigWithSeed(std::uint64_t seed) {
  platform::EngineConfig c;
  c.seed = seed;
  return c;
}

inline void resetGameGlobals() {
  GlobalValues::engineStart = false;
  GlobalValues::sliderValue = 100;
  VelstraPkg::MyGlobalValues::lvlmode = 0;
  level_links::reset();
}

}  // namespace test_support
