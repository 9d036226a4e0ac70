/*
 * Forwards the bus's sound requests to the current AudioManager, each through the same
 * null-checked lookup. Without a manager, commands do nothing, queries answer false and source
 * getters return null, so drive code can call them at any time.
 */
#include "game/vehicle/bus_links.h"

#include "game/audio/audio_manager.h"
#include "platform/audio/audio_source.h"

namespace bus_links {

namespace {
AudioManager* audio() {
  // Read afresh on each call and never cached, so a manager that appears or is replaced between
  // calls is picked up.
  return AudioManager::instance;
}
}  // namespace

void toggleBrakeSound(bool on) {
  if (auto* a = audio()) a->ToggleBrakeSound(on);
}
void playPressureRelease() {
  if (auto* a = audio()) a->PlayPressureRelease();
}
void playGearShift() {
  if (auto* a = audio()) a->PlayGearShift();
}
void toggleWind(float speedKmh) {
  if (auto* a = audio()) a->toggleWind(speedKmh);
}
void toggleFootSteps(bool on) {
  if (auto* a = audio()) a->ToggleFootSteps(on);
}
bool reverseSoundOn() {
  auto* a = audio();
  // False means either that the sound is off or that there is no manager; callers cannot tell
  // which.
  return a && a->isReverseSoundOn;
}
bool indicatorSoundOn() {
  auto* a = audio();
  return a && a->isIndicatorSoundOn;
}
void toggleReverseSound(bool on) {
  if (auto* a = audio()) a->ToggleReverseSound(on);
}
void toggleIndicatorSound(bool on) {
  if (auto* a = audio()) a->ToggleIndicatorSound(on);
}
void toggleHorn(bool on) {
  if (auto* a = audio()) a->ToggleHorn(on);
}
void toggleAmbient(bool on) {
  if (auto* a = audio()) a->ToggleAmbient(on);
}
void toggleAmbientInternal(bool on) {
  if (auto* a = audio()) a->ToggleAmbientInternal(on);
}
void toggleMusic(bool on) {
  if (auto* a = audio()) a->ToggleMusic(on);
}
void activeExternalAudio() {
  if (auto* a = audio()) a->ActiveExternalAudio();
}

platform::AudioSource* transmission() {
  auto* a = audio();
  // Null has two causes, no manager or an unset source, so callers must check the result before
  // use.
  return a ? a->transmission.get() : nullptr;
}
platform::AudioSource* engineSound() {
  auto* a = audio();
  return a ? a->EngineSound.get() : nullptr;
}
platform::AudioSource* engineOff() {
  auto* a = audio();
  return a ? a->engineOff.get() : nullptr;
}
platform::AudioSource* jump() {
  auto* a = audio();
  return a ? a->jump.get() : nullptr;
}

}  // namespace bus_links
