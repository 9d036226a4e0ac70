#pragma once
// The one seeded random generator of a run. Its own arithmetic (not the standard library's
// distributions) so a seed gives the same numbers on every build.

#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  std::uint64_t next();                           // 64 random bits
  float value();                                  // [0, 1]
  int range(int minInclusive, int maxExclusive);  // min when max <= min
  float range(float minInclusive, float maxInclusive);

 private:
  std::uint64_t seed_ = 1;
  std::uint64_t state_[4] = {};
};

}  // namespace platform
