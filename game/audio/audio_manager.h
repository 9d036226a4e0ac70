#pragma once
// AudioManager: the sound of the gameplay scene. It holds references to the scene's sound
// sources (made and given their clips by the scene builder), reads the player's volumes from
// the preference store, mixes the bus sounds for the outside or cab view, and offers the small
// start/stop operations the bus and the level controller call.
//
// The effects switch (FXVolume, from "SoundEnabled" on the first frame) gates every operation
// that starts an effect; stopping always works. The horn, the music, the wind, the engine-stop
// sound and the night and rain ambiences do not test it.
//
// Volumes are 0..1; the sound sources clamp anything outside (a negative wind volume is heard as
// silence). Every source is optional: a missing one skips its step.
//
// One per scene, reached through AudioManager::instance.

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

#include <string>

namespace platform {
class AudioSource;
class Slider;
class Text;
}  // namespace platform

class AudioManager : public platform::Component {
 public:
  static AudioManager* instance;

  using Source = platform::Ref<platform::AudioSource>;
  Source Music;
  Source EngineSound;          // running engine, outside; pitched by the bus
  Source EngineInternalSound;  // running engine, cab
  Source engineStart;          // starter motor
  Source engineOff;            // idling engine
  Source enginestop;           // switching off
  Source transmission;
  Source Wind;
  Source BrakeSound, PressureRelease;
  Source CollisionSound;
  Source HornSound, IndicatorSound, Reverse;
  Source gearShift;
  Source DoorOpen, BusStop, Footsteps;
  Source Ambient, InternalAmbient;
  Source GasFill;
  Source jump;
  Source uiSfx, ButtonClick;
  Source night, rain;
  platform::ClipPtr LevelCompleted, challengeComplete;
  platform::Ref<platform::Slider> masterSlider, musicSlider;
  platform::Ref<platform::Text> masterText, MusicText;

  float AmbientVol = 0, EngineVol = 0, BusVol = 0, musicVol = 0, ButtonVol = 0;
  bool isReverseSoundOn = false, isIndicatorSoundOn = false;

  void awake() override;
  void start() override;  // effects switch, volumes, music slider
  void onDestroy() override;

  void GetAudioSettings();
  void ApplyAllSoundSettings();
  void ActiveExternalAudio();
  void ActiveInternalAudio();
  void Engine(bool on);
  void EngineInternal(bool on);
  void StopEngineSound();
  void ToggleMusic(bool on);
  void ToggleHorn(bool on);
  void ToggleBrakeSound(bool on);
  void ToggleReverseSound(bool on);
  void ToggleIndicatorSound(bool on);
  void ToggleFootSteps(bool on);
  void ToggleAmbient(bool on);
  void ToggleAmbientInternal(bool on);
  void ToggleFuelSound(bool on);
  void PlayGearShift();
  void PlayDoorOpen();
  void PlayPressureRelease();
  void BusStationSound();
  void PlayButtonClick();
  void Accident();
  void PlayUISFX(const std::string& soundName);  // "LevelCompleted" or "challengeComplete"
  void toggleWind(float speed);                  // km/h; 0 stops the wind
  void toggleNight();
  void toggleRain();
  void SlowDownMusic();
  void HighUpMusic();
  void PlayMusic();
  void AdjustVolumes();
  void MusicVol(float value);  // music slider
  void MainVol(float value);   // master slider: the global volume

  // The effects switch (0 off).
  int effectsSwitch() const { return FXVolume; }
  void setEffectsSwitch(int value) { FXVolume = value; }

 private:
  bool effectsOn() const { return FXVolume != 0; }
  void setBusMix(bool outside);
  int FXVolume = 0;
};
