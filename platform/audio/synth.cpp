/*
 * Designs second-order filters, fills a one-cycle wavetable, and mixes, levels, turns and fades
 * sample buffers for the clip recipes. The filter factories share one set of angle terms and
 * return coefficients with an empty history, which process() then fills sample by sample. ping()
 * and noiseBurst() make new buffers that callers lay into longer ones with mixAt() or
 * mixCircular(), and the other buffer functions work in place. Where both are used, removeDc()
 * belongs before normalize(), because shifting the mean changes the peak.
 */
#include "platform/audio/synth.h"

#include <algorithm>

namespace platform::synth {

namespace {
struct Rbj {
  float cosw, alpha;
  Rbj(float hz, float q, int rate) {
    // The upper limit stays below half the sample rate, which keeps sin(w), and so alpha, positive
    // for a positive q. At a rate of 48000, a request for 30000 Hz becomes 21600.
    float w = kTwoPi * std::clamp(hz, 10.0f, 0.45f * rate) / rate;
    cosw = std::cos(w);
    alpha = std::sin(w) / (2.0f * q);
  }
};
// Dividing by a0 here lets process() leave that term out of its per-sample sum.
Biquad normalized(float b0, float b1, float b2, float a0, float a1, float a2) {
  Biquad f;
  f.b0 = b0 / a0;
  f.b1 = b1 / a0;
  f.b2 = b2 / a0;
  f.a1 = a1 / a0;
  f.a2 = a2 / a0;
  return f;
}
}  // namespace

Biquad Biquad::lowpass(float hz, float q, int rate) {
  Rbj r(hz, q, rate);
  return normalized((1 - r.cosw) / 2, 1 - r.cosw, (1 - r.cosw) / 2, 1 + r.alpha, -2 * r.cosw,
                    1 - r.alpha);
}

Biquad Biquad::highpass(float hz, float q, int rate) {
  Rbj r(hz, q, rate);
  return normalized((1 + r.cosw) / 2, -(1 + r.cosw), (1 + r.cosw) / 2, 1 + r.alpha, -2 * r.cosw,
                    1 - r.alpha);
}

Biquad Biquad::bandpass(float hz, float q, int rate) {
  Rbj r(hz, q, rate);
  return normalized(r.alpha, 0, -r.alpha, 1 + r.alpha, -2 * r.cosw, 1 - r.alpha);
}

Wavetable::Wavetable(const std::vector<float>& harmonics, int size)
    : size_(size), table_(size + 1, 0.0f) {
  for (int i = 0; i < size; ++i) {
    float t = static_cast<float>(i) / size;
    float v = 0;
    for (std::size_t h = 0; h < harmonics.size(); ++h) {
      if (harmonics[h] != 0) v += harmonics[h] * std::sin(kTwoPi * (h + 1) * t);
    }
    table_[i] = v;
  }
  float peak = 0;
  for (int i = 0; i < size; ++i) peak = std::max(peak, std::abs(table_[i]));
  if (peak > 0) {
    for (float& v : table_) v /= peak;
  }
  // atCycle() reads entry i + 1 with i as high as size - 1, so this copy spares it a wrap test.
  table_[size] = table_[0];
}

void mixCircular(Buffer& dst, const Buffer& src, long offset, float gain) {
  const long n = static_cast<long>(dst.size());
  if (n == 0) return;
  // The second modulo handles negative offsets: with n = 10, offset -3 gives -3, then 7.
  long j = ((offset % n) + n) % n;
  // Two straight runs (up to the end, then from the start) rather than a wrap test per sample.
  std::size_t done = 0;
  while (done < src.size()) {
    // With n = 10 and j = 7, five samples go in as 3 at the end and 2 at the start. A source
    // longer than dst keeps lapping and adds onto itself.
    std::size_t run = std::min(src.size() - done, static_cast<std::size_t>(n - j));
    float* d = dst.data() + j;
    const float* s = src.data() + done;
    for (std::size_t i = 0; i < run; ++i) d[i] += s[i] * gain;
    done += run;
    j = 0;
  }
}

void mixAt(Buffer& dst, const Buffer& src, long offset, float gain) {
  for (std::size_t i = 0; i < src.size(); ++i) {
    long j = offset + static_cast<long>(i);
    if (j >= 0 && j < static_cast<long>(dst.size())) dst[j] += src[i] * gain;
  }
}

void removeDc(Buffer& b) {
  if (b.empty()) return;
  double sum = 0;
  for (float s : b) sum += s;
  float mean = static_cast<float>(sum / b.size());
  for (float& s : b) s -= mean;
}

void normalize(Buffer& b, float peak) {
  float m = 0;
  for (float s : b) m = std::max(m, std::abs(s));
  if (m <= 1e-9f) return;
  float g = peak / m;
  for (float& s : b) s *= g;
}

void quietStart(Buffer& b, int searchSamples) {
  const int n = static_cast<int>(b.size());
  if (n < 2) return;
  int best = 0;
  // The seam as it stands is the score to beat, so a loop with no better crossing is left
  // unturned.
  float bestStep = std::abs(b[0]) + std::abs(b[n - 1]);
  int limit = std::min(n, std::max(searchSamples, 1));
  for (int i = 0; i < limit; ++i) {
    // The buffer is a circle, so the sample before the first is the last.
    float prev = i == 0 ? b[n - 1] : b[i - 1];
    float cur = b[i];
    bool crossing = (prev < 0) != (cur < 0) || cur == 0;
    if (!crossing) continue;
    float step = std::abs(prev) + std::abs(cur);
    if (step < bestStep) {
      bestStep = step;
      best = i;
    }
  }
  std::rotate(b.begin(), b.begin() + best, b.end());
}

void fadeEnds(Buffer& b, int fadeIn, int fadeOut) {
  const int n = static_cast<int>(b.size());
  fadeIn = std::min(fadeIn, n);
  fadeOut = std::min(fadeOut, n);
  for (int i = 0; i < fadeIn; ++i) b[i] *= static_cast<float>(i) / fadeIn;
  // Counts back from the last sample, which is multiplied by 0. In a buffer shorter than both
  // fades together, the overlapping samples are scaled twice.
  for (int i = 0; i < fadeOut; ++i) b[n - 1 - i] *= static_cast<float>(i) / fadeOut;
}

Buffer ping(float hz, float decay, float seconds, int rate, float amp) {
  Buffer out(samplesFor(seconds, rate));
  // Per-sample factor: after decay * rate samples the envelope has fallen to 1/e of amp.
  const float k = std::exp(-1.0f / (decay * rate));
  float env = amp;
  const float w = kTwoPi * hz / rate;
  // Rotating phasor: one multiply-add pair per sample instead of a sin call.
  float c = std::cos(w), s = std::sin(w), re = 1, im = 0;
  for (float& v : out) {
    v = env * im;
    float nre = re * c - im * s;
    im = re * s + im * c;
    re = nre;
    env *= k;
  }
  return out;
}

Buffer noiseBurst(Noise& noise, float hz, float q, float attack, float decay, float seconds,
                  int rate) {
  Buffer out(samplesFor(seconds, rate));
  Biquad f = Biquad::bandpass(hz, q, rate);
  const int a = std::max(1, samplesFor(attack, rate));
  const float k = std::exp(-1.0f / (decay * rate));
  float env = 1;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    // env is touched only once the attack is over, so the decay starts from full level at sample
    // a.
    float shape = i < a ? static_cast<float>(i) / a : (env *= k);
    out[i] = f.process(noise.next()) * shape;
  }
  return out;
}

}  // namespace platform::synth
