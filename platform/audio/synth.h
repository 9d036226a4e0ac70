#pragma once
// Internal: small building blocks for the clip library's synthesis. Everything is
// deterministic (own seeded noise) and runs once at start, so the aim is cheap and clear
// rather than clever.
//
// Loops are built on a circular buffer: events are mixed in at index mod length and noise is
// filtered over two laps, so whatever crosses the end carries on at the start and the loop has
// no seam. quietStart() then turns the loop to begin on a zero crossing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace platform::synth {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

using Buffer = std::vector<float>;

inline int samplesFor(double seconds, int rate) {
  return static_cast<int>(std::lround(seconds * rate));
}

// White noise in -1..1 (xorshift64*).
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  float next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    std::uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<float>((r >> 40) * (2.0 / 16777216.0) - 1.0);
  }
  // 0..1
  float unit() { return 0.5f * (next() + 1.0f); }
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

 private:
  std::uint64_t state_;
};

// RBJ biquad (direct form I).
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad lowpass(float hz, float q, int rate);
  static Biquad highpass(float hz, float q, int rate);
  static Biquad bandpass(float hz, float q, int rate);  // 0 dB peak
  float process(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// One-pole low-pass, cheap enough to retune every sample.
struct OnePole {
  float a = 0, y = 0;
  void setCutoff(float hz, int rate) { a = 1.0f - std::exp(-kTwoPi * hz / rate); }
  float process(float x) { return y += a * (x - y); }
};

// A single cycle of a waveform, built from harmonic amplitudes, read with linear
// interpolation at any phase (in cycles).
class Wavetable {
 public:
  explicit Wavetable(const std::vector<float>& harmonics, int size = 2048);
  float at(double phaseCycles) const {
    return atCycle(static_cast<float>(phaseCycles - std::floor(phaseCycles)));
  }
  // Phase already within 0..1.
  float atCycle(float phase) const {
    float idx = phase * size_;
    int i = std::min(static_cast<int>(idx), size_ - 1);
    float f = idx - i;
    return table_[i] + f * (table_[i + 1] - table_[i]);
  }

 private:
  int size_;
  std::vector<float> table_;  // size_ + 1 entries, the last repeats the first
};

// Adds src into dst starting at offset, wrapping around the end.
void mixCircular(Buffer& dst, const Buffer& src, long offset, float gain = 1);
// Adds src into dst starting at offset; what falls past the end is dropped.
void mixAt(Buffer& dst, const Buffer& src, long offset, float gain = 1);
// Runs fn(sample, index) over the buffer twice and keeps the second lap, so filters inside fn
// reach the end carrying the state of the start: the output is exactly periodic.
template <class Fn>
void processCircular(Buffer& b, Fn&& fn) {
  const int n = static_cast<int>(b.size());
  for (int i = 0; i < n; ++i) (void)fn(b[i], i);
  for (int i = 0; i < n; ++i) b[i] = fn(b[i], i);
}
void removeDc(Buffer& b);
// Scales so the largest magnitude is peak (nothing for silence).
void normalize(Buffer& b, float peak);
// Rotates a loop to start at the zero crossing with the smallest step, looked for within the
// first searchSamples (so music keeps its downbeat).
void quietStart(Buffer& b, int searchSamples);
// Linear fades at either end of a one-shot, ending it exactly on zero.
void fadeEnds(Buffer& b, int fadeInSamples, int fadeOutSamples);
// A decaying sine: amp * exp(-t/decay) * sin(2 pi hz t), t from 0.
Buffer ping(float hz, float decaySeconds, float seconds, int rate, float amp = 1);
// Noise through a band-pass, shaped by exp(-t/decay) after an attack.
Buffer noiseBurst(Noise& noise, float hz, float q, float attackSeconds, float decaySeconds,
                  float seconds, int rate);

}  // namespace platform::synth
