#pragma once
// A small world for sound tests: an engine with the silent audio device and helpers to make
// sources and let real time pass.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace audiotest {

// A clip of the given length at a low rate (tests need its length, not its sound).
inline platform::ClipPtr testClip(double seconds, const std::string& name = "test") {
  const int rate = 1000;
  return platform::AudioClip::fromFloat(
      name, rate, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.25f));
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    audio =
        engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
  }

  platform::AudioSource* makeSource(const std::string& name, platform::ClipPtr clip,
                                    bool loop = false, bool playOnAwake = false) {
    platform::GameObject* o = engine.activeScene().createObject(name);
    auto* s = o->addComponent<platform::AudioSource>();
    s->setPlayOnAwake(playOnAwake);
    s->setLoop(loop);
    s->setClip(std::move(clip));
    engine.frame(0);  // wakes the object
    return s;
  }

  // Lets real time pass in frames of `step` seconds.
  void run(double seconds, double step = 0.05) {
    int frames = static_cast<int>(seconds / step + 0.5);
    for (int i = 0; i < frames; ++i) engine.frame(step);
  }

  platform::Engine engine;
  platform::AudioSystem* audio = nullptr;
};

}  // namespace audiotest
