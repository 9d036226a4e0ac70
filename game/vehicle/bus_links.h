#pragma once
// Internal: what the bus reads from and calls on the level controller (GamePlay) and the
// in-game audio (AudioManager). Kept behind this small seam so the drive model reads as plain
// steps and each missing piece (no GamePlay, no AudioManager, an unwired source) is one
// null-check here instead of many in the drive code.

#include <string>

namespace platform {
class AudioSource;
class GameObject;
}  // namespace platform

namespace bus_links {

// The level controller's input flags as the drive tick sees them. With no GamePlay in the
// scene every flag reads released, the direction forward and the scheme Paddle.
struct LevelInputs {
  bool present = false;
  bool accelerate = false;
  bool brake = false;
  bool left = false;
  bool right = false;
  int direction = 1;
  int assignedControl = 0;  // GamePlay::GameControl as an int
  bool neutral = false;
  bool failPanelShown = false;
};

LevelInputs readLevelInputs();
// Writes the speed and gear read-outs (skipped when a text is not wired).
void writeReadouts(const std::string& speed, const std::string& gear);
// Releases the paddle buttons (opening the doors does this).
void releaseSteerButtons();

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
