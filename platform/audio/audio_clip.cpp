/*
 * Turns raw samples into clips whose rate is positive and whose samples are finite and within
 * -1..1. Both factories go through the constructor, which makes those repairs, so length() can
 * divide by the rate and toPcm16() can scale without further checks.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace platform {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loopable)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      samples_(std::move(samples)),
      loopable_(loopable) {
  if (sampleRate <= 0) {
    log::warning("audio clip '" + name_ + "': sample rate " + std::to_string(sampleRate) +
                 " is not positive, using " + std::to_string(kDefaultSampleRate));
  }
  // The finite test comes first because clamp would let NaN through; infinities become silence
  // too, not full scale.
  for (float& s : samples_) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

ClipPtr AudioClip::fromPcm16(std::string name, int sampleRate,
                             std::span<const std::int16_t> samples, bool loopable) {
  std::vector<float> f(samples.size());
  // -32768 maps to exactly -1, while 32767 lands just below 1.
  for (std::size_t i = 0; i < samples.size(); ++i) f[i] = samples[i] / 32768.0f;
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(f), loopable);
}

ClipPtr AudioClip::fromFloat(std::string name, int sampleRate, std::vector<float> samples,
                             bool loopable) {
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples),
                                           loopable);
}

std::vector<std::int16_t> AudioClip::toPcm16() const {
  std::vector<std::int16_t> out(samples_.size());
  // A float sample of 1.0 scales to 32768, one more than 16 bits hold, so it is clamped to 32767.
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    // Same scale as fromPcm16, so 16-bit data survives a round trip exactly.
    out[i] =
        static_cast<std::int16_t>(std::clamp(std::lround(samples_[i] * 32768.0f), -32768L, 32767L));
  }
  return out;
}

}  // namespace platform
