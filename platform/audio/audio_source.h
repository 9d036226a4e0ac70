#pragma once
// A sound source on a scene object, driven like a game engine's: a clip with volume, pitch,
// loop and 2D/3D placement, played, paused and stopped, plus overlapping one-shots.
//
// Lifetime: the source joins the engine's AudioSystem when its object is first shown, or on
// first play if the module was added later (without an AudioSystem module it stays mute and
// never reports playing; a warning says so once).
// Hiding the object or disabling the component stops it, including its one-shots; showing it
// again plays the clip when playOnAwake is set. Destroying the object releases its voices.
// A 3D source follows its object's world position each frame.
//
// Set the clip and settings right after addComponent: playOnAwake fires when the object wakes,
// which is at the next scene flush (the next createObject or frame), not inside addComponent.

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace platform {

class AudioSystem;

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  // Settings. Each takes effect at once, also on a playing source.
  // Changing the clip stops the source (one-shots carry on).
  void setClip(ClipPtr clip);
  const ClipPtr& clip() const { return clip_; }
  // 0..1; out-of-range values are clamped, non-finite ones ignored.
  void setVolume(float volume);
  float volume() const { return volume_; }
  // Playback rate, 0..3 (1 = as recorded; 2 = an octave up and twice as fast); clamped,
  // non-finite values ignored.
  void setPitch(float pitch);
  float pitch() const { return pitch_; }
  void setLoop(bool loop);
  bool loop() const { return loop_; }
  // Play the clip whenever the source becomes live (first shown, re-shown, re-enabled).
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  bool playOnAwake() const { return playOnAwake_; }
  // 0 = 2D (heard at the listener, no attenuation), 1 = 3D. The device has no blend: 0.5 and
  // above is 3D.
  void setSpatialBlend(float blend);
  float spatialBlend() const { return spatialBlend_; }
  bool spatial() const { return spatialBlend_ >= 0.5f; }
  // 3D attenuation: full volume up to minDistance, then minDistance/distance, held from
  // maxDistance on. Metres; min is at least 0.01, max at least min.
  void setMinDistance(float metres);
  void setMaxDistance(float metres);
  float minDistance() const { return minDistance_; }
  float maxDistance() const { return maxDistance_; }
  void setMute(bool mute);
  bool mute() const { return mute_; }
  // Keep playing through AudioSystem::setPaused(true) (interface sounds on a pause panel).
  void setIgnoreListenerPause(bool ignore);
  bool ignoreListenerPause() const { return ignoreListenerPause_; }

  // Transport. play() starts the clip from the beginning (also when already playing or
  // paused); without a clip, with an empty one or while the object is hidden it does nothing.
  void play();
  void stop();     // the clip and every one-shot; rewinds
  void pause();    // when playing; keeps the position
  void unPause();  // when paused
  // The clip or a one-shot is playing now (false while paused, globally paused or ended).
  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }
  // Plays a clip once over whatever is playing, at volume x volumeScale (0..1), with this
  // source's pitch and placement. Stop and pause affect one-shots too.
  void playOneShot(const ClipPtr& clip, float volumeScale = 1);
  // Seconds into the clip (0 when stopped). Setting it seeks a playing or paused clip; values
  // outside the clip are ignored.
  double time() const;
  void setTime(double seconds);

  // For tests and diagnostics: the volume heard now (0 when not playing or mute; includes the
  // master volume and 3D distance), how many times a clip or one-shot was started, and the
  // last clip started.
  float audibleVolume() const;
  int startCount() const { return startCount_; }
  const ClipPtr& lastStarted() const { return lastStarted_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };
  struct OneShot {
    audio_detail::VoiceId voice;
    float scale;
  };

  AudioSystem* system() const;
  audio_detail::AudioBackend* backend() const;
  // The system is paused and this source obeys the pause.
  bool held() const;
  audio_detail::VoiceParams params(float scale) const;
  void applyParams();
  void refresh() const;
  // Joins the engine's AudioSystem (once); false when there is none.
  bool join();
  bool ensureVoice();
  void release();
  // Called by the system.
  void listenerPaused(bool paused);
  void pauseVoices();
  void resumeVoices();
  void syncFrame();

  ClipPtr clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;
  float spatialBlend_ = 0;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  bool mute_ = false;
  bool ignoreListenerPause_ = false;

  std::weak_ptr<AudioSystem*> system_;
  bool joined_ = false;
  audio_detail::VoiceId voice_ = 0;
  audio_detail::BufferId voiceBuffer_ = 0;
  mutable State state_ = State::Stopped;
  mutable std::vector<OneShot> oneShots_;
  int startCount_ = 0;
  ClipPtr lastStarted_;
};

}  // namespace platform
