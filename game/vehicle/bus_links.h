#pragma once
// Internal: what the bus calls on the in-game audio (AudioManager). Kept behind this small seam
// so the drive model reads as plain steps and each missing piece (no AudioManager, an unwired
// source) is one null-check here instead of many in the drive code. The driver's controls come
// in through BusControls (bus_controls.h).

namespace platform {
class AudioSource;
class GameObject;
}  // namespace platform

namespace bus_links {

// In-game audio. Each is a no-op without an AudioManager.
void toggleBrakeSound(bool on);
void playPressureRelease();
void playGearShift();
void toggleWind(float speedKmh);
void toggleFootSteps(bool on);
bool reverseSoundOn();
bool indicatorSoundOn();
void toggleReverseSound(bool on);
void toggleIndicatorSound(bool on);
void toggleHorn(bool on);
void toggleAmbient(bool on);
void toggleAmbientInternal(bool on);
void toggleMusic(bool on);
void activeExternalAudio();

// The sources the bus starts, stops and re-pitches itself; nullptr when absent.
platform::AudioSource* transmission();
platform::AudioSource* engineSound();
platform::AudioSource* engineOff();
platform::AudioSource* jump();

}  // namespace bus_links
