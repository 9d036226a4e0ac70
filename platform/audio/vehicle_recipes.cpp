// Engine, bus equipment and crash sounds.
//
// The engine is a train of firing pulses on a circular buffer. Each pulse rings a few low
// resonances (block, exhaust, intake) with a puff of combustion noise; pulse strength follows
// a six-cylinder pattern with a little seeded jitter, which gives the sub-harmonic lumpiness
// of a real diesel. Because every partial is a harmonic of the loop length, pitching the loop
// keeps it seamless, and since the resonances move with pitch the engine sounds smaller and
// busier at 2.0 and heavier at 0.5 rather than turning into a tone.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/clip_recipes.h"
#include "platform/audio/synth.h"

namespace platform::recipes {

using namespace synth;

namespace {

struct EngineVoice {
  float firingHz;    // pulses per second at pitch 1
  float seconds;     // loop length; firingHz * seconds is an even whole number
  float brightness;  // 0..1: how much upper resonance and noise gets through
  float roughness;   // pulse-to-pulse variation
};

// Three pulse shapes, mixed with varying strength, so no two pulses in a row are alike.
std::array<Buffer, 3> firingPulses(Noise& noise, float brightness) {
  std::array<Buffer, 3> out;
  for (int v = 0; v < 3; ++v) {
    float spread = 1.0f + 0.04f * (v - 1);
    Buffer p = ping(72 * spread, 0.028f, 0.09f, kRate, 1.0f);
    mixAt(p, ping(148 * spread, 0.016f, 0.06f, kRate), 0, 0.55f);
    mixAt(p, ping(305 * spread, 0.009f, 0.04f, kRate), 0, 0.35f * brightness);
    mixAt(p, ping(620 * spread, 0.005f, 0.03f, kRate), 0, 0.18f * brightness);
    mixAt(p, noiseBurst(noise, 900 + 900 * brightness, 0.8f, 0.0008f, 0.006f, 0.04f, kRate), 0,
          0.35f * (0.3f + brightness));
    out[v] = std::move(p);
  }
  return out;
}

Buffer engineLoop(Noise& noise, const EngineVoice& e) {
  const int n = samplesFor(e.seconds, kRate);
  Buffer b(n, 0.0f);
  const int pulses = static_cast<int>(std::lround(e.firingHz * e.seconds));
  const double period = static_cast<double>(n) / pulses;
  auto shapes = firingPulses(noise, e.brightness);
  // Cylinder strengths: an uneven pattern repeating every six pulses.
  const std::array<float, 6> cylinder = {1.0f, 0.86f, 0.95f, 0.8f, 1.02f, 0.9f};
  for (int k = 0; k < pulses; ++k) {
    double jitter = noise.next() * 0.04 * e.roughness * period;
    long at = std::lround(k * period + jitter);
    float amp = cylinder[k % 6] * (1.0f + e.roughness * 0.25f * noise.next());
    mixCircular(b, shapes[k % 3], at, amp);
  }
  // A faint mechanical bed: valve train and injectors.
  Buffer bed(n);
  for (float& s : bed) s = noise.next();
  Biquad bedFilter = Biquad::bandpass(1400, 0.7f, kRate);
  processCircular(bed, [&](float x, int) { return bedFilter.process(x); });
  for (int i = 0; i < n; ++i) b[i] += bed[i] * 0.04f * e.brightness;

  Biquad lp = Biquad::lowpass(900 + 2200 * e.brightness, 0.7f, kRate);
  Biquad hp = Biquad::highpass(28, 0.7f, kRate);
  processCircular(b, [&](float x, int) { return std::tanh(1.4f * hp.process(lp.process(x))); });
  removeDc(b);
  normalize(b, 0.85f);
  quietStart(b, n);
  return b;
}

ClipPtr loopClip(const char* name, Buffer b) {
  return AudioClip::fromFloat(name, kRate, std::move(b), true);
}

ClipPtr shotClip(const char* name, Buffer b, float peak) {
  removeDc(b);
  normalize(b, peak);
  fadeEnds(b, samplesFor(0.002, kRate), samplesFor(0.03, kRate));
  return AudioClip::fromFloat(name, kRate, std::move(b), false);
}

// Pulses whose rate moves from hzFrom to hzTo over the clip, with strength env(t 0..1).
template <class Env>
void pulseRamp(Buffer& b, const std::array<Buffer, 3>& shapes, long from, float seconds,
               float hzFrom, float hzTo, Env env) {
  double t = 0;
  int k = 0;
  while (t < seconds) {
    float f = static_cast<float>(t / seconds);
    mixAt(b, shapes[k % 3], from + samplesFor(t, kRate), env(f));
    t += 1.0 / (hzFrom + (hzTo - hzFrom) * f);
    ++k;
  }
}

Buffer transmission(Noise& noise) {
  // Gear mesh whine: whole-hertz partials in a one-second loop.
  const int n = kRate;
  Buffer b(n);
  Buffer hiss(n);
  for (float& s : hiss) s = noise.next();
  Biquad f = Biquad::bandpass(2200, 1.2f, kRate);
  processCircular(hiss, [&](float x, int) { return f.process(x); });
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate;
    float wobble = 0.85f + 0.15f * std::sin(kTwoPi * 3 * t);
    b[i] = wobble * (std::sin(kTwoPi * 620 * t) + 0.35f * std::sin(kTwoPi * 1240 * t + 0.5f) +
                     0.2f * std::sin(kTwoPi * 931 * t)) +
           0.25f * hiss[i];
  }
  normalize(b, 0.6f);
  quietStart(b, n);
  return b;
}

Buffer brakeHiss(Noise& noise) {
  const int n = 2 * kRate;
  Buffer b(n);
  for (float& s : b) s = noise.next();
  Biquad hp = Biquad::highpass(2500, 0.7f, kRate);
  Biquad bp = Biquad::bandpass(5200, 0.6f, kRate);
  processCircular(b, [&](float x, int i) {
    float mod = 0.9f + 0.1f * std::sin(kTwoPi * i / n);
    return bp.process(hp.process(x)) * mod;
  });
  normalize(b, 0.7f);
  quietStart(b, n);
  return b;
}

Buffer airRelease(Noise& noise) {
  // A valve opening: a sharp burst whose pitch falls as the pressure drops.
  const int n = samplesFor(1.4, kRate);
  Buffer b(n);
  Biquad f;
  const float k = std::exp(-1.0f / (0.45f * kRate));
  float env = 1;
  for (int i = 0; i < n; ++i) {
    if (i % 64 == 0) {
      float t = static_cast<float>(i) / n;
      Biquad g = Biquad::bandpass(6000 - 3500 * t, 0.9f, kRate);
      g.x1 = f.x1, g.x2 = f.x2, g.y1 = f.y1, g.y2 = f.y2;
      f = g;
    }
    float attack = std::min(1.0f, i / (0.006f * kRate));
    env *= k;
    b[i] = f.process(noise.next()) * attack * (0.25f + 0.75f * env);
  }
  mixAt(b, noiseBurst(noise, 2500, 0.5f, 0.001f, 0.03f, 0.1f, kRate), 0, 0.8f);
  // The hiss tails off to nothing over the last third.
  for (int i = n * 2 / 3; i < n; ++i) b[i] *= static_cast<float>(n - i) / (n - n * 2 / 3);
  return b;
}

Buffer horn() {
  // Two brassy tones a minor third apart, each doubled a hertz sharp for the beating of
  // two horn trumpets. Whole-hertz frequencies in a one-second loop: seamless.
  const int n = kRate;
  Wavetable brass({1, 0.7f, 0.5f, 0.38f, 0.3f, 0.22f, 0.16f, 0.12f, 0.08f, 0.05f});
  const std::array<std::pair<float, float>, 4> tones = {
      {{311, 1.0f}, {312, 0.6f}, {370, 0.9f}, {371, 0.55f}}};
  Buffer b(n, 0.0f);
  for (auto [hz, gain] : tones) {
    for (int i = 0; i < n; ++i) b[i] += gain * brass.at(static_cast<double>(hz) * i / kRate);
  }
  Biquad lp = Biquad::lowpass(3500, 0.7f, kRate);
  processCircular(b, [&](float x, int) { return std::tanh(0.6f * lp.process(x)); });
  removeDc(b);
  normalize(b, 0.8f);
  quietStart(b, n);
  return b;
}

Buffer indicator() {
  // Relay tick on, tock off, 0.8 s per flash cycle.
  const int n = samplesFor(0.8, kRate);
  Buffer b(n, 0.0f);
  Buffer tick = ping(2400, 0.004f, 0.04f, kRate);
  mixAt(tick, ping(1200, 0.006f, 0.04f, kRate), 0, 0.6f);
  Buffer tock = ping(1700, 0.005f, 0.04f, kRate);
  mixAt(tock, ping(850, 0.007f, 0.04f, kRate), 0, 0.6f);
  mixAt(b, tick, samplesFor(0.005, kRate));
  mixAt(b, tock, samplesFor(0.405, kRate), 0.8f);
  normalize(b, 0.7f);
  return b;
}

Buffer reverseBeep() {
  const int n = kRate;
  const int on = n / 2;
  const int ramp = samplesFor(0.005, kRate);
  Buffer b(n, 0.0f);
  for (int i = 0; i < on; ++i) {
    float t = static_cast<float>(i) / kRate;
    float env = std::min({1.0f, static_cast<float>(i) / ramp, static_cast<float>(on - i) / ramp});
    b[i] = env * (std::sin(kTwoPi * 1000 * t) + 0.25f * std::sin(kTwoPi * 3000 * t));
  }
  normalize(b, 0.6f);
  return b;
}

Buffer gearShift(Noise& noise) {
  Buffer b = ping(140, 0.03f, 0.25f, kRate);
  mixAt(b, ping(320, 0.01f, 0.1f, kRate), 0, 0.3f);
  mixAt(b, noiseBurst(noise, 800, 1, 0.0005f, 0.015f, 0.1f, kRate), 0, 0.5f);
  return b;
}

Buffer crash(Noise& noise) {
  const int n = samplesFor(1.3, kRate);
  Buffer b(n, 0.0f);
  mixAt(b, ping(60, 0.12f, 0.6f, kRate), 0, 1.0f);
  mixAt(b, ping(110, 0.08f, 0.4f, kRate), 0, 0.6f);
  mixAt(b, noiseBurst(noise, 1200, 0.5f, 0.001f, 0.12f, 0.9f, kRate), 0, 1.2f);
  // Bent panels ring at inharmonic partials.
  for (float hz : {430.0f, 1120.0f, 1870.0f, 2650.0f}) {
    mixAt(b, ping(hz, 0.25f, 1.0f, kRate), samplesFor(0.01, kRate), 0.12f);
  }
  // Glass and small debris.
  for (int i = 0; i < 15; ++i) {
    long at = samplesFor(noise.range(0.05f, 0.6f), kRate);
    mixAt(b, ping(noise.range(3000, 7000), 0.015f, 0.08f, kRate), at, noise.range(0.05f, 0.2f));
  }
  for (float& s : b) s = std::tanh(1.5f * s);
  return b;
}

Buffer jump(Noise& noise) {
  Buffer b = noiseBurst(noise, 700, 0.7f, 0.03f, 0.1f, 0.4f, kRate);
  mixAt(b, ping(70, 0.06f, 0.3f, kRate), samplesFor(0.02, kRate), 0.8f);
  return b;
}

Buffer engineStart(Noise& noise) {
  // Starter motor cranking against compression, then the engine catches and settles to idle.
  const int n = samplesFor(1.9, kRate);
  Buffer b(n, 0.0f);
  const int crank = samplesFor(1.1, kRate);
  Biquad f = Biquad::bandpass(420, 1.0f, kRate);
  for (int i = 0; i < crank; ++i) {
    float t = static_cast<float>(i) / kRate;
    float chug = 0.45f + 0.55f * std::pow(0.5f + 0.5f * std::sin(kTwoPi * 9 * t), 2.0f);
    float whine = std::sin(kTwoPi * (170 + 25 * t) * t);
    b[i] = chug * (0.7f * f.process(noise.next()) + 0.15f * whine);
  }
  auto shapes = firingPulses(noise, 0.8f);
  pulseRamp(b, shapes, samplesFor(1.0, kRate), 0.85f, 14, 28,
            [](float p) { return 1.3f - 0.5f * p; });
  return b;
}

Buffer engineStop(Noise& noise) {
  const int n = samplesFor(1.4, kRate);
  Buffer b(n, 0.0f);
  auto shapes = firingPulses(noise, 0.7f);
  pulseRamp(b, shapes, 0, 1.15f, 26, 5, [](float p) { return (1 - p) * (1 - p) + 0.1f; });
  Biquad lp = Biquad::lowpass(1500, 0.7f, kRate);
  for (float& s : b) s = lp.process(s);
  return b;
}

}  // namespace

std::vector<ClipPtr> vehicleClips(std::uint64_t seed) {
  Noise noise(seed);
  std::vector<ClipPtr> out;
  out.push_back(loopClip("engine_loop", engineLoop(noise, {40, 2.0f, 1.0f, 0.6f})));
  out.push_back(loopClip("engine_idle", engineLoop(noise, {26, 2.0f, 0.7f, 1.0f})));
  out.push_back(loopClip("engine_cab", engineLoop(noise, {40, 2.0f, 0.35f, 0.6f})));
  out.push_back(loopClip("transmission", transmission(noise)));
  out.push_back(loopClip("brake_hiss", brakeHiss(noise)));
  out.push_back(loopClip("horn", horn()));
  out.push_back(loopClip("indicator", indicator()));
  out.push_back(loopClip("reverse_beep", reverseBeep()));
  out.push_back(shotClip("air_release", airRelease(noise), 0.8f));
  out.push_back(shotClip("gear_shift", gearShift(noise), 0.7f));
  out.push_back(shotClip("crash", crash(noise), 0.95f));
  out.push_back(shotClip("jump", jump(noise), 0.7f));
  out.push_back(shotClip("engine_start", engineStart(noise), 0.85f));
  out.push_back(shotClip("engine_stop", engineStop(noise), 0.85f));
  return out;
}

}  // namespace platform::recipes
