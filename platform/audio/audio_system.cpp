/*
 * Connects sources and listeners to one audio backend, OpenAL or silent, chosen at construction.
 * Sources borrow voices and clip buffers from here and hold a weak handle that expires with the
 * system. Each frame, beginFrame advances the backend clock, then render places the listener
 * before it syncs the sources, so distances are measured from the new position. Registered
 * pointers are not owned, so they must be removed before their objects die.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

namespace {
// Tests and tools make many systems; the missing device is news only once per run.
std::atomic<bool> reportedNoDevice{false};
}  // namespace

AudioSystem::AudioSystem(AudioDevice device) : self_(std::make_shared<AudioSystem*>(this)) {
  if (device == AudioDevice::Auto) {
    backend_ = audio_detail::makeOpenAlBackend();
    if (backend_) {
      hasDevice_ = true;
    } else if (!reportedNoDevice.exchange(true)) {
      log::warning("audio: no sound device, running silent");
    }
  }
  // Covers both a requested silent device and a failed open, so the other methods can use backend_
  // without a null check.
  if (!backend_) backend_ = audio_detail::makeSilentBackend();
}

AudioSystem::~AudioSystem() {
  // Sources still alive (an engine torn down out of order) find the system gone and go mute.
  *self_ = nullptr;
  self_.reset();
}

void AudioSystem::setPaused(bool paused) {
  if (paused == paused_) return;
  // Copy: a source may not leave during the call, but keep the loop safe regardless.
  std::vector<AudioSource*> sources = sources_;
  // paused_ is false during both loops, so a source that reads paused() inside listenerPaused does
  // not find itself already held.
  if (paused) {
    for (AudioSource* s : sources) s->listenerPaused(true);
    paused_ = true;
  } else {
    paused_ = false;
    for (AudioSource* s : sources) s->listenerPaused(false);
  }
}

void AudioSystem::setVolume(float volume) {
  if (!std::isfinite(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  pushListener();
}

AudioListener* AudioSystem::activeListener() const {
  return listeners_.empty() ? nullptr : listeners_.back();
}

float AudioSystem::distanceGain(const Vec3& position, float minDistance, float maxDistance) const {
  float d = glm::length(position - listenerPosition_);
  // std::max keeps the bounds ordered, as std::clamp requires. With limits 1 and 500, a distance
  // of 4 gives 0.25, 0.5 gives 1 and 1000 gives 0.002.
  d = std::clamp(d, minDistance, std::max(minDistance, maxDistance));
  return d > 0 ? std::min(1.0f, minDistance / d) : 1.0f;
}

void AudioSystem::beginFrame(Engine& engine) {
  backend_->advance(engine.time().unscaledDeltaTime());
}

void AudioSystem::render(Engine&) {
  if (AudioListener* l = activeListener()) {
    Transform& t = l->transform();
    listenerPosition_ = t.position();
    listenerForward_ = t.forward();
    listenerUp_ = t.up();
  }
  pushListener();
  std::vector<AudioSource*> sources = sources_;
  for (AudioSource* s : sources) s->syncFrame();
}

void AudioSystem::pushListener() {
  backend_->setListener(listenerPosition_, listenerForward_, listenerUp_, volume_);
}

audio_detail::BufferId AudioSystem::bufferFor(const ClipPtr& clip) {
  if (!clip || clip->empty()) return 0;
  // Matches by pointer, so two clips with equal samples are uploaded separately. A refused clip is
  // not recorded and is tried again on the next call.
  for (const Upload& u : uploaded_) {
    if (u.clip == clip) return u.buffer;
  }
  audio_detail::BufferId b = backend_->createBuffer(*clip);
  if (!b) {
    log::warning("audio: the device refused clip '" + clip->name() + "'");
    return 0;
  }
  uploaded_.push_back({clip, b});
  return b;
}

audio_detail::VoiceId AudioSystem::createVoice() {
  audio_detail::VoiceId v = backend_->createVoice();
  if (!v) {
    if (!warnedNoVoices_) {
      warnedNoVoices_ = true;
      log::warning(std::string("audio: the ") + backend_->name() +
                   " device has no voices left; further sounds are dropped");
    }
    return 0;
  }
  ++voices_;
  return v;
}

void AudioSystem::destroyVoice(audio_detail::VoiceId voice) {
  if (!voice) return;
  backend_->destroyVoice(voice);
  // The count drops even for an id the backend does not know, so destroy each voice just once.
  --voices_;
}

void AudioSystem::addSource(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
    sources_.push_back(source);
  }
}

void AudioSystem::removeSource(AudioSource* source) {
  std::erase(sources_, source);
}

void AudioSystem::addListener(AudioListener* listener) {
  // Re-adding moves a listener to the back, where activeListener looks: A, B, then A again leaves
  // B, A.
  std::erase(listeners_, listener);
  listeners_.push_back(listener);
}

void AudioSystem::removeListener(AudioListener* listener) {
  std::erase(listeners_, listener);
}

}  // namespace platform
