// The OpenAL path. OpenAL Soft's "null" output mixes exactly like a sound card but sends the
// result nowhere, so unless ALSOFT_DRIVERS names an output this runs on it, on any machine;
// it skips when no device opens at all.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio_fixture.h"
#include "platform/audio/clip_library.h"
#include "platform/core/game_object.h"

using namespace platform;

TEST(OpenAlDevice, PlaysStopsAndEndsClips) {
  setenv("ALSOFT_DRIVERS", "null", /*overwrite=*/0);
  Engine engine;
  auto* audio = engine.addModule(std::make_unique<AudioSystem>(AudioDevice::Auto));
  if (!audio->hasDevice()) GTEST_SKIP() << "no audio output device here";
  EXPECT_STREQ(audio->deviceName(), "openal");

  GameObject* o = engine.activeScene().createObject("s");
  o->addComponent<AudioListener>();
  auto* s = o->addComponent<AudioSource>();
  s->setPlayOnAwake(false);
  s->setClip(ClipLibrary::shared().get(clip_names::kEngineLoop));
  s->setLoop(true);
  s->setVolume(0.05f);
  engine.frame(0.02);
  s->play();
  EXPECT_TRUE(s->isPlaying());
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_GT(s->time(), 0.02) << "the device clock moves in real time";
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  s->unPause();
  audio->setPaused(true);
  EXPECT_FALSE(s->isPlaying());
  audio->setPaused(false);
  EXPECT_TRUE(s->isPlaying());
  s->stop();
  EXPECT_FALSE(s->isPlaying());

  s->setLoop(false);
  s->setClip(ClipLibrary::shared().get(clip_names::kTick));
  s->play();
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (s->isPlaying() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(s->isPlaying()) << "a 30 ms clip ends by itself";
}
