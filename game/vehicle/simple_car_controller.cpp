/*
 * Drives the route bus: a repeating 0.01 s timer turns pedal and steering input into wheel torque,
 * braking, suspension targets and steer angles, and keeps sounds and read-outs in step. Creation
 * records the suspension's rest values, merges in the garage settings and only then starts the
 * timer. A tick runs GetInput, CalculateSpeed and Steer in that order, so the pedals act on the
 * speed and gear torque left by the tick before. WC_targetDistance is shared state: pedals,
 * upshifts and kneeling steps all write it.
 */
#include "game/vehicle/simple_car_controller.h"

// Sections: creation, drive tick (pedals, speed and gears, steer, wheel poses), kneeling.
// The steering schemes, body roll and equipment are in simple_car_equipment.cpp.

#include <algorithm>
#include <cmath>
#include <string>

#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/bus_links.h"
#include "game/vehicle/gear_box.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/steering_wheel.h"

using platform::math::clamp;
using platform::math::lerp;

SimpleCarController* SimpleCarController::Instance = nullptr;

namespace {

// Wheel simulation sub-steps: a bus above ~200 km/h needs the finer step to stay stable.
constexpr float kSubstepThreshold_mps = 55;
constexpr int kSubstepsBelow = 20;
constexpr int kSubstepsAbove = 30;

// Also the fixed time step handed to the rev read-out, so the needle keeps its pace if the timer's
// period is changed.
constexpr double kDriveTick_s = 0.01;
constexpr double kGearChangeHold_s = 0.5;
constexpr double kBusSitStep_s = 0.1;

// Spring target offsets from the rest value: nose dive while braking, squat while pulling
// away, a smaller dip through an upshift.
constexpr float kNoseDive = 0.2f;
constexpr float kSquat = 0.2f;
constexpr float kShiftDip = 0.1f;

// Ten steps span the 0.5 between kKneelHigh and kKneelLow.
constexpr float kKneelStep = 0.05f;
constexpr float kKneelLow = 1.0f;   // fully compressed: the bus kneels at the kerb
constexpr float kKneelHigh = 0.5f;  // back to ride height
constexpr float kKneelDamperFactor = 7;
// The 0.05 steps add up in binary floating point; a target within this of its bound has
// reached it, so the last step lands on the bound instead of one step past it.
constexpr float kKneelTolerance = 1e-4f;

constexpr float kWhineSpeed_kmh = 20;
constexpr float kWindSpeed_kmh = 30;
constexpr float kIdleSpeed_kmh = 3;
constexpr float kHissStopSpeed_kmh = 5;
// Only for a bus with no back-left wheel wired (a scene fault): the shipped buses' size.
constexpr float kFallbackWheelRadius_m = 0.5f;

}  // namespace

// --- Creation --------------------------------------------------------------------------------

void SimpleCarController::awake() {
  Instance = this;
  isGearChangedCompleted = true;
  MaxTurnForce = TurnForce;

  if (auto* fr = WheelColl_FR.get()) {
    WC_targetDistance = fr->suspensionSpring.targetPosition;
    // WC_actualdamper keeps the scene's value; WC_damper is the working copy that kneeling raises
    // and afterwards resets from it.
    WC_actualdamper = WC_damper = fr->suspensionSpring.damper;
  }
  MaxMotorForce = MotorForce;

  if (!gameObject().getComponent<platform::AudioListener>()) {
    gameObject().addComponent<platform::AudioListener>();
  }

  r_body = gameObject().getComponent<platform::RigidBody>();
  if (auto* body = r_body.get(); body && COM) {
    body->setCenterOfMass(COM.get()->transform().localPosition());
  }

  // Must be read before SetBusControleSetting, which looks up the bus's gears and upgrades by this
  // index.
  CarIndex = getPref(pref::kSelectedVehicle);

  if (auto* body = r_body.get()) {
    body->configureVehicleSubsteps(kSubstepThreshold_mps, kSubstepsBelow, kSubstepsAbove);
  }
  for (auto* w : {WheelColl_FL.get(), WheelColl_BL.get(), WheelColl_FR.get(), WheelColl_BR.get()}) {
    if (w) w->configureVehicleSubsteps(kSubstepThreshold_mps, kSubstepsBelow, kSubstepsAbove);
  }

  // The rest value that pedal offsets are measured from. GetInput works the target out afresh from
  // it, so dives and squats cannot add up over the ticks.
  if (auto* fl = WheelColl_FL.get()) WC_targetDistance2 = fl->suspensionSpring.targetPosition;
  if (auto* s = Steering.get()) steeringRot = s->transform().localRotation().y;
  steeringSensitivity = getPref(pref::kSteer);

  SetBusControleSetting();
  // The rev read-out's ratios follow this bus's gear table and its cap after upgrades.
  const platform::WheelCollider* driven = WheelColl_BL.get();
  revs_.configure(engineRevs, CurrentBusControleSetting.Gears, static_cast<float>(MaxSpeed),
                  driven ? driven->radius : kFallbackWheelRadius_m);

  if (auto* doors = DoorAnimator.get()) {
    doors->setBool("isOpen", false);
    doors->setBool("isClosed", true);
  }

  // Started last, so the first tick finds the gear table, brake force and rev ratios in place.
  invokeRepeating(kDriveTick, kDriveTick_s, kDriveTick_s, [this] { AAUpdate(); });
}

void SimpleCarController::start() {
  if (!steeringWheel) {
    if (auto* wheel = engine().findObjectOfType<platform::SteeringWheel>(true)) {
      steeringWheel = wheel;
    }
  }
}

void SimpleCarController::onDestroy() {
  // If another bus has registered itself in the meantime, its registration is left alone.
  if (Instance == this) Instance = nullptr;
}

// Call once per bus. The turn rates and speed cap are added to the component's own values, and
// GetCurrentSetting raises the scene entry in place, so a second call would stack the upgrades.
// BrakeForce is replaced outright.
void SimpleCarController::SetBusControleSetting() {
  CurrentBusSetting* settings = CurrentBusSetting::Instance;
  // Instance is null until the settings component has woken, so the search covers a bus that wakes
  // first.
  if (!settings) settings = engine().findObjectOfType<CurrentBusSetting>(true);
  if (settings) {
    CurrentBusControleSetting = settings->GetCurrentSetting(CarIndex);
  } else {
    platform::log::warning(
        "SimpleCarController: no CurrentBusSetting in the scene; using a "
        "single-gear stand-in bus");
    CurrentBusControleSetting = fallbackBus();
    // Level 0 adds no torque, braking or steering, but still sets the flat 10 km/h bonus on the
    // cap.
    applyBusUpgrades(CurrentBusControleSetting, 0, 0, 0, 0);
  }
  if (CurrentBusControleSetting.Gears.empty()) {
    platform::log::warning("SimpleCarController: bus " + std::to_string(CarIndex) +
                           " has an empty gear table; using a single stand-in gear");
    // Swapped in after the upgrades ran, so this gear gives its plain 3500 N m whatever the torque
    // level.
    CurrentBusControleSetting.Gears = fallbackBus().Gears;
  }
  BrakeForce = static_cast<float>(CurrentBusControleSetting.DefaultBrakeForce);
  BackToNormalTurnForce += CurrentBusControleSetting.BackToNormalTurnForce;
  TurnForce += CurrentBusControleSetting.TurnForce;
  MaxSpeed += CurrentBusControleSetting.UpgradedMaxSpeed;
}

// --- Drive tick --------------------------------------------------------------------------------

void SimpleCarController::AAUpdate() {
  GetInput();
  CalculateSpeed();
  Steer();
  // The visible wheels follow their physics wheels on their own (WheelColliderToTransform).
}

void SimpleCarController::setControlSource(BusControlSource* source, platform::Component* owner) {
  // controlSource uses source_ only while sourceOwner_ also tests true, so a source handed over
  // without an owner is not used.
  source_ = source;
  sourceOwner_ = owner;
  sourceLooked_ = true;
}

BusControlSource* SimpleCarController::controlSource() const {
  if (source_ && sourceOwner_) return source_;
  // Looked for again only when the scene changed shape: a bus standing in a scene with no
  // level controls pays nothing per tick.
  if (!sourceLooked_ || sourceLookStamp_ != platform::Scene::structureStamp()) {
    // Stored before the search, so a search that finds nothing is not repeated until the stamp
    // changes.
    sourceLookStamp_ = platform::Scene::structureStamp();
    sourceLooked_ = true;
    auto* self = const_cast<SimpleCarController*>(this);
    if (auto* found = engine().findObjectOfType<BusControlSource>(true)) {
      self->source_ = found;
      // A source that is not itself a component leaves no owner to hold; it is dropped below and
      // the bus runs on default controls.
      self->sourceOwner_ = dynamic_cast<platform::Component*>(found);
      if (self->sourceOwner_) return found;
    }
    self->source_ = nullptr;
  }
  return nullptr;
}

BusControls SimpleCarController::controls() const {
  BusControlSource* source = controlSource();
  return source ? source->busControls() : BusControls{};
}

void SimpleCarController::setRearBrake(float torque) {
  if (auto* w = WheelColl_BR.get()) w->setBrakeTorque(torque);
  if (auto* w = WheelColl_BL.get()) w->setBrakeTorque(torque);
}

void SimpleCarController::setBodyDrag(float drag) {
  if (auto* body = r_body.get()) body->setDrag(drag);
}

// Stiffness is read back from the front-left wheel, so only damper and target change there; the
// front-right wheel gets the same spring. Without a front-left wheel, the last stored stiffness
// serves.
void SimpleCarController::setFrontSpring(float targetPosition) {
  auto* fl = WheelColl_FL.get();
  WC_suspensionSpring.spring = fl ? fl->suspensionSpring.spring : WC_suspensionSpring.spring;
  WC_suspensionSpring.damper = WC_damper;
  WC_suspensionSpring.targetPosition = targetPosition;
  if (fl) fl->suspensionSpring = WC_suspensionSpring;
  if (auto* fr = WheelColl_FR.get()) fr->suspensionSpring = WC_suspensionSpring;
}

// The brake wins when both pedals are down, and with neither the bus coasts. The steering scheme
// runs in all three cases.
void SimpleCarController::GetInput() {
  const BusControls in = controls();
  // A pad's pedals are analogue: half a trigger is half the torque.
  const float throttle = in.throttle;

  if (in.brake) {
    // With a rest value of 0.5, braking aims at 0.7, then at 0.5 again once the speed is 1 km/h or
    // less, so the nose levels out as the bus stops.
    WC_targetDistance = CurrentSpeed > 1 ? WC_targetDistance2 + kNoseDive : WC_targetDistance2;
    // isBrakeSoundOn turns the held pedal into single events: the sound starts once at 5 km/h or
    // more, and the pressure release plays once on dropping below. With the flag off, braking
    // under 5 km/h triggers neither.
    if (CurrentSpeed < kHissStopSpeed_kmh && isBrakeSoundOn) {
      bus_links::toggleBrakeSound(false);
      bus_links::playPressureRelease();
      isBrakeSoundOn = false;
    } else if (CurrentSpeed >= kHissStopSpeed_kmh && !isBrakeSoundOn) {
      bus_links::toggleBrakeSound(true);
      isBrakeSoundOn = true;
    }
    setRearBrake(BrakeForce);
    setBodyDrag(Drag);
    // The drive input keeps its last value: braking does not lift the throttle.
  } else if (in.accelerate) {
    // For 0.5 s after an upshift the squat is held back; otherwise it would overwrite the smaller
    // dip set by CalculateSpeed before the springs received it.
    if (isGearChangedCompleted) WC_targetDistance = WC_targetDistance2 - kSquat;
    setRearBrake(0);
    setBodyDrag(0);
    if (isBrakeSoundOn) {
      bus_links::toggleBrakeSound(false);
      isBrakeSoundOn = false;
    }
    if (in.direction == -1) {
      m_verticalInput = -throttle;
      // Reverse takes twice the force the component had at creation instead of the gear's torque.
      // It has to be set on each reversing tick, because CalculateSpeed stores the gear's torque
      // again afterwards.
      MotorForce = 2 * MaxMotorForce;
    } else {
      // Forwards, MotorForce is left as the last CalculateSpeed set it.
      m_verticalInput = throttle;
    }
  } else {
    WC_targetDistance = WC_targetDistance2;
    if (isBrakeSoundOn) {
      bus_links::toggleBrakeSound(false);
      isBrakeSoundOn = false;
    }
    setBodyDrag(AppliedDrag);
    setRearBrake(0);
    m_verticalInput = 0;
  }

  if (in.scheme == SteerScheme::Steering) {
    Steer_By_SteeringWheel();
  } else if (in.scheme == SteerScheme::Paddle) {
    Steer_By_PaddleControl();
  } else {
    Steer_By_Tilt();
  }
  steerByPad(in);

  setFrontSpring(WC_targetDistance);

  // Each rear wheel gets the whole amount, not a half share: throttle 0.5 with 3500 N m gives 1750
  // N m per wheel. A negative input drives backwards.
  const float torque = m_verticalInput * MotorForce;
  if (auto* w = WheelColl_BR.get()) w->setMotorTorque(torque);
  if (auto* w = WheelColl_BL.get()) w->setMotorTorque(torque);
}

void SimpleCarController::CalculateSpeed() {
  const BusControls in = controls();
  // While halted, speed, gear and MotorForce keep their last values, and nothing below is updated,
  // read-outs and sounds included.
  if (in.halted) return;

  if (auto* body = r_body.get()) {
    // Converts m/s to km/h: 10 m/s is 36. A magnitude has no sign, so reversing also counts as
    // positive speed when gears are picked.
    CurrentSpeed = std::fabs(platform::math::magnitude(body->velocity()) * 3.6f);
  }

  const std::vector<::Gears>& table = CurrentBusControleSetting.Gears;
  if (table.empty()) return;
  const GearChoice shift = nextGear(table, gearNumber, CurrentSpeed);
  // nextGear keeps the row within the table, which the direct index in the pitch switch relies on.
  gearNumber = shift.gear;
  if (shift.upshift) {
    bus_links::playGearShift();
    isGearChangedCompleted = false;
    // Reaches the springs in the next GetInput if the accelerator alone is held; braking or
    // coasting replaces it first.
    WC_targetDistance = WC_targetDistance2 - kShiftDip;
    invoke(kGearChangeDelay, kGearChangeHold_s, [this] { GearChangeDelay(); });
  }
  // Used by the next tick's GetInput. Above MaxSpeed it is 0, so the cap works by cutting the
  // drive, not by braking.
  MotorForce = gearDriveTorque(table, gearNumber, CurrentSpeed, MaxSpeed);

  if (auto* whine = bus_links::transmission()) {
    // At exactly 20 km/h the whine stays as it is, playing or silent. Its pitch follows speed
    // either way: 1.8 at 50 km/h.
    if (CurrentSpeed < kWhineSpeed_kmh) {
      whine->stop();
    } else if (CurrentSpeed > kWhineSpeed_kmh && !whine->isPlaying()) {
      whine->play();
    }
    whine->setPitch(1 + 0.016f * CurrentSpeed);
  }

  if (BusControlSource* source = controlSource()) {
    // Rounded up, so 0.2 km/h already reads 1.
    source->showReadouts(std::to_string(static_cast<long long>(std::ceil(CurrentSpeed))),
                         gearReadout());
  }
  // Runs before the engineStart check so that the needle also moves with the engine off.
  stepEngineRevs(in);

  if (!GlobalValues::engineStart) return;

  const float frameTime = time().deltaTime();
  if (in.accelerate) {
    if (in.neutral) {
      // A fixed rise per tick: from 1.0 to 2.5 takes 150 ticks, about 1.5 s.
      pitch = clamp(pitch + 0.01f, 1.0f, 2.5f);
    } else {
      const float v = CurrentSpeed;
      // Gears 2 to 4 start from 1.4 at 10, 30 and 60 km/h, so the note drops at an upshift: at 30
      // km/h gear 2 has reached 2.4 and gear 3 begins at 1.4. Other gear numbers keep the last
      // temppitch.
      switch (table[gearNumber].gearNo) {
        case 1:
          temppitch = 1 + 0.06f * v;
          break;
        case 2:
          temppitch = 1.4f + 0.05f * (v - 10);
          break;
        case 3:
          temppitch = 1.4f + 0.036f * (v - 30);
          break;
        case 4:
          temppitch = 1.4f + 0.04f * (v - 60);
          break;
        default:
          break;
      }
      pitch = lerp(pitch, temppitch, frameTime * 0.1f);
    }
  } else {
    pitch = lerp(pitch, 1.0f, frameTime * (in.neutral ? 0.5f : 0.2f));
  }
  if (auto* engineSound = bus_links::engineSound()) engineSound->setPitch(pitch);

  // Keeps the division below away from a zero or negative MaxSpeed.
  const float cap = static_cast<float>(std::max(MaxSpeed, 1));
  // Steering slows as speed rises: a MaxTurnForce of 3 gives 2 at half the cap and 1 at the cap,
  // with a floor of 0.5. The inner max stops the upper bound from falling below that floor.
  TurnForce = clamp(MaxTurnForce - 2 * CurrentSpeed / cap, 0.5f, std::max(MaxTurnForce, 0.5f));

  bus_links::toggleWind(CurrentSpeed > kWindSpeed_kmh ? CurrentSpeed : 0.0f);

  auto* running = bus_links::engineSound();
  auto* idle = bus_links::engineOff();
  // The isPlaying tests make each swap happen once, instead of restarting the clip on every tick.
  if (CurrentSpeed < kIdleSpeed_kmh) {
    if (idle && !idle->isPlaying()) {
      if (running) running->stop();
      idle->play();
      return;
    }
  } else if (running && !running->isPlaying()) {
    if (idle) idle->stop();
    running->play();
  }
}

// Neutral outranks reverse, and reverse outranks the table. Forwards it shows the row's gearNo,
// not the row index.
std::string SimpleCarController::gearReadout() const {
  const BusControls in = controls();
  if (in.neutral) return "N";
  if (in.direction == -1) return "R";
  const std::vector<::Gears>& table = CurrentBusControleSetting.Gears;
  if (table.empty()) return "1";
  return std::to_string(
      table[std::clamp(gearNumber, 0, static_cast<int>(table.size()) - 1)].gearNo);
}

void SimpleCarController::stepEngineRevs(const BusControls& in) {
  float wheelRpm = 0;
  int driven = 0;
  // Averages only the wheels that exist: with one missing, 300 rpm on the other stays 300 instead
  // of halving.
  for (auto* w : {WheelColl_BR.get(), WheelColl_BL.get()}) {
    if (!w) continue;
    wheelRpm += std::fabs(w->rpm());
    ++driven;
  }
  EngineRevs::Inputs e;
  e.running = GlobalValues::engineStart;
  e.neutral = in.neutral;
  e.accelerating = in.accelerate;
  e.wheelRpm = driven > 0 ? wheelRpm / static_cast<float>(driven) : 0;
  e.gear = gearNumber;
  revs_.step(static_cast<float>(kDriveTick_s), e);
}

void SimpleCarController::GearChangeDelay() {
  isGearChangedCompleted = true;
}

void SimpleCarController::Steer() {
  // The input scales the limit: 0.5 with a MaxSteerAngle of 30 steers 15 degrees.
  m_steeringAngle = MaxSteerAngle * m_horizontalInput;
  if (auto* w = WheelColl_FR.get()) w->setSteerAngle(m_steeringAngle);
  if (auto* w = WheelColl_FL.get()) w->setSteerAngle(m_steeringAngle);
}

// --- Kneeling ----------------------------------------------------------------------------------

void SimpleCarController::BusSit() {
  isBusSit = !isBusSit;
  // Worked out from the scene's damper, so calling BusSit again before the move ends cannot
  // multiply the factor twice.
  WC_damper = kKneelDamperFactor * WC_actualdamper;
  invokeRepeating(kBusSitInvoke, 0, kBusSitStep_s, [this] { BusSitInvoke(); });
}

// Moves the target one step towards the bound chosen by isBusSit. The call that finds the bound
// reached resets the damper before the shared write below, so the wheels receive the normal damper
// too, and then ends the repetition.
void SimpleCarController::BusSitInvoke() {
  if (isBusSit) {
    if (WC_targetDistance < kKneelLow - kKneelTolerance) {
      WC_targetDistance += kKneelStep;
    } else {
      WC_targetDistance = kKneelLow;
      WC_damper = WC_actualdamper;
      cancelInvoke(kBusSitInvoke);
    }
  } else {
    if (WC_targetDistance > kKneelHigh + kKneelTolerance) {
      WC_targetDistance -= kKneelStep;
    } else {
      WC_targetDistance = kKneelHigh;
      WC_damper = WC_actualdamper;
      cancelInvoke(kBusSitInvoke);
    }
  }
  auto* bl = WheelColl_BL.get();
  // Kneeling moves the whole bus, so all four wheels receive one spring, with the back-left
  // wheel's stiffness.
  WC_suspensionSpring.spring = bl ? bl->suspensionSpring.spring : WC_suspensionSpring.spring;
  WC_suspensionSpring.damper = WC_damper;
  WC_suspensionSpring.targetPosition = WC_targetDistance;
  for (auto* w : {bl, WheelColl_BR.get(), WheelColl_FL.get(), WheelColl_FR.get()}) {
    if (w) w->suspensionSpring = WC_suspensionSpring;
  }
}
