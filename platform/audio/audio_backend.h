#pragma once
// Internal: the device behind AudioSystem. Two implementations with the same observable
// behaviour: OpenAL Soft (openal_backend.cpp) and a silent device that only keeps the clock
// (silent_backend.cpp). Game code never sees this header; AudioSource and AudioSystem do.

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"

namespace platform::audio_detail {

using BufferId = std::uint32_t;  // 0 = none
using VoiceId = std::uint32_t;   // 0 = none

enum class VoiceState { Stopped, Playing, Paused };

// Everything about a voice except its clip and its transport. Positions are in game
// coordinates (left-handed, Z forward); the OpenAL side converts.
struct VoiceParams {
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  bool spatial = false;  // false: heard at the listener, no attenuation
  Vec3 position{0};
  float minDistance = 1;
  float maxDistance = 500;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // 0 when the device refuses the data.
  virtual BufferId createBuffer(const AudioClip& clip) = 0;
  // 0 when the device has no voices left.
  virtual VoiceId createVoice() = 0;
  virtual void destroyVoice(VoiceId voice) = 0;
  // Stops the voice and gives it a clip (0 = none).
  virtual void setBuffer(VoiceId voice, BufferId buffer) = 0;
  virtual void setParams(VoiceId voice, const VoiceParams& params) = 0;
  // From the start when stopped, from where it was when paused.
  virtual void play(VoiceId voice) = 0;
  virtual void pause(VoiceId voice) = 0;
  // Stops and rewinds.
  virtual void stop(VoiceId voice) = 0;
  virtual VoiceState state(VoiceId voice) = 0;
  // Seconds into the clip (0 when stopped).
  virtual double offset(VoiceId voice) = 0;
  virtual void setOffset(VoiceId voice, double seconds) = 0;
  virtual void setListener(const Vec3& position, const Vec3& forward, const Vec3& up,
                           float gain) = 0;
  // Real seconds have passed (the silent device moves its clocks; a real device keeps its own).
  virtual void advance(double /*seconds*/) {}
};

std::unique_ptr<AudioBackend> makeSilentBackend();
// nullptr when no device opens.
std::unique_ptr<AudioBackend> makeOpenAlBackend();

}  // namespace platform::audio_detail
