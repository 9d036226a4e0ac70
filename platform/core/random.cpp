/*
 * Expands one seed into a repeatable stream of 64-bit numbers, from which the float and integer
 * helpers take at most one draw per call.
 */
#include "platform/core/random.h"

namespace platform {

namespace {
std::uint64_t splitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::setSeed(std::uint64_t seed) {
  seed_ = seed;
  // The four mixed counter values all differ, so even seed 0 can't produce the all-zero state,
  // from which next would return 0 forever.
  std::uint64_t x = seed;
  for (auto& s : state_) s = splitMix(x);
}

std::uint64_t Random::next() {
  // xoshiro256**
  std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

float Random::value() {
  // The top 24 bits fit a float exactly, and dividing by 16777215 makes 1 itself reachable.
  return static_cast<float>(next() >> 40) / static_cast<float>((1ULL << 24) - 1);
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first because the difference can overflow an int. For -2 to 3 the span is 5, so a draw
  // of 13 gives -2 + 3 = 1.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                  static_cast<std::int64_t>(minInclusive));
  return minInclusive + static_cast<int>(next() % span);
}

float Random::range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace platform
