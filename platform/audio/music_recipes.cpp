// Music loops, jingles and interface sounds.
//
// A song is eight bars: a soft pad holding each bar's chord, a plucked bass on beats one and
// three, a seeded melody on eighth notes drawn from the chord and its scale (bars five to
// eight repeat the first four and resolve home), and a quiet shaker on the off-beats. Notes
// are mixed on a circular buffer, so the last bar's release rings into the first bar.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/clip_recipes.h"
#include "platform/audio/synth.h"

namespace platform::recipes {

using namespace synth;

namespace {

float midiHz(int note) {
  return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

struct Note {
  float hz;
  double start;     // seconds
  double duration;  // seconds, release included
  float attack;     // seconds
  float decay;      // seconds of exponential fall; 0 holds
  float release;    // seconds of linear fade at the end
  float gain;
};

// The inner loop here is the hot spot of start-up: keep it free of branches and divisions.
void addNote(Buffer& b, const Wavetable& wave, const Note& n, bool circular) {
  const int len = samplesFor(n.duration, kRate);
  const int a = std::min(len, std::max(1, samplesFor(n.attack, kRate)));
  const int r = std::min(len, std::max(1, samplesFor(n.release, kRate)));
  const float k = n.decay > 0 ? std::exp(-1.0f / (n.decay * kRate)) : 1.0f;
  static thread_local Buffer tone;
  tone.resize(len);
  const float inc = n.hz / kRate;
  float phase = 0;
  float fall = n.gain;
  for (int i = 0; i < len; ++i) {
    tone[i] = fall * wave.atCycle(phase);
    phase += inc;
    phase -= phase >= 1.0f ? 1.0f : 0.0f;
    fall *= k;
  }
  const float invA = 1.0f / a, invR = 1.0f / r;
  for (int i = 0; i < a; ++i) tone[i] *= i * invA;
  for (int i = 0; i < r; ++i) tone[len - 1 - i] *= i * invR;
  long at = samplesFor(n.start, kRate);
  if (circular) {
    mixCircular(b, tone, at);
  } else {
    mixAt(b, tone, at);
  }
}

struct Song {
  double bpm;
  std::array<std::array<int, 3>, 4> chords;  // MIDI notes, one chord per bar, played twice
  std::array<int, 7> scale;                  // melody notes (MIDI, one octave)
};

Buffer song(Noise& noise, const Song& s) {
  const double beat = 60.0 / s.bpm;
  const double bar = 4 * beat;
  const int n = samplesFor(8 * bar, kRate);
  Buffer b(n, 0.0f);
  Wavetable pad({1, 0.3f, 0.15f, 0.08f});
  Wavetable pluck({1, 0.2f, 0.35f, 0.1f, 0.05f});
  Wavetable bass({1, 0.5f, 0.25f});

  for (int barIndex = 0; barIndex < 8; ++barIndex) {
    const auto& chord = s.chords[barIndex % 4];
    double t0 = barIndex * bar;
    for (int note : chord) {
      addNote(b, pad, {midiHz(note), t0, bar + 0.25, 0.15f, 0, 0.4f, 0.16f}, true);
    }
    for (int beatIndex : {0, 2}) {
      addNote(b, bass,
              {midiHz(chord[0] - 12), t0 + beatIndex * beat, 2 * beat, 0.005f, 0.45f, 0.1f, 0.35f},
              true);
    }
  }
  // Melody: four bars composed, then repeated with the last note resolving to the root.
  struct MelodyNote {
    int step;  // eighth within the four bars
    int note;
  };
  std::vector<MelodyNote> melody;
  int last = 3;
  for (int step = 0; step < 32; ++step) {
    bool strong = step % 2 == 0;
    if (noise.unit() > (strong ? 0.35f : 0.7f)) continue;
    const auto& chord = s.chords[step / 8];
    int note;
    if (strong) {
      note = chord[static_cast<int>(noise.unit() * 2.99f)] + 12;
      while (note < 67) note += 12;
      while (note > 84) note -= 12;
    } else {
      last = std::clamp(last + (noise.unit() < 0.5f ? -1 : 1), 0, 6);
      note = s.scale[last] + 12;
    }
    melody.push_back({step, note});
  }
  for (int half = 0; half < 2; ++half) {
    for (std::size_t i = 0; i < melody.size(); ++i) {
      int note = melody[i].note;
      if (half == 1 && i + 1 == melody.size()) note = s.chords[0][0] + 12;
      double t = half * 4 * bar + melody[i].step * beat / 2;
      addNote(b, pluck, {midiHz(note), t, 0.5, 0.005f, 0.3f, 0.08f, 0.22f}, true);
    }
  }
  for (int eighth = 1; eighth < 64; eighth += 2) {
    mixCircular(b, noiseBurst(noise, 7000, 0.8f, 0.002f, 0.02f, 0.06f, kRate),
                samplesFor(eighth * beat / 2, kRate), 0.05f);
  }
  Biquad lp = Biquad::lowpass(6000, 0.7f, kRate);
  processCircular(b, [&](float x, int) { return lp.process(x); });
  removeDc(b);
  normalize(b, 0.7f);
  // Keep the downbeat: look for the zero crossing only in the first few milliseconds.
  quietStart(b, samplesFor(0.02, kRate));
  return b;
}

// A jingle: notes one after another, the last one held.
Buffer jingle(const std::vector<int>& notes, double spacing, double hold) {
  Wavetable bellish({1, 0.4f, 0.25f, 0.15f, 0.08f});
  double length = spacing * (notes.size() - 1) + hold + 0.05;
  Buffer b(samplesFor(length, kRate), 0.0f);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    bool lastNote = i + 1 == notes.size();
    addNote(b, bellish,
            {midiHz(notes[i]), spacing * i, lastNote ? hold : spacing * 2.5, 0.004f,
             lastNote ? 0.5f : 0.2f, 0.05f, 0.4f},
            false);
  }
  return b;
}

// A band of noise swept from one centre frequency to another.
Buffer sweep(Noise& noise, float fromHz, float toHz, double seconds) {
  const int n = samplesFor(seconds, kRate);
  Buffer b(n);
  Biquad f = Biquad::bandpass(fromHz, 2.0f, kRate);
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / n;
    if (i % 32 == 0) {
      Biquad g = Biquad::bandpass(fromHz * std::pow(toHz / fromHz, t), 2.0f, kRate);
      g.x1 = f.x1, g.x2 = f.x2, g.y1 = f.y1, g.y2 = f.y2;
      f = g;
    }
    float env = std::sin(kTwoPi * 0.5f * t);
    b[i] = f.process(noise.next()) * env;
  }
  return b;
}

Buffer cardShuffle(Noise& noise) {
  const int n = samplesFor(0.6, kRate);
  Buffer b(n, 0.0f);
  for (int k = 0; k < 10; ++k) {
    double at = 0.06 * k + noise.range(0.0f, 0.02f);
    mixCircular(b, noiseBurst(noise, 3000, 1, 0.0005f, 0.006f, 0.03f, kRate), samplesFor(at, kRate),
                noise.range(0.6f, 1.0f));
  }
  return b;
}

ClipPtr loopClip(const char* name, Buffer b) {
  return AudioClip::fromFloat(name, kRate, std::move(b), true);
}

ClipPtr shotClip(const char* name, Buffer b, float peak) {
  removeDc(b);
  normalize(b, peak);
  fadeEnds(b, samplesFor(0.001, kRate), samplesFor(0.01, kRate));
  return AudioClip::fromFloat(name, kRate, std::move(b), false);
}

Buffer click(Noise& noise, float hz, double seconds) {
  Buffer b = ping(hz, 0.008f, static_cast<float>(seconds), kRate);
  mixAt(b, noiseBurst(noise, 4000, 1, 0.0003f, 0.002f, 0.01f, kRate), 0, 0.5f);
  return b;
}

}  // namespace

std::vector<ClipPtr> musicClips(std::uint64_t seed) {
  Noise noise(seed);
  std::vector<ClipPtr> out;
  // C major: I vi IV V.
  Song drive{100,
             {{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}},
             {60, 62, 64, 65, 67, 69, 71}};
  // F major, slower: I V vi IV.
  Song menu{
      90, {{{53, 57, 60}, {48, 52, 55}, {50, 53, 57}, {46, 50, 53}}}, {65, 67, 69, 70, 72, 74, 76}};
  Buffer drivingSong = song(noise, drive);
  Buffer cards = cardShuffle(noise);
  removeDc(cards);
  normalize(cards, 0.6f);
  quietStart(cards, static_cast<int>(cards.size()));
  out.push_back(loopClip("music", std::move(drivingSong)));
  out.push_back(loopClip("menu_music", song(noise, menu)));
  out.push_back(loopClip("card_shuffle", std::move(cards)));

  out.push_back(shotClip("level_completed", jingle({72, 76, 79, 84}, 0.12, 0.9), 0.7f));
  out.push_back(shotClip("challenge_complete", jingle({67, 72, 76, 79, 84}, 0.09, 0.7), 0.7f));
  out.push_back(shotClip("upgrade", jingle({67, 71, 74, 79}, 0.07, 0.4), 0.6f));
  out.push_back(shotClip("notifier", jingle({81, 88}, 0.15, 0.3), 0.6f));
  out.push_back(shotClip("purchase", jingle({91, 96}, 0.08, 0.45), 0.6f));
  out.push_back(shotClip("button_click", click(noise, 1800, 0.06), 0.6f));
  out.push_back(shotClip("tick", click(noise, 3000, 0.03), 0.5f));
  out.push_back(shotClip("block_click", click(noise, 900, 0.07), 0.6f));
  out.push_back(shotClip("ui_in", sweep(noise, 800, 4000, 0.3), 0.5f));
  out.push_back(shotClip("ui_out", sweep(noise, 4000, 800, 0.3), 0.5f));
  out.push_back(shotClip("swipe", sweep(noise, 1500, 5000, 0.18), 0.5f));
  return out;
}

}  // namespace platform::recipes
