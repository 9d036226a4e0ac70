/*
 * Forwards the bus's reads and calls to GamePlay and AudioManager. The current instance is fetched
 * on each call and no pointer is kept here, so a manager that appears or goes between calls is
 * handled without any set-up order.
 */
#include "game/vehicle/bus_links.h"

#include "game/audio/audio_manager.h"
#include "game/play/game_play.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace bus_links {

// Returns a copy, so one tick works from a single set of flags even if the buttons change later.
// The present flag tells a missing level from one with nothing pressed.
LevelInputs readLevelInputs() {
  LevelInputs in;
  GamePlay* gp = GamePlay::instance;
  if (!gp) return in;
  in.present = true;
  in.accelerate = gp->Accelerate;
  in.brake = gp->Brake;
  in.left = gp->Left;
  in.right = gp->Right;
  in.direction = gp->Direction;
  in.assignedControl = static_cast<int>(gp->AssignedControl);
  in.neutral = gp->nutralCheck;
  const platform::GameObject* fail = gp->Fail_Panel.get();
  // A panel that is not wired counts as not shown.
  in.failPanelShown = fail && fail->activeSelf();
  return in;
}

void writeReadouts(const std::string& speed, const std::string& gear) {
  GamePlay* gp = GamePlay::instance;
  if (!gp) return;
  // Each text is checked by itself, so one missing read-out does not stop the other.
  if (auto* t = gp->speedval.get()) t->text = speed;
  if (auto* t = gp->gearval.get()) t->text = gear;
}

void releaseSteerButtons() {
  if (GamePlay* gp = GamePlay::instance) gp->Left = gp->Right = false;
}

namespace {
AudioManager* audio() {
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
// Without an AudioManager this answers false, the same as a sound that is off.
bool reverseSoundOn() {
  auto* a = audio();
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

// Null means either no AudioManager or an unwired source; callers must check before use, as with
// the three getters below.
platform::AudioSource* transmission() {
  auto* a = audio();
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
