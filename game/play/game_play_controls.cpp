// The driving display's controls: pedals, direction, control schemes, engine start and stop,
// neutral, blinkers, lights, doors, horn and the in-level settings.

#include <algorithm>
#include <cmath>

#include "game/audio/audio_manager.h"
#include "game/play/game_play.h"
#include "game/play/key_bindings.h"
#include "game/play/level_links.h"
#include "game/play/play_helpers.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

using namespace play_detail;

namespace {
constexpr double kEngineStartHold_s = 2.5;
// Cars per traffic spawn burst by density setting; any other density gets the dense value.
constexpr int kBurstDensity1 = 2;
constexpr int kBurstDensity2 = 4;
constexpr int kBurstOther = 18;
}  // namespace

void GamePlay::ToogleAccelerate(bool flag) {
  Accelerate = flag;
}

void GamePlay::ToogleBrake(bool flag) {
  Brake = flag;
  if (auto* bus = _currentCar.get()) show(bus->BrakeLights, flag);
}

void GamePlay::Toogleft(bool flag) {
  Left = flag;
}
void GamePlay::ToogleRight(bool flag) {
  Right = flag;
}

void GamePlay::setDirectionButtons(bool forward) {
  showRef(Forward_button, forward);
  showRef(Backward_button, !forward);
  // Both pairs of selectors show the one direction: a dash reading D while the bus reverses
  // would tell the player the opposite of what the pedal will do.
  showRef(forwardDummy, forward);
  showRef(reverseDummy, !forward);
  if (auto* a = audio()) {
    a->ToggleReverseSound(!forward);
    a->isReverseSoundOn = !forward;
  }
  if (auto* bus = _currentCar.get()) show(bus->ReverseLights, !forward);
}

void GamePlay::ChangeDirection() {
  Direction = -direction_temp;
  direction_temp = Direction;
  setDirectionButtons(Direction == 1);
}

void GamePlay::ChangeDirectionDummy() {
  ChangeDirection();
}

void GamePlay::ChangeControls(int val) {
  Control_Index = val;
  applyControlScheme();
}

void GamePlay::applyControlScheme() {
  int scheme = (Control_Index == 0 || Control_Index == 1) ? Control_Index : 2;
  setPref(prefs(), pref::kSett, scheme);
  for (std::size_t i = 0; i < ControlUI.size(); ++i) {
    show(ControlUI[i], static_cast<int>(i) == scheme);
  }
  AssignedControl = static_cast<GameControl>(scheme);
}

void GamePlay::CarStart() {
  if (auto* a = audio()) {
    if (auto* s = a->engineStart.get()) s->play();
  }
  cancelInvoke(kEngineStartCall);
  invoke(kEngineStartCall, kEngineStartHold_s, [this] { startEngineNow(); });
}

void GamePlay::keyUp() {
  cancelInvoke(kEngineStartCall);
}

bool GamePlay::engineStartPending() const {
  return isInvoking(kEngineStartCall);
}

void GamePlay::startEngineNow() {
  showRef(engineStart, false);
  if (auto* a = audio()) a->ActiveExternalAudio();
  GlobalValues::engineStart = true;
}

void GamePlay::EngineStop() {
  GlobalValues::engineStart = false;
  if (auto* a = audio()) a->StopEngineSound();
  showRef(engineStart, true);
}

void GamePlay::nutralMode() {
  nutralCheck = !nutralCheck;
  if (auto* bus = _currentCar.get()) {
    if (auto* body = bus->r_body.get()) body->setIsKinematic(nutralCheck);
  }
  show(geardummy, nutralCheck);
}

void GamePlay::ToggleLeftIndicator() {
  IsRightIndicator = false;
  IsDoubleIndicator = false;
  IsLeftIndicator = !IsLeftIndicator;
  if (auto* bus = _currentCar.get()) {
    bus->ToggleLeftIndicator(IsLeftIndicator);
    bus->ToggleRightIndicator(false);
  }
  if (auto* a = audio()) {
    a->ToggleIndicatorSound(IsLeftIndicator);
    a->isIndicatorSoundOn = IsLeftIndicator;
  }
}

void GamePlay::ToggleRightIndicator() {
  IsLeftIndicator = false;
  IsDoubleIndicator = false;
  IsRightIndicator = !IsRightIndicator;
  if (auto* bus = _currentCar.get()) {
    bus->ToggleRightIndicator(IsRightIndicator);
    bus->ToggleLeftIndicator(false);
  }
  if (auto* a = audio()) {
    a->ToggleIndicatorSound(IsRightIndicator);
    a->isIndicatorSoundOn = IsRightIndicator;
  }
}

void GamePlay::ToggleDoubleIndicator() {
  IsLeftIndicator = false;
  IsRightIndicator = false;
  auto* bus = _currentCar.get();
  if (bus) {
    bus->ToggleRightIndicator(false);
    bus->ToggleLeftIndicator(false);
  }
  IsDoubleIndicator = !IsDoubleIndicator;
  if (bus) bus->ToggleDoubleIndicator(IsDoubleIndicator);
  if (auto* a = audio()) {
    a->ToggleIndicatorSound(IsDoubleIndicator);
    a->isIndicatorSoundOn = IsDoubleIndicator;
  }
}

void GamePlay::ToggleHeadLights() {
  isHeadLights = !isHeadLights;
  if (auto* bus = _currentCar.get()) bus->ToggleHeadLights(isHeadLights);
}

void GamePlay::OpenDoors() {
  if (auto* bus = _currentCar.get()) bus->OpenDoors();
}

void GamePlay::ToggleDoors() {
  auto* bus = _currentCar.get();
  if (!bus) return;
  if (!bus->doorsOpen()) {
    OpenDoors();
    return;
  }
  // Open doors hold the bus still; without a way to shut them a press away from a stop would
  // leave the bus stuck for the rest of the level.
  if (shown(GamePlayCanvas)) bus->CloseDoors();
}

bool GamePlay::doorsOpen() const {
  const auto* bus = _currentCar.get();
  return bus && bus->doorsOpen();
}

bool GamePlay::leftLampLit() const {
  const auto* bus = _currentCar.get();
  const auto* lamp = bus ? bus->LeftLights.get() : nullptr;
  return lamp && lamp->activeSelf();
}

bool GamePlay::rightLampLit() const {
  const auto* bus = _currentCar.get();
  const auto* lamp = bus ? bus->RightLights.get() : nullptr;
  return lamp && lamp->activeSelf();
}

bool GamePlay::driveBlockedByDoors() const {
  if (!doorsOpen()) return false;
  const auto* input = engine().module<platform::Input>();
  return Accelerate || (input && input->key(KeyBindings::current().key(BoundAction::Accelerate)));
}

void GamePlay::ToggleHorn(bool flag) {
  if (auto* a = audio()) a->ToggleHorn(flag);
}

void GamePlay::ButtonSoundClick() {
  if (auto* a = audio()) a->PlayButtonClick();
}

void GamePlay::touchscreen(bool count) {
  istouchDisable = count;
}

void GamePlay::SliderValueChange(float value) {
  if (!std::isfinite(value)) return;
  GlobalValues::sliderValue = 150.0f - 100.0f * value;
  // Rounded up, but a float that lands a hair above a whole percent (0.29f * 100) stays on it.
  int percent = static_cast<int>(std::ceil(value * 100.0f - 1e-3f));
  setText(sliderPercent, std::to_string(percent));
}

void GamePlay::SaveAudioSettings() {
  if (auto* a = audio()) {
    setPref(prefs(), pref::kMusicVol, a->musicVol);
    setPref(prefs(), pref::kAmbientVol, a->AmbientVol);
    setPref(prefs(), pref::kEngineVol, a->EngineVol);
    setPref(prefs(), pref::kButtonVol, a->ButtonVol);
    setPref(prefs(), pref::kBusFxVol, a->BusVol);
  }
  setPref(prefs(), pref::kSteer, steerSense);
  setPref(prefs(), pref::kTraffic, TrafficDensity);
  if (auto* a = audio()) a->ApplyAllSoundSettings();
  int burst = TrafficDensity == 1   ? kBurstDensity1
              : TrafficDensity == 2 ? kBurstDensity2
                                    : kBurstOther;
  level_links::setSpawnBurst(burst);
  if (auto* bus = _currentCar.get()) bus->steeringSensitivity = steerSense;
}
