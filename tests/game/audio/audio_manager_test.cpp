// In-game audio: the effects switch, the mixes, the wind and the volume controls.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/audio/audio_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace {

// Drives the audio manager inside a real engine on a silent device, and checks its source volumes,
// play states and start counts. Most tests build this world, which fills a preference store, wires
// one source per manager field and runs a single frame so that start-up applies the stored
// volumes. A test then calls the manager directly and reads the sources straight after, without
// another frame. Changes written to the store later count only once a manager call reads them
// again.
struct AudioWorld {
  platform::Preferences store;
  // Members are destroyed in reverse order, so the engine goes first, then the scope, then the
  // store it refers to. Keep this order when adding members.
  platform::Preferences::Scope scope{store};
  platform::Engine engine;
  platform::AudioSystem* system = nullptr;
  AudioManager* am = nullptr;

  explicit AudioWorld(int soundEnabled) {
    system =
        engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    // The settings must be in the store before the frame below, because start-up reads them there.
    // The volumes all differ, so a source given the wrong setting shows up in the expectations.
    store.setInt("SoundEnabled", soundEnabled);
    store.setFloat("MusicVol", 0.8f);
    store.setFloat("AmbientVol", 0.6f);
    store.setFloat("EngineVol", 0.4f);
    store.setFloat("ButtonVol", 0.5f);
    store.setFloat("BusFxVol", 1.0f);
    auto* o = engine.activeScene().createObject("AudioManager");
    am = o->addComponent<AudioManager>();
    for (auto field : allSources()) am->*field = source();
    am->LevelCompleted = clip("level_completed", false);
    am->challengeComplete = clip("challenge_complete", false);
    // Runs the manager's start-up. The sources are wired before it, otherwise the stored volumes
    // would have nothing to land on.
    engine.frame(0.02);
  }
  // Shuts the engine down while the store and its scope still exist.
  ~AudioWorld() { engine.shutdown(); }

  // Pointers to members let the constructor wire every source in one loop and let tests name a
  // source in a table. A source missing here stays unset, and playing() must not be asked about
  // it.
  static std::vector<AudioManager::Source AudioManager::*> allSources() {
    using A = AudioManager;
    return {&A::Music,
            &A::EngineSound,
            &A::EngineInternalSound,
            &A::engineStart,
            &A::engineOff,
            &A::enginestop,
            &A::transmission,
            &A::Wind,
            &A::BrakeSound,
            &A::PressureRelease,
            &A::CollisionSound,
            &A::HornSound,
            &A::IndicatorSound,
            &A::Reverse,
            &A::gearShift,
            &A::DoorOpen,
            &A::BusStop,
            &A::Footsteps,
            &A::Ambient,
            &A::InternalAmbient,
            &A::GasFill,
            &A::jump,
            &A::uiSfx,
            &A::ButtonClick,
            &A::night,
            &A::rain};
  }
  static platform::ClipPtr clip(const char* name, bool loop) {
    return platform::AudioClip::fromFloat(name, 8000, std::vector<float>(8000, 0.1f), loop);
  }
  platform::Ref<platform::AudioSource> source() {
    auto* s = engine.activeScene().createObject("src")->addComponent<platform::AudioSource>();
    // Nothing plays by itself, so startCount() counts only the starts the manager makes.
    s->setPlayOnAwake(false);
    // A looping source keeps playing until it is stopped, so a false isPlaying() means it was
    // stopped or never started, not that the clip ran out.
    s->setLoop(true);
    s->setClip(clip("loop", true));
    return s;
  }
  bool playing(AudioManager::Source AudioManager::*field) { return (am->*field)->isPlaying(); }
};

TEST(AudioManager, StartUpReadsTheSwitchAndAppliesTheVolumes) {
  AudioWorld w(1);
  EXPECT_EQ(w.am->effectsSwitch(), 1);
  EXPECT_FLOAT_EQ(w.am->musicVol, 0.8f);
  // The mix is not always a cut: the engine goes from a stored 0.4 up to 0.65, while the ambient's
  // 0.6 is halved to 0.3.
  EXPECT_FLOAT_EQ(w.am->EngineSound->volume(), 0.65f);
  EXPECT_FLOAT_EQ(w.am->EngineInternalSound->volume(), 0.4f * 0.35f);
  EXPECT_FLOAT_EQ(w.am->Ambient->volume(), 0.3f);
  EXPECT_FLOAT_EQ(w.am->InternalAmbient->volume(), 0.3f);
  EXPECT_FLOAT_EQ(w.am->ButtonClick->volume(), 0.3f);
  EXPECT_FLOAT_EQ(w.am->Music->volume(), 0.8f);
}

// The switch reads on (its one default, as the menu shows it); the volumes read as silence.
TEST(AudioManager, AbsentVolumesReadAsSilence) {
  // Built by hand because AudioWorld would store every volume; here the store stays empty.
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  platform::Engine engine;
  auto* am = engine.activeScene().createObject("AudioManager")->addComponent<AudioManager>();
  engine.frame(0.02);
  EXPECT_EQ(am->effectsSwitch(), 1);
  EXPECT_FLOAT_EQ(am->musicVol, 0);
  // No sources wired: every operation is a no-op.
  am->ActiveExternalAudio();
  am->toggleWind(100);
  am->PlayMusic();
  am->MusicVol(0.3f);
  engine.shutdown();
}

// With the effects switch off the gated operations start nothing; the others still play.
TEST(AudioManager, EffectsSwitchGatesOnlyTheGatedStarts) {
  AudioWorld w(0);
  using A = AudioManager;
  w.am->Engine(true);
  w.am->EngineInternal(true);
  w.am->ToggleBrakeSound(true);
  w.am->ToggleIndicatorSound(true);
  w.am->ToggleReverseSound(true);
  w.am->ToggleFootSteps(true);
  w.am->ToggleAmbient(true);
  w.am->ToggleAmbientInternal(true);
  w.am->ToggleFuelSound(true);
  w.am->PlayGearShift();
  w.am->PlayDoorOpen();
  w.am->PlayPressureRelease();
  w.am->BusStationSound();
  w.am->PlayButtonClick();
  w.am->Accident();
  w.am->PlayUISFX("LevelCompleted");
  // engineOff stands for Engine(true), which plays that source and not EngineSound. Each source
  // here belongs to one of the calls above.
  for (auto f :
       {&A::engineOff, &A::EngineInternalSound, &A::BrakeSound, &A::IndicatorSound, &A::Reverse,
        &A::Footsteps, &A::Ambient, &A::InternalAmbient, &A::GasFill, &A::gearShift, &A::DoorOpen,
        &A::PressureRelease, &A::BusStop, &A::ButtonClick, &A::CollisionSound, &A::uiSfx}) {
    EXPECT_FALSE(w.playing(f));
  }
  w.am->ToggleHorn(true);
  w.am->ToggleMusic(true);
  w.am->toggleWind(100);
  // The stop call is itself a start: it plays the enginestop source, whatever the switch says.
  w.am->StopEngineSound();
  w.am->toggleNight();
  w.am->toggleRain();
  for (auto f : {&A::HornSound, &A::Music, &A::Wind, &A::enginestop, &A::night, &A::rain}) {
    EXPECT_TRUE(w.playing(f));
  }
}

TEST(AudioManager, EffectsOnStartsAndStopsTheLoops) {
  AudioWorld w(1);
  using A = AudioManager;
  // Pairs each on/off operation with the source it drives. No source appears twice, so a start
  // count of 1 cannot include another row's start.
  struct Case {
    void (A::*op)(bool);
    AudioManager::Source A::*source;
  } cases[] = {{&A::ToggleBrakeSound, &A::BrakeSound},
               {&A::ToggleReverseSound, &A::Reverse},
               {&A::ToggleIndicatorSound, &A::IndicatorSound},
               {&A::ToggleFootSteps, &A::Footsteps},
               {&A::ToggleAmbient, &A::Ambient},
               {&A::ToggleAmbientInternal, &A::InternalAmbient},
               {&A::ToggleFuelSound, &A::GasFill},
               {&A::ToggleHorn, &A::HornSound},
               {&A::ToggleMusic, &A::Music},
               {&A::Engine, &A::engineOff},
               {&A::EngineInternal, &A::EngineInternalSound}};
  for (const auto& c : cases) {
    (w.am->*c.op)(true);
    EXPECT_TRUE(w.playing(c.source));
    (w.am->*c.op)(true);  // a second start does not restart a playing loop
    EXPECT_EQ((w.am->*c.source)->startCount(), 1);
    (w.am->*c.op)(false);
    EXPECT_FALSE(w.playing(c.source));
  }
  w.am->setEffectsSwitch(0);
  w.am->ToggleAmbient(true);
  // Turning the switch back on does not make up for the start refused while it was off; the caller
  // has to ask again.
  w.am->setEffectsSwitch(1);
  EXPECT_FALSE(w.playing(&A::Ambient));
  w.am->ToggleAmbient(true);
  w.am->setEffectsSwitch(0);
  w.am->ToggleAmbient(false);
  EXPECT_FALSE(w.playing(&A::Ambient)) << "stopping always works";
}

TEST(AudioManager, WindVolumeAndTheEngineMixDown) {
  AudioWorld w(1);
  // The wind levels expected here fit speed / 100 - 0.4, held to 0..1: 35 gives -0.05, heard as 0;
  // 100 gives 0.6; 200 gives 1.6, held at 1. The source plays even at volume 0, so a later call
  // only has to raise it.
  w.am->toggleWind(35);
  EXPECT_FLOAT_EQ(w.am->Wind->volume(), 0) << "-0.05 is heard as silence";
  EXPECT_TRUE(w.am->Wind->isPlaying());
  EXPECT_FLOAT_EQ(w.am->EngineSound->volume(), 0.325f);
  w.am->toggleWind(100);
  EXPECT_NEAR(w.am->Wind->volume(), 0.6f, 1e-6);
  EXPECT_FLOAT_EQ(w.am->EngineSound->volume(), 0.25f);
  EXPECT_EQ(w.am->Wind->startCount(), 1) << "a playing wind is not restarted";
  w.am->toggleWind(200);
  EXPECT_FLOAT_EQ(w.am->Wind->volume(), 1);
  w.am->toggleWind(0);
  EXPECT_FALSE(w.am->Wind->isPlaying());
  EXPECT_FLOAT_EQ(w.am->EngineSound->volume(), 0.25f) << "kept until settings apply again";
  w.am->ApplyAllSoundSettings();
  EXPECT_FLOAT_EQ(w.am->EngineSound->volume(), 0.65f);
}

TEST(AudioManager, OutsideAndCabMixes) {
  AudioWorld w(1);
  w.store.setFloat("BusFxVol", 0.5f);
  // The manager keeps its own copy of the settings, so the 0.5 just stored has to be read in
  // before a mix can use it.
  w.am->GetAudioSettings();
  w.am->ActiveInternalAudio();
  EXPECT_TRUE(w.am->EngineInternalSound->isPlaying());
  EXPECT_TRUE(w.am->InternalAmbient->isPlaying());
  EXPECT_FALSE(w.am->Ambient->isPlaying());
  // The cab mix has its own factors on the 0.5 effects volume: horn 0.2, gear shift 0.12, door
  // 0.4. Outside, the table below expects 0.5, 0.08 and 0.6 for the same three.
  EXPECT_FLOAT_EQ(w.am->HornSound->volume(), 0.1f);
  EXPECT_FLOAT_EQ(w.am->gearShift->volume(), 0.06f);
  EXPECT_FLOAT_EQ(w.am->DoorOpen->volume(), 0.2f);
  w.am->ActiveExternalAudio();
  EXPECT_TRUE(w.am->engineOff->isPlaying());
  EXPECT_FALSE(w.am->EngineInternalSound->isPlaying());
  EXPECT_TRUE(w.am->Ambient->isPlaying());
  EXPECT_FALSE(w.am->InternalAmbient->isPlaying());
  struct Case {
    AudioManager::Source AudioManager::*source;
    float factor;
  } outside[] = {{&AudioManager::HornSound, 0.5f},      {&AudioManager::BrakeSound, 0.11f},
                 {&AudioManager::Reverse, 0.3f},        {&AudioManager::IndicatorSound, 0.8f},
                 {&AudioManager::gearShift, 0.08f},     {&AudioManager::BusStop, 0.5f},
                 {&AudioManager::Footsteps, 0.6f},      {&AudioManager::DoorOpen, 0.6f},
                 {&AudioManager::PressureRelease, 0.2f}};
  for (const auto& c : outside) EXPECT_FLOAT_EQ((w.am->*c.source)->volume(), 0.5f * c.factor);
}

TEST(AudioManager, MusicSliderShowsWholePercentAndStores) {
  AudioWorld w(1);
  w.am->MusicText =
      w.engine.activeScene().createObject("MusicText")->addComponent<platform::Text>();
  w.am->MusicVol(0.456f);
  // The percentage is cut, not rounded: 0.456 is 45.6 percent and shows as 45. The stored value
  // and the source keep the full 0.456.
  EXPECT_EQ(w.am->MusicText->text, "45");
  EXPECT_FLOAT_EQ(w.store.getFloat("MusicVol"), 0.456f);
  EXPECT_FLOAT_EQ(w.am->Music->volume(), 0.456f);
}

TEST(AudioManager, MasterSliderSetsTheGlobalVolume) {
  AudioWorld w(1);
  w.am->masterText =
      w.engine.activeScene().createObject("masterText")->addComponent<platform::Text>();
  w.am->MainVol(0.999f);
  // Cut in the same way: 99.9 shows as 99, so 100 appears only at full volume.
  EXPECT_EQ(w.am->masterText->text, "99");
  EXPECT_FLOAT_EQ(w.system->volume(), 0.999f);
}

TEST(AudioManager, MusicSliderIsSetOnTheFirstFrame) {
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  store.setFloat("MusicVol", 0.3f);
  platform::Engine engine;
  auto* am = engine.activeScene().createObject("AudioManager")->addComponent<AudioManager>();
  auto* slider = engine.activeScene().createObject("slider")->addComponent<platform::Slider>();
  am->musicSlider = slider;
  am->MusicText = engine.activeScene().createObject("t")->addComponent<platform::Text>();
  // Connected before the first frame, so that a value change made during start-up already reaches
  // MusicVol.
  slider->onValueChanged.addListener([am](float v) { am->MusicVol(v); });
  engine.frame(0.02);
  EXPECT_FLOAT_EQ(slider->value(), 0.3f);
  EXPECT_EQ(am->MusicText->text, "30");
  engine.shutdown();
}

TEST(AudioManager, PlayMusicFollowsTheMusicSwitch) {
  AudioWorld w(1);
  // Written after start-up and still obeyed, so PlayMusic looks the switch up on each call. Off
  // also sets the volume to 0, and the later call has to bring back the 0.8 from MusicVol.
  w.store.setInt("GameMusic", 0);
  w.am->PlayMusic();
  EXPECT_FALSE(w.am->Music->isPlaying());
  EXPECT_FLOAT_EQ(w.am->Music->volume(), 0);
  w.store.setInt("GameMusic", 1);
  w.am->PlayMusic();
  EXPECT_TRUE(w.am->Music->isPlaying());
  EXPECT_FLOAT_EQ(w.am->Music->volume(), 0.8f);
}

TEST(AudioManager, UiSoundsByName) {
  AudioWorld w(1);
  // An unknown name is ignored without a start. The names that work are spelled like the manager's
  // fields, not like the clips, which are called level_completed and challenge_complete here.
  w.am->PlayUISFX("somethingElse");
  EXPECT_EQ(w.am->uiSfx->startCount(), 0);
  w.am->PlayUISFX("LevelCompleted");
  EXPECT_EQ(w.am->uiSfx->lastStarted(), w.am->LevelCompleted);
  w.am->PlayUISFX("challengeComplete");
  EXPECT_EQ(w.am->uiSfx->lastStarted(), w.am->challengeComplete);
  // Both known names share one source, and the second starts although no frame has passed since
  // the first, unlike the loops, where a repeated start is ignored.
  EXPECT_EQ(w.am->uiSfx->startCount(), 2);
}

TEST(AudioManager, NightAndRainToggle) {
  // Built with the effects switch off, which these toggles ignore. They take no argument: the
  // first call starts the sound and the next one stops it.
  AudioWorld w(0);
  w.am->toggleNight();
  EXPECT_TRUE(w.am->night->isPlaying());
  w.am->toggleNight();
  EXPECT_FALSE(w.am->night->isPlaying());
}

}  // namespace
