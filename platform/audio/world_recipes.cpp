// Ambiences, weather, people and the bus's doors and chime. The loops are filtered noise on a
// circular buffer (see synth.h), with any slow modulation completing whole cycles per loop.

#include <algorithm>
#include <cmath>

#include "platform/audio/clip_recipes.h"
#include "platform/audio/synth.h"

namespace platform::recipes {

using namespace synth;

namespace {

Buffer whiteNoise(Noise& noise, int n) {
  Buffer b(n);
  for (float& s : b) s = noise.next();
  return b;
}

// Takes the peak after the mean is removed, since that shift changes it. The turn comes last and
// searches the whole loop, so a clip may begin at any point of its recipe's timeline.
ClipPtr loopClip(const char* name, Buffer b, float peak) {
  removeDc(b);
  normalize(b, peak);
  quietStart(b, static_cast<int>(b.size()));
  return AudioClip::fromFloat(name, kRate, std::move(b), true);
}

// The fades must follow removeDc(): subtracting the mean afterwards would lift the ends off zero
// and bring back a click.
ClipPtr shotClip(const char* name, Buffer b, float peak) {
  removeDc(b);
  normalize(b, peak);
  fadeEnds(b, samplesFor(0.002, kRate), samplesFor(0.03, kRate));
  return AudioClip::fromFloat(name, kRate, std::move(b), false);
}

Buffer footsteps(Noise& noise) {
  // Four steps in two seconds: heel thump and a scuff, each a little different.
  const int n = 2 * kRate;
  Buffer b(n, 0.0f);
  for (int k = 0; k < 4; ++k) {
    // The 20 ms lead is larger than the 15 ms jitter, so the first step lands between 5 and 35 ms
    // and never before the start.
    long at = samplesFor(0.02 + 0.5 * k + noise.range(-0.015f, 0.015f), kRate);
    float amp = noise.range(0.75f, 1.0f);
    mixCircular(b, noiseBurst(noise, noise.range(160, 220), 1.0f, 0.002f, 0.03f, 0.12f, kRate), at,
                amp);
    // The scuff trails the heel by 15 ms and scales with the same amp, so a soft step is soft in
    // both parts.
    mixCircular(b, noiseBurst(noise, 2500, 0.8f, 0.005f, 0.025f, 0.1f, kRate),
                at + samplesFor(0.015, kRate), 0.3f * amp);
  }
  return b;
}

Buffer wind(Noise& noise) {
  // Gusts: a band of noise whose centre and level drift, whole cycles per 4 s loop.
  const int n = 4 * kRate;
  Buffer b = whiteNoise(noise, n);
  Biquad f = Biquad::bandpass(500, 0.8f, kRate);
  processCircular(b, [&](float x, int i) {
    float t = static_cast<float>(i) / n;
    // Retuning every 32 samples avoids working out new coefficients for each one. The index
    // restarts at 0 on the second lap, so both laps get the same sweep. The centre stays within 0
    // to 1000 Hz, and the filter design raises very low values to 10.
    if (i % 32 == 0) {
      float centre = 500 + 350 * std::sin(kTwoPi * t) + 150 * std::sin(kTwoPi * 3 * t + 1);
      Biquad g = Biquad::bandpass(centre, 0.8f, kRate);
      // Carries the filter history over to the new coefficients; starting from zeros would click
      // at each retune.
      g.x1 = f.x1, g.x2 = f.x2, g.y1 = f.y1, g.y2 = f.y2;
      f = g;
    }
    float level = 0.6f + 0.4f * (0.5f + 0.5f * std::sin(kTwoPi * 2 * t));
    return f.process(x) * level;
  });
  return b;
}

Buffer cityAmbience(Noise& noise) {
  // Distant traffic: a low rumble bed, cars swelling past, one faraway horn.
  const int n = 8 * kRate;
  Buffer b = whiteNoise(noise, n);
  Biquad lp = Biquad::lowpass(250, 0.7f, kRate);
  Biquad hp = Biquad::highpass(30, 0.7f, kRate);
  processCircular(b, [&](float x, int) { return hp.process(lp.process(x)); });
  // The cars are mixed in after the bed has been filtered, otherwise its 250 Hz low-pass would
  // remove most of their 400 to 800 Hz band.
  for (int car = 0; car < 5; ++car) {
    const int len = samplesFor(noise.range(2.0f, 3.0f), kRate);
    Buffer pass(len);
    Biquad f = Biquad::bandpass(noise.range(400, 800), 0.7f, kRate);
    for (int i = 0; i < len; ++i) {
      // Half a sine over the pass, squared below, so each car rises from silence and returns to it
      // wherever it is placed.
      float s = std::sin(kTwoPi * 0.5f * i / len);
      pass[i] = f.process(noise.next()) * s * s;
    }
    // A pass may cross the loop's end: a 3 s one starting at 7 s finishes 2 s into the loop.
    mixCircular(b, pass, samplesFor(noise.range(0, 8), kRate), 0.25f);
  }
  const int hornLen = samplesFor(0.4, kRate);
  Buffer hornBuf(hornLen);
  for (int i = 0; i < hornLen; ++i) {
    float t = static_cast<float>(i) / kRate;
    // The smallest of three ramps wins: a 20 ms rise, a flat top at 1 and a 50 ms fall.
    float env = std::min({1.0f, i / (0.02f * kRate), (hornLen - i) / (0.05f * kRate)});
    hornBuf[i] = env * (std::sin(kTwoPi * 330 * t) + std::sin(kTwoPi * 392 * t));
  }
  Biquad muffle = Biquad::lowpass(900, 0.7f, kRate);
  for (float& s : hornBuf) s = muffle.process(s);
  mixCircular(b, hornBuf, samplesFor(5.3, kRate), 0.02f);
  return b;
}

Buffer cabAmbience(Noise& noise) {
  // Inside the bus: body drone, a 50 Hz hum, loose fittings rattling now and then.
  const int n = 4 * kRate;
  Buffer b = whiteNoise(noise, n);
  Biquad lp = Biquad::lowpass(150, 0.7f, kRate);
  // The hum is added after the low-pass, so its level is exactly 0.08. At 50 Hz it makes 200 whole
  // cycles in 4 s and meets itself at the seam.
  processCircular(
      b, [&](float x, int i) { return lp.process(x) + 0.08f * std::sin(kTwoPi * 50 * i / kRate); });
  for (int k = 0; k < 12; ++k) {
    mixCircular(b, ping(noise.range(2000, 4000), 0.003f, 0.03f, kRate),
                samplesFor(noise.range(0, 4), kRate), noise.range(0.02f, 0.06f));
  }
  return b;
}

Buffer nightAmbience(Noise& noise) {
  // Two crickets over a soft bed.
  const int n = 4 * kRate;
  Buffer b = whiteNoise(noise, n);
  Biquad lp = Biquad::lowpass(300, 0.7f, kRate);
  processCircular(b, [&](float x, int) { return 0.3f * lp.process(x); });
  for (float hz : {4300.0f, 3900.0f}) {
    for (int group = 0; group < 8; ++group) {
      // Groups come every half second with up to 0.2 s of jitter, and the lower cricket runs 0.23
      // s later so the two tend to alternate. The latest group starts at 3.93 s, and its last
      // pulse ends at 3.995, just inside the loop.
      double start = 0.5 * group + noise.range(0.0f, 0.2f) + (hz < 4000 ? 0.23 : 0.0);
      for (int pulse = 0; pulse < 3; ++pulse) {
        const int len = samplesFor(0.015, kRate);
        Buffer chirp(len);
        for (int i = 0; i < len; ++i) {
          // A half-sine window brings each 15 ms chirp to zero at its ends. With starts 25 ms
          // apart, 10 ms of quiet separates the pulses.
          float s = std::sin(kTwoPi * 0.5f * i / len);
          chirp[i] = s * std::sin(kTwoPi * hz * i / kRate);
        }
        mixCircular(b, chirp, samplesFor(start + 0.025 * pulse, kRate), 0.12f);
      }
    }
  }
  return b;
}

Buffer rain(Noise& noise) {
  const int n = 4 * kRate;
  Buffer b = whiteNoise(noise, n);
  Biquad hp = Biquad::highpass(1500, 0.7f, kRate);
  Biquad lp = Biquad::lowpass(8000, 0.7f, kRate);
  processCircular(b, [&](float x, int) { return 0.5f * lp.process(hp.process(x)); });
  // 200 drops over 4 s average 50 a second. They go in after the filters, so each keeps its sharp
  // onset, and one near the end rings on into the start.
  for (int k = 0; k < 200; ++k) {
    mixCircular(b, ping(noise.range(2000, 5000), 0.002f, 0.015f, kRate),
                samplesFor(noise.range(0, 4), kRate), noise.range(0.05f, 0.25f));
  }
  return b;
}

Buffer gasFill(Noise& noise) {
  // Fuel rushing through the nozzle, gurgling at a steady beat.
  const int n = 2 * kRate;
  Buffer b = whiteNoise(noise, n);
  Biquad lp = Biquad::lowpass(800, 0.7f, kRate);
  processCircular(b, [&](float x, int i) {
    // Seven whole cycles per 2 s loop, or 3.5 a second, swinging the level between 0.2 and 1.0. A
    // fractional count would jump at the seam.
    float gurgle = 0.6f + 0.4f * std::sin(kTwoPi * 7 * i / n);
    return lp.process(x) * gurgle;
  });
  for (int k = 0; k < 30; ++k) {
    mixCircular(b, ping(noise.range(300, 700), 0.02f, 0.1f, kRate),
                samplesFor(noise.range(0, 2), kRate), 0.15f);
  }
  return b;
}

Buffer door(Noise& noise) {
  // Pneumatic hiss, the leaf sliding, the latch.
  const int n = samplesFor(1.1, kRate);
  Buffer b(n, 0.0f);
  mixAt(b, noiseBurst(noise, 3000, 0.7f, 0.01f, 0.15f, 0.5f, kRate), 0, 0.8f);
  const int slide = samplesFor(0.6, kRate);
  Buffer rumble(slide);
  Biquad lp = Biquad::lowpass(300, 0.7f, kRate);
  for (int i = 0; i < slide; ++i) {
    float s = std::sin(kTwoPi * 0.5f * i / slide);
    rumble[i] = lp.process(noise.next()) * s;
  }
  // The slide runs from 0.08 to 0.68 s, so it has died away just before the latch at 0.7.
  mixAt(b, rumble, samplesFor(0.08, kRate), 1.5f);
  // The longest latch sound lasts 0.3 s and ends at 1.0, inside the 1.1 s buffer; mixAt() would
  // cut off anything later.
  long latch = samplesFor(0.7, kRate);
  mixAt(b, ping(90, 0.05f, 0.3f, kRate), latch, 0.9f);
  mixAt(b, ping(180, 0.03f, 0.2f, kRate), latch, 0.45f);
  mixAt(b, noiseBurst(noise, 1500, 1, 0.001f, 0.01f, 0.05f, kRate), latch, 0.6f);
  return b;
}

Buffer bell(float hz, float seconds) {
  Buffer b(samplesFor(seconds, kRate), 0.0f);
  const float ratios[] = {1.0f, 2.0f, 2.76f, 5.4f};
  const float gains[] = {1.0f, 0.5f, 0.3f, 0.15f};
  // Higher partials die sooner: the decay times are 0.7, 0.35, 0.23 and 0.175 s, so the tone
  // starts bright and mellows to its fundamental.
  for (int k = 0; k < 4; ++k)
    mixAt(b, ping(hz * ratios[k], 0.7f / (1 + k), seconds, kRate), 0, gains[k]);
  return b;
}

Buffer busStopChime() {
  Buffer b(samplesFor(1.6, kRate), 0.0f);
  mixAt(b, bell(659.25f, 1.1f), 0);
  // The second note enters over the first one's tail and ends at 1.55 s, within the 1.6 s buffer.
  mixAt(b, bell(523.25f, 1.1f), samplesFor(0.45, kRate));
  return b;
}

}  // namespace

// One generator feeds the recipes in turn, so each clip depends on how many values the earlier
// ones drew. Adding, moving or changing a recipe alters the noise in those after it, even with the
// same seed; the chime draws none.
std::vector<ClipPtr> worldClips(std::uint64_t seed) {
  Noise noise(seed);
  std::vector<ClipPtr> out;
  out.push_back(loopClip("footsteps", footsteps(noise), 0.7f));
  out.push_back(loopClip("wind", wind(noise), 0.7f));
  out.push_back(loopClip("city_ambience", cityAmbience(noise), 0.6f));
  out.push_back(loopClip("cab_ambience", cabAmbience(noise), 0.5f));
  out.push_back(loopClip("night_ambience", nightAmbience(noise), 0.5f));
  out.push_back(loopClip("rain", rain(noise), 0.6f));
  out.push_back(loopClip("gas_fill", gasFill(noise), 0.6f));
  out.push_back(shotClip("door", door(noise), 0.75f));
  out.push_back(shotClip("bus_stop_chime", busStopChime(), 0.6f));
  return out;
}

}  // namespace platform::recipes
