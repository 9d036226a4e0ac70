#include "game/vehicle/bus_links.h"

// Until the level controller and the in-game audio are in the build, the bus runs as if neither
// were in the scene.

namespace bus_links {

LevelInputs readLevelInputs() {
  return {};
}
void writeReadouts(const std::string&, const std::string&) {}
void releaseSteerButtons() {}
void toggleBrakeSound(bool) {}
void playPressureRelease() {}
void playGearShift() {}
void toggleWind(float) {}
void toggleFootSteps(bool) {}
bool reverseSoundOn() {
  return false;
}
bool indicatorSoundOn() {
  return false;
}
void toggleReverseSound(bool) {}
void toggleIndicatorSound(bool) {}
void toggleHorn(bool) {}
void toggleAmbient(bool) {}
void toggleAmbientInternal(bool) {}
void toggleMusic(bool) {}
void activeExternalAudio() {}
platform::AudioSource* transmission() {
  return nullptr;
}
platform::AudioSource* engineSound() {
  return nullptr;
}
platform::AudioSource* engineOff() {
  return nullptr;
}
platform::AudioSource* jump() {
  return nullptr;
}

}  // namespace bus_links
