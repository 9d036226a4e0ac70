#pragma once
// A sound clip: mono PCM samples at a sample rate, held as floats in -1..1. Clips are immutable
// once made and shared (std::shared_ptr<const AudioClip>); the sound system uploads each one to
// the device the first time it is played and keeps it there for the system's lifetime.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  // Samples outside -1..1 are clamped and non-finite ones read as 0; a sample rate of 0 or less
  // falls back to kDefaultSampleRate. loopable marks a clip made to repeat without a seam.
  AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loopable = false);
  // 16-bit signed PCM, full scale = 32768.
  static std::shared_ptr<const AudioClip> fromPcm16(std::string name, int sampleRate,
                                                    std::span<const std::int16_t> samples,
                                                    bool loopable = false);
  static std::shared_ptr<const AudioClip> fromFloat(std::string name, int sampleRate,
                                                    std::vector<float> samples,
                                                    bool loopable = false);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  std::size_t sampleCount() const { return samples_.size(); }
  bool empty() const { return samples_.empty(); }
  // Seconds at pitch 1.
  double length() const { return static_cast<double>(samples_.size()) / sampleRate_; }
  bool loopable() const { return loopable_; }

  // The samples as 16-bit PCM (what the device is given).
  std::vector<std::int16_t> toPcm16() const;

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
  bool loopable_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform
