/*
 * Turns the player's stored volumes and effects switch into levels and start/stop calls on the
 * scene's sound sources. On start the preferences are copied into fields and then pushed to the
 * sources; the bus sounds get their levels later, when the outside or cab view is chosen. Loops
 * are started only if idle, while one-off effects are played anew on each call. The music level is
 * mostly read straight from the preference store instead of the cached field, so a level saved by
 * the slider carries over to later calls.
 */
#include "game/audio/audio_manager.h"

#include <cmath>

#include "game/state/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

AudioManager* AudioManager::instance = nullptr;

namespace {

platform::Preferences& prefs() {
  return platform::Preferences::instance();
}

// Leaves a source that is already playing alone, so repeated "on" calls do not start the loop
// over; restart() below has no such test.
void startLoop(const AudioManager::Source& s) {
  if (auto* src = s.get()) {
    if (!src->isPlaying()) src->play();
  }
}
void stopLoop(const AudioManager::Source& s) {
  if (auto* src = s.get()) src->stop();
}
void restart(const AudioManager::Source& s) {
  if (auto* src = s.get()) src->play();
}
void setVolume(const AudioManager::Source& s, float v) {
  if (auto* src = s.get()) src->setVolume(v);
}
// Drops the fraction instead of rounding: 0.756 gives "75". The value must be finite, since
// casting NaN or infinity to int is undefined; both callers check first.
std::string percentText(float value) {
  return std::to_string(static_cast<int>(std::trunc(value * 100.0f)));
}

}  // namespace

void AudioManager::awake() {
  instance = this;
}

// Clears the pointer only if it still names this object, so a manager that awoke later stays
// registered when an older one is destroyed.
void AudioManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

// The fields must be loaded before they are applied, because ApplyAllSoundSettings() reads the
// cached volumes and not the store.
void AudioManager::start() {
  FXVolume = getPref(prefs(), pref::kSoundEnabled);
  GetAudioSettings();
  ApplyAllSoundSettings();
  if (auto* s = musicSlider.get()) s->setValue(getPref(prefs(), pref::kMusicVol));
}

void AudioManager::GetAudioSettings() {
  musicVol = getPref(prefs(), pref::kMusicVol);
  AmbientVol = getPref(prefs(), pref::kAmbientVol);
  EngineVol = getPref(prefs(), pref::kEngineVol);
  ButtonVol = getPref(prefs(), pref::kButtonVol);
  BusVol = getPref(prefs(), pref::kBusFxVol);
}

// Each factor scales a player volume down to its place in the mix: an EngineVol of 0.8 gives the
// cab engine 0.28. EngineSound gets a fixed level, and BusVol plays no part until setBusMix().
void AudioManager::ApplyAllSoundSettings() {
  setVolume(EngineSound, 0.65f);
  setVolume(EngineInternalSound, EngineVol * 0.35f);
  setVolume(Ambient, AmbientVol * 0.5f);
  setVolume(InternalAmbient, AmbientVol * 0.5f);
  setVolume(ButtonClick, ButtonVol * 0.6f);
  setVolume(Music, musicVol);
}

// The table pairs a pointer to each source member with its two factors, so a new bus sound needs
// just one more row. With BusVol at 0.5 the horn gets 0.25 outside and 0.1 in the cab. BusVol must
// have been loaded by GetAudioSettings(), or every level here is 0.
void AudioManager::setBusMix(bool outside) {
  struct Factor {
    Source AudioManager::*source;
    float outside, cab;
  };
  static constexpr Factor kMix[] = {
      {&AudioManager::HornSound, 0.5f, 0.2f},       {&AudioManager::BrakeSound, 0.11f, 0.07f},
      {&AudioManager::Reverse, 0.3f, 0.2f},         {&AudioManager::IndicatorSound, 0.8f, 0.3f},
      {&AudioManager::gearShift, 0.08f, 0.12f},     {&AudioManager::BusStop, 0.5f, 0.5f},
      {&AudioManager::Footsteps, 0.6f, 0.6f},       {&AudioManager::DoorOpen, 0.6f, 0.4f},
      {&AudioManager::PressureRelease, 0.2f, 0.2f},
  };
  for (const Factor& f : kMix) setVolume(this->*f.source, BusVol * (outside ? f.outside : f.cab));
}

void AudioManager::ActiveExternalAudio() {
  Engine(true);
  EngineInternal(false);
  ToggleAmbient(true);
  stopLoop(InternalAmbient);
  setBusMix(true);
}

void AudioManager::ActiveInternalAudio() {
  Engine(false);
  EngineInternal(true);
  stopLoop(Ambient);
  ToggleAmbientInternal(true);
  setBusMix(false);
}

void AudioManager::Engine(bool on) {
  // Done ahead of the effects test so that the music follows its preference even with effects off.
  setVolume(Music, getPref(prefs(), pref::kMusicVol));
  if (!effectsOn()) return;
  if (on) {
    startLoop(engineOff);
  } else {
    stopLoop(engineOff);
  }
}

void AudioManager::EngineInternal(bool on) {
  setVolume(Music, getPref(prefs(), pref::kMusicVol));
  if (!effectsOn()) return;
  if (on) {
    startLoop(EngineInternalSound);
  } else {
    stopLoop(EngineInternalSound);
  }
}

void AudioManager::StopEngineSound() {
  stopLoop(engineOff);
  stopLoop(EngineSound);
  restart(enginestop);
}

void AudioManager::ToggleMusic(bool on) {
  on ? startLoop(Music) : stopLoop(Music);
}
void AudioManager::ToggleHorn(bool on) {
  on ? startLoop(HornSound) : stopLoop(HornSound);
}

// The gated loops: off always works, on only with effects.
#define CITYBUS_GATED_LOOP(Op, Field) \
  void AudioManager::Op(bool on) {    \
    if (!on) {                        \
      stopLoop(Field);                \
    } else if (effectsOn()) {         \
      startLoop(Field);               \
    }                                 \
  }
// Each line expands to a whole member function, so a new one also needs its declaration in the
// class.
CITYBUS_GATED_LOOP(ToggleBrakeSound, BrakeSound)
CITYBUS_GATED_LOOP(ToggleReverseSound, Reverse)
CITYBUS_GATED_LOOP(ToggleIndicatorSound, IndicatorSound)
CITYBUS_GATED_LOOP(ToggleFootSteps, Footsteps)
CITYBUS_GATED_LOOP(ToggleAmbient, Ambient)
CITYBUS_GATED_LOOP(ToggleAmbientInternal, InternalAmbient)
CITYBUS_GATED_LOOP(ToggleFuelSound, GasFill)
#undef CITYBUS_GATED_LOOP

void AudioManager::PlayGearShift() {
  if (effectsOn()) restart(gearShift);
}
void AudioManager::PlayDoorOpen() {
  if (effectsOn()) restart(DoorOpen);
}
void AudioManager::PlayPressureRelease() {
  if (effectsOn()) restart(PressureRelease);
}
void AudioManager::BusStationSound() {
  if (effectsOn()) restart(BusStop);
}
void AudioManager::PlayButtonClick() {
  if (effectsOn()) restart(ButtonClick);
}
void AudioManager::Accident() {
  if (effectsOn()) restart(CollisionSound);
}

// An unknown name or an unset clip plays nothing.
void AudioManager::PlayUISFX(const std::string& soundName) {
  if (!effectsOn()) return;
  auto* src = uiSfx.get();
  if (!src) return;
  if (soundName == "LevelCompleted") {
    if (LevelCompleted) src->playOneShot(LevelCompleted);
  } else if (soundName == "challengeComplete") {
    if (challengeComplete) src->playOneShot(challengeComplete);
  }
}

// Only a speed of exactly 0 stops the wind, and it returns before the engine level is touched. At
// 90 km/h the wind is 0.5 and the engine drops to 0.25; at 60 km/h the wind is 0.2 and the engine
// gets 0.325. The switch between the two lies at about 65 km/h.
void AudioManager::toggleWind(float speed) {
  auto* wind = Wind.get();
  if (speed == 0) {
    if (wind) wind->stop();
    return;
  }
  // Silent up to 40 km/h, full at 140 km/h (the source clamps to 0..1).
  float volume = (speed - 50.0f) / 100.0f + 0.1f;
  if (wind) {
    wind->setVolume(volume);
    if (!wind->isPlaying()) wind->play();
  }
  // The engine is mixed down under loud wind; it keeps that level until the settings are
  // applied again.
  setVolume(EngineSound, volume > 0.25f ? 0.25f : 0.325f);
}

void AudioManager::toggleNight() {
  if (auto* s = night.get()) s->isPlaying() ? s->stop() : s->play();
}
void AudioManager::toggleRain() {
  if (auto* s = rain.get()) s->isPlaying() ? s->stop() : s->play();
}

void AudioManager::SlowDownMusic() {
  setVolume(Music, getPref(prefs(), pref::kMusicVol));
}
void AudioManager::HighUpMusic() {
  setVolume(Music, getPref(prefs(), pref::kMusicVol));
}

void AudioManager::PlayMusic() {
  auto* m = Music.get();
  if (!m) return;
  if (getPref(prefs(), pref::kGameMusic) == 0) {
    m->pause();
    m->setVolume(0);
  } else {
    // Set before playing, since the muted branch leaves the source at volume 0.
    m->setVolume(getPref(prefs(), pref::kMusicVol));
    m->play();
  }
}

// Changes fields only: effects already playing carry on, and the new switch counts from the next
// gated call.
void AudioManager::AdjustVolumes() {
  musicVol = static_cast<float>(getPref(prefs(), pref::kGameMusic));
  FXVolume = getPref(prefs(), pref::kGameFx);
}

void AudioManager::MusicVol(float value) {
  // Rejected before anything is touched, so a bad value reaches neither the label, the source nor
  // the store.
  if (!std::isfinite(value)) return;
  if (auto* t = MusicText.get()) t->text = percentText(value);
  setVolume(Music, value);
  setPref(prefs(), pref::kMusicVol, value);
}

// Unlike MusicVol(), this writes nothing to the preferences.
void AudioManager::MainVol(float value) {
  if (!std::isfinite(value)) return;
  if (auto* t = masterText.get()) t->text = percentText(value);
  if (auto* sys = engine().module<platform::AudioSystem>()) sys->setVolume(value);
}
