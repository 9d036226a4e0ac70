/*
 * Registers the listener with the sound system while enabled and withdraws it once, on disable or
 * destruction. The weak liveness cell lets it outlast the system without calling into it.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace platform {

AudioListener::~AudioListener() {
  leave();
}

void AudioListener::onEnable() {
  AudioSystem* sys = engine().module<AudioSystem>();
  if (!sys) return;
  system_ = sys->liveness();
  sys->addListener(this);
  registered_ = true;
}

void AudioListener::onDisable() {
  leave();
}

void AudioListener::leave() {
  if (!registered_) return;
  registered_ = false;
  if (auto cell = system_.lock()) (*cell)->removeListener(this);
}

}  // namespace platform
