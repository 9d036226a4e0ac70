#pragma once
// The sound module: one per engine, added with
//   engine.addModule(std::make_unique<AudioSystem>());                    // device if one opens
//   engine.addModule(std::make_unique<AudioSystem>(AudioDevice::Silent)); // headless, tests
// It owns the device, the uploaded clips, the listener and the global pause and volume. Game
// code talks to AudioSource and AudioListener components; this class only for the global
// controls.
//
// The silent device behaves like a real one as far as any caller can see: sources start, their
// position advances in real (unscaled) time times pitch, non-looping clips stop at their end.
// When OpenAL cannot open a device the system falls back to the silent one (logged once).
//
// Frame hooks: beginFrame moves the silent clocks by the frame's unscaled time; render (after
// late update) places the listener and every 3D source at their transforms and retires
// finished one-shots.

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/module.h"

namespace platform {

class AudioSource;
class AudioListener;

enum class AudioDevice {
  Auto,    // OpenAL Soft on the default output; silent when none opens
  Silent,  // never opens a device
};

class AudioSystem : public EngineModule {
 public:
  explicit AudioSystem(AudioDevice device = AudioDevice::Auto);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // True when sound really comes out (OpenAL opened a device).
  bool hasDevice() const { return hasDevice_; }
  const char* deviceName() const { return backend_->name(); }

  // Pauses every source that is playing (isPlaying reads false meanwhile); resuming restarts
  // exactly those, from where they were. Sources started while paused wait for the resume;
  // sources set to ignore the pause (interface sounds) carry on.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // Master volume 0..1 (out-of-range values are clamped, non-finite ones ignored).
  void setVolume(float volume);
  float volume() const { return volume_; }

  // The listener heard from: the most recently enabled live AudioListener (none: the origin,
  // facing +Z).
  AudioListener* activeListener() const;
  Vec3 listenerPosition() const { return listenerPosition_; }
  // Distance gain 0..1 of a 3D source at this position (inverse distance, clamped to
  // minDistance..maxDistance), as the device applies it.
  float distanceGain(const Vec3& position, float minDistance, float maxDistance) const;

  // For diagnostics and tests.
  int sourceCount() const { return static_cast<int>(sources_.size()); }
  int voiceCount() const { return voices_; }
  int uploadedClipCount() const { return static_cast<int>(uploaded_.size()); }

  void beginFrame(Engine& engine) override;
  void render(Engine& engine) override;

 private:
  friend class AudioSource;
  friend class AudioListener;

  audio_detail::AudioBackend& backend() { return *backend_; }
  // Uploads the clip the first time; 0 when the device refuses it.
  audio_detail::BufferId bufferFor(const ClipPtr& clip);
  audio_detail::VoiceId createVoice();
  void destroyVoice(audio_detail::VoiceId voice);
  void addSource(AudioSource* source);
  void removeSource(AudioSource* source);
  void addListener(AudioListener* listener);
  void removeListener(AudioListener* listener);
  std::weak_ptr<AudioSystem*> liveness() const { return self_; }
  void pushListener();

  std::shared_ptr<AudioSystem*> self_;
  std::unique_ptr<audio_detail::AudioBackend> backend_;
  bool hasDevice_ = false;
  bool paused_ = false;
  float volume_ = 1;
  int voices_ = 0;
  bool warnedNoVoices_ = false;
  Vec3 listenerPosition_{0};
  Vec3 listenerForward_{0, 0, 1};
  Vec3 listenerUp_{0, 1, 0};
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  struct Upload {
    ClipPtr clip;  // kept alive so the pointer cannot be reused by another clip
    audio_detail::BufferId buffer;
  };
  std::vector<Upload> uploaded_;
};

}  // namespace platform
