/*
 * Turns presses on the driving display into stored flags and cab actions, and merges those flags
 * with live key, pad and tilt input whenever the bus asks for its controls. Pedals, paddles,
 * direction and neutral are kept as state here and read back through busControls(), while lamps,
 * doors and sounds are pushed straight to the bus or the audio manager. Both the level and the bus
 * are looked up again on each use, and a step whose target is absent is skipped. Starting the
 * engine is the one delayed action: it runs on a named invoke that an early release cancels.
 */
#include "game/play/drive_controls.h"

#include "game/audio/audio_manager.h"
#include "game/play/game_play.h"
#include "game/play/key_bindings.h"
#include "game/play/pad_controls.h"
#include "game/play/play_helpers.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

using namespace play_detail;

namespace {
constexpr double kEngineStartHold_s = 2.5;
}  // namespace

GamePlay* DriveControls::level() const {
  return gameObject().getComponent<GamePlay>();
}

// Answers null without a level or a current car, so each caller tests the result before using it.
SimpleCarController* DriveControls::bus() const {
  const GamePlay* gp = level();
  return gp ? gp->_currentCar.get() : nullptr;
}

// --- The bus's control source ------------------------------------------------------------------

BusControls DriveControls::busControls() const {
  BusControls c;
  const auto* input = engine().module<platform::Input>();
  const bool pad = input && input->gamepadConnected();
  // Keys are polled at the moment of the call and nothing is stored, so clearing the display's
  // flags does not let go of a key that is still held.
  auto held = [&](BoundAction action) {
    return input && input->key(KeyBindings::current().key(action));
  };
  // A pad's pedals are analogue: half a trigger is half the torque. Keys and the screen's pedal
  // give all of it.
  const float padThrottle = pad ? pad_controls::throttle(*input) : 0.0f;
  // A pressed pedal or key overrides the trigger: with the trigger at 0.4 the throttle is 0.4, and
  // with the key down as well it is 1. The accelerate flag follows the trigger only once it passes
  // kPedalPressed, though the throttle value carries even a lighter pull.
  const bool fullThrottle = Accelerate || held(BoundAction::Accelerate);
  c.throttle = fullThrottle ? 1.0f : padThrottle;
  c.accelerate = fullThrottle || padThrottle > pad_controls::kPedalPressed;
  c.brake = Brake || held(BoundAction::Brake) ||
            (pad && pad_controls::brake(*input) > pad_controls::kPedalPressed);
  c.steerLeft = Left || held(BoundAction::SteerLeft);
  c.steerRight = Right || held(BoundAction::SteerRight);
  c.padSteer = pad ? pad_controls::steer(*input) : 0.0f;
  c.tilt = input ? input->acceleration().x : 0.0f;
  c.direction = Direction;
  c.scheme = AssignedControl;
  c.neutral = neutralCheck;
  // The bus counts as halted for as long as the fail panel itself is active, so hiding the panel
  // is enough to lift it.
  const GamePlay* gp = level();
  const platform::GameObject* fail = gp ? gp->Fail_Panel.get() : nullptr;
  c.halted = fail && fail->activeSelf();
  return c;
}

void DriveControls::showReadouts(const std::string& speed, const std::string& gear) {
  setText(speedval, speed);
  setText(gearval, gear);
}

// Clears the display's paddles only; a steering key or pad stick still held shows up again in the
// next busControls().
void DriveControls::releaseSteering() {
  Left = Right = false;
}

// --- Pedals, paddles, direction, scheme --------------------------------------------------------

void DriveControls::toggleAccelerate(bool flag) {
  Accelerate = flag;
}

void DriveControls::toggleBrake(bool flag) {
  Brake = flag;
  if (auto* b = bus()) show(b->BrakeLights, flag);
}

void DriveControls::toggleLeft(bool flag) {
  Left = flag;
}
void DriveControls::toggleRight(bool flag) {
  Right = flag;
}

void DriveControls::releasePedals() {
  Accelerate = false;
  Brake = false;
  Left = false;
  Right = false;
}

// Brings everything that shows the direction into line with it: buttons, badges, reverse sound and
// reverse lights. It does not change Direction itself, so the caller sets that first.
void DriveControls::setDirectionButtons(bool forward) {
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
  if (auto* b = bus()) show(b->ReverseLights, !forward);
}

// The new direction is the negative of the last one stored here, so 1 becomes -1 and the next
// press gives 1 again. Both fields must end equal, or the following press would flip from a stale
// value.
void DriveControls::ChangeDirection() {
  Direction = -direction_temp;
  direction_temp = Direction;
  setDirectionButtons(Direction == 1);
}

void DriveControls::ChangeDirectionDummy() {
  ChangeDirection();
}

void DriveControls::ChangeControls(int val) {
  Control_Index = val;
  applyControlScheme();
}

// Folds the index into the three schemes and stores the folded value: ChangeControls(7) saves 2
// and shows panel 2, while Control_Index, and so controlIndex(), stays 7. A ControlUI with fewer
// panels is fine, since the loop only covers those present.
void DriveControls::applyControlScheme() {
  int scheme = (Control_Index == 0 || Control_Index == 1) ? Control_Index : 2;
  setPref(prefs(), pref::kSett, scheme);
  for (std::size_t i = 0; i < ControlUI.size(); ++i) {
    show(ControlUI[i], static_cast<int>(i) == scheme);
  }
  AssignedControl = static_cast<SteerScheme>(scheme);
}

void DriveControls::neutralMode() {
  neutralCheck = !neutralCheck;
  if (auto* b = bus()) {
    // A kinematic body ignores forces, so the bus cannot be driven or pushed while neutral is on;
    // leaving neutral hands it back to the physics.
    if (auto* body = b->r_body.get()) body->setIsKinematic(neutralCheck);
  }
  show(geardummy, neutralCheck);
}

// --- Engine ------------------------------------------------------------------------------------

void DriveControls::CarStart() {
  if (auto* a = audio()) {
    if (auto* s = a->engineStart.get()) s->play();
  }
  // Dropping the pending call first makes a repeated press restart the hold: pressed at 0 s and
  // again at 1 s, the engine starts at 3.5 s, and only once.
  cancelInvoke(kEngineStartCall);
  invoke(kEngineStartCall, kEngineStartHold_s, [this] { startEngineNow(); });
}

// Letting go before the hold has run out drops the pending start; after that there is nothing left
// to cancel and the engine keeps running.
void DriveControls::keyUp() {
  cancelInvoke(kEngineStartCall);
}

bool DriveControls::engineStartPending() const {
  return isInvoking(kEngineStartCall);
}

// Reached only through the delayed call in CarStart(). The start button is hidden while the engine
// runs, and EngineStop() brings it back.
void DriveControls::startEngineNow() {
  showRef(engineStart, false);
  if (auto* a = audio()) a->ActiveExternalAudio();
  GlobalValues::engineStart = true;
}

void DriveControls::EngineStop() {
  GlobalValues::engineStart = false;
  if (auto* a = audio()) a->StopEngineSound();
  showRef(engineStart, true);
}

// --- Blinkers, lights, doors, horn -------------------------------------------------------------

void DriveControls::ToggleLeftIndicator() {
  IsRightIndicator = false;
  IsDoubleIndicator = false;
  IsLeftIndicator = !IsLeftIndicator;
  if (auto* b = bus()) {
    b->ToggleLeftIndicator(IsLeftIndicator);
    b->ToggleRightIndicator(false);
  }
  if (auto* a = audio()) {
    a->ToggleIndicatorSound(IsLeftIndicator);
    a->isIndicatorSoundOn = IsLeftIndicator;
  }
}

void DriveControls::ToggleRightIndicator() {
  IsLeftIndicator = false;
  IsDoubleIndicator = false;
  IsRightIndicator = !IsRightIndicator;
  if (auto* b = bus()) {
    b->ToggleRightIndicator(IsRightIndicator);
    b->ToggleLeftIndicator(false);
  }
  if (auto* a = audio()) {
    a->ToggleIndicatorSound(IsRightIndicator);
    a->isIndicatorSoundOn = IsRightIndicator;
  }
}

void DriveControls::ToggleDoubleIndicator() {
  IsLeftIndicator = false;
  IsRightIndicator = false;
  auto* b = bus();
  if (b) {
    // Both single blinkers are put out before the hazards change, so a side that was already
    // blinking does not carry on by itself.
    b->ToggleRightIndicator(false);
    b->ToggleLeftIndicator(false);
  }
  IsDoubleIndicator = !IsDoubleIndicator;
  if (b) b->ToggleDoubleIndicator(IsDoubleIndicator);
  if (auto* a = audio()) {
    a->ToggleIndicatorSound(IsDoubleIndicator);
    a->isIndicatorSoundOn = IsDoubleIndicator;
  }
}

void DriveControls::ToggleHeadLights() {
  // After dark the lamps come on by themselves: a press toggles what they show, so the first
  // one at night puts them out rather than switching on lamps that are lit already.
  auto* b = bus();
  // The flip starts from what the lamps show, not from the last press. Without a bus it falls back
  // to the stored flag, which then simply alternates.
  isHeadLights = !(b ? b->headLightsShown() : isHeadLights);
  if (b) b->ToggleHeadLights(isHeadLights);
}

bool DriveControls::headLightsOn() const {
  if (const auto* b = bus()) return b->headLightsShown();
  return isHeadLights;
}

void DriveControls::OpenDoors() {
  if (auto* b = bus()) b->OpenDoors();
}

void DriveControls::ToggleDoors() {
  auto* b = bus();
  if (!b) return;
  if (!b->doorsOpen()) {
    OpenDoors();
    return;
  }
  // Open doors hold the bus still; without a way to shut them a press away from a stop would
  // leave the bus stuck for the rest of the level.
  const GamePlay* gp = level();
  // Closing is allowed only while the driving display is up; with it hidden, a press on open doors
  // does nothing.
  if (gp && shownSelf(gp->GamePlayCanvas)) b->CloseDoors();
}

bool DriveControls::doorsOpen() const {
  const auto* b = bus();
  return b && b->doorsOpen();
}

// Reads the lamp object itself, so the answer alternates while the lamp blinks; leftIndicatorOn()
// stays steady for the whole time the blinker is switched on.
bool DriveControls::leftLampLit() const {
  const auto* b = bus();
  const auto* lamp = b ? b->LeftLights.get() : nullptr;
  return lamp && lamp->activeSelf();
}

bool DriveControls::rightLampLit() const {
  const auto* b = bus();
  const auto* lamp = b ? b->RightLights.get() : nullptr;
  return lamp && lamp->activeSelf();
}

// Without a bus doorsOpen() is false, so nothing is reported as blocked and the input is not read.
bool DriveControls::driveBlockedByDoors() const {
  if (!doorsOpen()) return false;
  const auto* input = engine().module<platform::Input>();
  return Accelerate || (input && input->key(KeyBindings::current().key(BoundAction::Accelerate)));
}

void DriveControls::ToggleHorn(bool flag) {
  if (auto* a = audio()) a->ToggleHorn(flag);
}
