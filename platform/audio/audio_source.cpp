/*
 * Plays one main clip on a reusable voice, plus any number of overlapping one-shots on voices of
 * their own. A source joins the AudioSystem on awake or first use and reaches it through a weak
 * cell. state_ records what the main voice was asked to do, while held() tells whether the
 * system's pause silences it; keeping the two apart lets a resume restart the right voices. Ends
 * of clips are noticed by polling in refresh(), which other methods call before they trust state_.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

using audio_detail::VoiceState;

namespace {
// Shared by all sources, so the missing module is reported once rather than per source.
std::atomic<bool> warnedNoSystem{false};
}

AudioSource::~AudioSource() {
  release();
}

AudioSystem* AudioSource::system() const {
  auto cell = system_.lock();
  return cell ? *cell : nullptr;
}

audio_detail::AudioBackend* AudioSource::backend() const {
  AudioSystem* sys = system();
  return sys ? &sys->backend() : nullptr;
}

bool AudioSource::held() const {
  AudioSystem* sys = system();
  return sys && sys->paused() && !ignoreListenerPause_;
}

void AudioSource::awake() {
  join();
}

bool AudioSource::join() {
  // A source that joined earlier still fails here once its system is gone.
  if (joined_) return system() != nullptr;
  AudioSystem* sys = engine().module<AudioSystem>();
  if (!sys) {
    if (!warnedNoSystem.exchange(true)) {
      log::warning("audio source '" + gameObject().name() +
                   "': the engine has no AudioSystem module, sources stay mute");
    }
    return false;
  }
  system_ = sys->liveness();
  sys->addSource(this);
  joined_ = true;
  return true;
}

void AudioSource::onEnable() {
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::onDestroy() {
  release();
}

// Reached from both onDestroy and the destructor; clearing joined_ first makes the second call do
// nothing. Voices go back to the system before the source is removed from it.
void AudioSource::release() {
  if (!joined_) return;
  joined_ = false;
  AudioSystem* sys = system();
  if (!sys) return;
  for (auto& s : oneShots_) sys->destroyVoice(s.voice);
  oneShots_.clear();
  if (voice_) sys->destroyVoice(voice_);
  voice_ = 0;
  sys->removeSource(this);
  state_ = State::Stopped;
}

audio_detail::VoiceParams AudioSource::params(float scale) const {
  audio_detail::VoiceParams p;
  // A volume of 0.5 and a one-shot scale of 0.5 give 0.25. The system volume is not part of this
  // gain.
  p.gain = mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f);
  p.pitch = pitch_;
  p.loop = loop_;
  p.spatial = spatial();
  if (p.spatial) p.position = transform().position();
  p.minDistance = minDistance_;
  p.maxDistance = maxDistance_;
  return p;
}

void AudioSource::applyParams() {
  audio_detail::AudioBackend* be = backend();
  if (!be) return;
  if (voice_) be->setParams(voice_, params(1));
  for (auto& s : oneShots_) {
    audio_detail::VoiceParams p = params(s.scale);
    // A looping one-shot would never stop, and refresh() frees its voice only after it has.
    p.loop = false;
    be->setParams(s.voice, p);
  }
}

// Setting the same clip again does not interrupt it. A new clip stops the main voice but is
// attached only by the next play(), which compares buffers; one-shots carry on.
void AudioSource::setClip(ClipPtr clip) {
  if (clip == clip_) return;
  if (voice_ && backend()) {
    backend()->stop(voice_);
    if (state_ != State::Stopped) state_ = State::Stopped;
  }
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
  if (!std::isfinite(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  applyParams();
}

void AudioSource::setPitch(float pitch) {
  if (!std::isfinite(pitch)) return;
  pitch_ = std::clamp(pitch, 0.0f, 3.0f);
  applyParams();
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  applyParams();
}

void AudioSource::setSpatialBlend(float blend) {
  if (!std::isfinite(blend)) return;
  spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
  applyParams();
}

void AudioSource::setMinDistance(float metres) {
  if (!std::isfinite(metres)) return;
  // Keeps minimum <= maximum by raising the maximum: with a maximum of 500, a minimum of 600 lifts
  // both to 600. setMaxDistance never lowers the minimum.
  minDistance_ = std::max(metres, 0.01f);
  maxDistance_ = std::max(maxDistance_, minDistance_);
  applyParams();
}

void AudioSource::setMaxDistance(float metres) {
  if (!std::isfinite(metres)) return;
  maxDistance_ = std::max(metres, minDistance_);
  applyParams();
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  applyParams();
}

void AudioSource::setIgnoreListenerPause(bool ignore) {
  if (ignore == ignoreListenerPause_) return;
  AudioSystem* sys = system();
  bool systemPaused = sys && sys->paused();
  if (systemPaused && ignore) {
    ignoreListenerPause_ = true;
    resumeVoices();
  } else if (systemPaused) {
    pauseVoices();  // refresh() still sees the source as free, so ended clips settle first
    ignoreListenerPause_ = false;
  } else {
    ignoreListenerPause_ = ignore;
  }
}

bool AudioSource::ensureVoice() {
  if (voice_) return true;
  // A source made before the module was added joins on first use.
  if (!join()) return false;
  AudioSystem* sys = system();
  voice_ = sys->createVoice();
  // A new voice has no clip, so 0 makes play() attach one. If no voice was free, voice_ stays 0
  // and the next play() tries again.
  voiceBuffer_ = 0;
  return voice_ != 0;
}

void AudioSource::play() {
  if (!clip_ || clip_->empty() || !isActiveAndEnabled() || !ensureVoice()) return;
  AudioSystem* sys = system();
  audio_detail::BufferId buffer = sys->bufferFor(clip_);
  if (!buffer) return;
  audio_detail::AudioBackend& be = sys->backend();
  if (buffer != voiceBuffer_) {
    be.setBuffer(voice_, buffer);
    voiceBuffer_ = buffer;
  }
  // The stop rewinds the voice; without it, playing a paused voice would continue from where it
  // was.
  be.stop(voice_);
  be.setParams(voice_, params(1));
  // While the system is paused the voice waits, rewound, for the resume.
  if (!held()) be.play(voice_);
  // Set even while the system is paused, because resumeVoices() starts the main voice only in this
  // state.
  state_ = State::Playing;
  ++startCount_;
  lastStarted_ = clip_;
}

// The main voice is kept for reuse, but one-shots are destroyed and cannot be resumed.
void AudioSource::stop() {
  state_ = State::Stopped;
  AudioSystem* sys = system();
  if (!sys) return;
  if (voice_) sys->backend().stop(voice_);
  for (auto& s : oneShots_) sys->destroyVoice(s.voice);
  oneShots_.clear();
}

void AudioSource::pause() {
  // Settles a clip that has already ended; otherwise it would be marked paused and unPause() would
  // play it again.
  refresh();
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  audio_detail::AudioBackend* be = backend();
  if (!be) return;
  if (voice_) be->pause(voice_);
  for (auto& s : oneShots_) be->pause(s.voice);
}

void AudioSource::unPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  audio_detail::AudioBackend* be = backend();
  // While the system is paused only the state changes, and resumeVoices() starts the voices later.
  if (!be || held()) return;
  if (voice_) be->play(voice_);
  for (auto& s : oneShots_) be->play(s.voice);
}

void AudioSource::playOneShot(const ClipPtr& clip, float volumeScale) {
  if (!clip || clip->empty() || !isActiveAndEnabled() || !join()) return;
  AudioSystem* sys = system();
  audio_detail::BufferId buffer = sys->bufferFor(clip);
  if (!buffer) return;
  audio_detail::VoiceId voice = sys->createVoice();
  if (!voice) return;
  // The scale is stored with the voice so later volume changes keep it; a non-finite one counts as
  // 1.
  float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 1.0f;
  audio_detail::AudioBackend& be = sys->backend();
  be.setBuffer(voice, buffer);
  audio_detail::VoiceParams p = params(scale);
  p.loop = false;
  be.setParams(voice, p);
  if (!held() && state_ != State::Paused) be.play(voice);
  oneShots_.push_back({voice, scale});
  ++startCount_;
  lastStarted_ = clip;
}

void AudioSource::refresh() const {
  // Voices created during a pause are stopped on the device but still waiting to start. Returning
  // here keeps them from being taken for finished ones and freed.
  if (held() || state_ == State::Paused) return;
  AudioSystem* sys = system();
  if (!sys) {
    state_ = State::Stopped;
    return;
  }
  audio_detail::AudioBackend& be = sys->backend();
  if (state_ == State::Playing && voice_ && be.state(voice_) == VoiceState::Stopped) {
    state_ = State::Stopped;
  }
  std::erase_if(oneShots_, [&](const OneShot& s) {
    if (be.state(s.voice) != VoiceState::Stopped) return false;
    sys->destroyVoice(s.voice);
    return true;
  });
}

// A source silenced by the system's pause reports false although its state stays Playing.
// One-shots alone are enough for true.
bool AudioSource::isPlaying() const {
  if (held()) return false;
  refresh();
  if (state_ == State::Paused) return false;
  if (state_ == State::Playing) return true;
  return !oneShots_.empty();
}

double AudioSource::time() const {
  refresh();
  if (state_ == State::Stopped || !voice_) return 0;
  audio_detail::AudioBackend* be = backend();
  return be ? be->offset(voice_) : 0;
}

void AudioSource::setTime(double seconds) {
  // Writing the test as !(seconds >= 0) also rejects NaN. The exact clip length is refused too.
  if (!clip_ || !(seconds >= 0) || seconds >= clip_->length() || !voice_) return;
  if (audio_detail::AudioBackend* be = backend()) be->setOffset(voice_, seconds);
}

float AudioSource::audibleVolume() const {
  if (mute_ || !isPlaying()) return 0;
  AudioSystem* sys = system();
  // Volume 0.5 under a system volume of 0.8 gives 0.4 before distance is applied; one-shot scales
  // are not counted.
  float gain = volume_ * sys->volume();
  if (spatial()) gain *= sys->distanceGain(transform().position(), minDistance_, maxDistance_);
  return gain;
}

// The system calls this before it marks itself paused and after it marks itself resumed, so
// refresh() can settle clips that ended this frame and a resume does not restart them.
void AudioSource::listenerPaused(bool paused) {
  if (ignoreListenerPause_) return;
  if (paused) {
    pauseVoices();
  } else {
    resumeVoices();
  }
}

void AudioSource::pauseVoices() {
  refresh();
  audio_detail::AudioBackend* be = backend();
  // A paused source's voices are paused already and stay so.
  if (!be || state_ == State::Paused) return;
  if (voice_ && state_ == State::Playing) be->pause(voice_);
  for (auto& s : oneShots_) be->pause(s.voice);
}

void AudioSource::resumeVoices() {
  audio_detail::AudioBackend* be = backend();
  if (!be || state_ == State::Paused) return;
  // The main voice restarts only if it was playing, while every remaining one-shot starts,
  // including those requested during the pause.
  if (voice_ && state_ == State::Playing) be->play(voice_);
  for (auto& s : oneShots_) be->play(s.voice);
}

void AudioSource::syncFrame() {
  refresh();
  // Positions are sent again each frame so a moving source is heard in the right place; flat or
  // voiceless sources skip the work.
  if (spatial() && (voice_ || !oneShots_.empty())) applyParams();
}

}  // namespace platform
