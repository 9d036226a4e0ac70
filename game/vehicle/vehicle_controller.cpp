/*
 * Runs a vehicle with rear-wheel drive and front-wheel steering once per frame, from the player's
 * controls to the wheel colliders. The frame order matters: the speed step sets the gear and
 * MotorForce, the pedal step turns them into rear torque and also runs one steering scheme, and
 * only then do the front wheels and the body roll read the steering input and roll direction that
 * the scheme left in the shared fields. Creation merges the scene's values with the bus settings
 * before any of this. Once the vehicle is held, the frame shrinks to keeping the brakes on and two
 * sounds off.
 */
#include "game/vehicle/vehicle_controller.h"

// Sections: creation / the frame (speed and gears, pedals, steering, wheels, roll) / holding.

#include <algorithm>
#include <cmath>

#include "game/camera/auto_cam.h"
#include "game/state/global_values.h"
#include "game/vehicle/cars_controller.h"
#include "game/vehicle/gear_box.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/steering_wheel.h"

VehicleController* VehicleController::Instance = nullptr;

namespace {

constexpr float kSubstepThreshold_mps = 55;
constexpr int kSubstepsBelow = 20;
constexpr int kSubstepsAbove = 30;
constexpr double kGearChangeHold_s = 0.5;
// CurrentSpeed is ten times the speed in m/s, so 7 m/s reads 70. The gear table, MaxSpeed and the
// sound thresholds below are compared with that figure: 3 units are 0.3 m/s and 5 are 0.5 m/s.
constexpr float kSpeedUnitsPerMps = 10;
constexpr float kBrakeSoundAbove = 3;  // speed units
constexpr float kIdleBelow = 5;        // speed units
constexpr float kTiltDeadZone_g = 0.005f;
// Full input needs two thirds of a g; 0.4 g gives 0.6.
constexpr float kTiltGain = 1.5f;
constexpr float kPaddleCabTurn_deg = 180;
constexpr float kWheelCabTurn_deg = 530;
constexpr float kCabWheelRake_deg = 51.369f;

bool playing(platform::AudioSource* s) {
  return s && s->isPlaying();
}
void stop(platform::AudioSource* s) {
  if (s) s->stop();
}
// pedals calls this on every frame a pedal is down, so the check keeps the clip from being started
// over each time.
void startOnce(platform::AudioSource* s) {
  if (s && !s->isPlaying()) s->play();
}

}  // namespace

// --- creation --------------------------------------------------------------------------------

void VehicleController::awake() {
  Instance = this;
  isGearChangedCompleted = true;
  MaxMotorForce = MotorForce;
  MaxTurnForce = TurnForce;
  if (!gameObject().getComponent<platform::AudioListener>()) {
    gameObject().addComponent<platform::AudioListener>();
  }
  if (!r_body) r_body = gameObject().getComponent<platform::RigidBody>();
  if (auto* body = r_body.get()) {
    if (COM) body->setCenterOfMass(COM.get()->transform().localPosition());
    body->configureVehicleSubsteps(kSubstepThreshold_mps, kSubstepsBelow, kSubstepsAbove);
  }
  // Replaces whatever the scene holds. Linear drag slows in proportion to speed, so coasting at 5
  // m/s starts by losing about 10 m/s^2.
  AppliedDrag = 2;
  for (auto* w : {WheelColl_FL.get(), WheelColl_BL.get(), WheelColl_FR.get(), WheelColl_BR.get()}) {
    if (w) w->configureVehicleSubsteps(kSubstepThreshold_mps, kSubstepsBelow, kSubstepsAbove);
  }
  if (auto* s = Steering.get()) steeringRot = s->transform().localRotation().y;

  BusManualSetting* settings = BusManualSetting::Instance;
  if (!settings) settings = engine().findObjectOfType<BusManualSetting>(true);
  if (settings) {
    CurrentBusControleSetting = settings->getCurrentSetting(0);
  } else {
    platform::log::warning(
        "VehicleController: no BusManualSetting in the scene; one stand-in gear");
  }
  // Also covers a settings entry whose gear list is empty: calculateSpeed hands this table to the
  // gear functions every frame, so it keeps at least one row.
  if (CurrentBusControleSetting.Gears.empty()) CurrentBusControleSetting.Gears = {{1, 0, 2500}};
  // The brake force is replaced, while the turn rates and the top speed are added to the scene's
  // values.
  BrakeForce = static_cast<float>(CurrentBusControleSetting.DefaultBrakeForce);
  BackToNormalTurnForce += CurrentBusControleSetting.BackToNormalTurnForce;
  TurnForce += CurrentBusControleSetting.TurnForce;
  // Taken again after the addition, because calculateSpeed restores TurnForce from it each frame;
  // the earlier copy would drop the bus's share.
  MaxTurnForce = TurnForce;
  MaxSpeed += CurrentBusControleSetting.UpgradedMaxSpeed;
}

void VehicleController::start() {
  if (!steeringWheel) {
    if (auto* wheel = engine().findObjectOfType<platform::SteeringWheel>(true))
      steeringWheel = wheel;
  }
}

void VehicleController::onDestroy() {
  // A controller created later may have taken over Instance, and that one must not be cleared.
  if (Instance == this) Instance = nullptr;
}

// --- the frame -------------------------------------------------------------------------------

void VehicleController::update() {
  // Held, the vehicle reads no controls and changes no gear; the brake torque is written again
  // each frame with no drive.
  if (held) {
    CurrentSpeed = 0;
    m_verticalInput = 0;
    setRear(BrakeForce, 0);
    stop(accelerateAudio.get());
    stop(breakAudio.get());
    return;
  }
  calculateSpeed();
  pedals();
  steer();
  rollBody();
}

void VehicleController::calculateSpeed() {
  TurnForce = MaxTurnForce;
  if (auto* body = r_body.get()) {
    // A length has no sign, so reversing also reads as positive. Without a body the last value
    // stays.
    CurrentSpeed = std::fabs(platform::math::magnitude(body->velocity()) * kSpeedUnitsPerMps);
  }
  const auto& table = CurrentBusControleSetting.Gears;
  // One row per frame at most (the route bus's gear box).
  const GearChoice shift = nextGear(table, gearNumber, CurrentSpeed);
  gearNumber = shift.gear;
  // Only an upshift marks the change as unfinished, for half a second; a downshift leaves the flag
  // as it is.
  if (shift.upshift) {
    isGearChangedCompleted = false;
    platform::log::debug("CurrentGear" + std::to_string(gearNumber));
    invoke(kGearChangeDelay, kGearChangeHold_s, [this] { isGearChangedCompleted = true; });
  }
  // Comes after the shift so that the torque belongs to the new row. This overwrites MotorForce
  // every frame, so a value set elsewhere does not last.
  MotorForce = gearDriveTorque(table, gearNumber, CurrentSpeed, MaxSpeed);
}

BusControls VehicleController::controls() const {
  return CarsController::controlsFrom(CarsController::instance, engine().module<platform::Input>());
}

// Takes true m/s, not the speed units of CurrentSpeed. With no body it is false, so nothing counts
// as fast enough to roll.
bool VehicleController::bodyFasterThan(float mps) const {
  auto* body = r_body.get();
  return body && platform::math::magnitude(body->velocity()) > mps;
}

void VehicleController::setRear(float brake, float motor) {
  for (auto* w : {WheelColl_BR.get(), WheelColl_BL.get()}) {
    if (!w) continue;
    w->setBrakeTorque(brake);
    w->setMotorTorque(motor);
  }
}

void VehicleController::pedals() {
  // One snapshot serves the pedals and the steering scheme, so both act on the same moment's
  // input. The brake wins over the accelerator when both are down.
  const BusControls in = controls();
  const bool brake = in.brake;
  const bool accelerate = in.accelerate;
  auto* body = r_body.get();
  float brakeTorque = 0;
  if (brake) {
    // Below 5 speed units the idle sound plays on under the brake, unless the accelerating sound
    // is still running; then both stop.
    if ((playing(idleAudio.get()) && CurrentSpeed > kIdleBelow) || playing(accelerateAudio.get())) {
      stop(idleAudio.get());
      stop(accelerateAudio.get());
    }
    AutoCam::isCamRotate = true;
    if (CurrentSpeed > kBrakeSoundAbove) {
      startOnce(breakAudio.get());
    } else {
      stop(breakAudio.get());
    }
    brakeTorque = BrakeForce;
    if (body) body->setDrag(brakingDrag);
    // The drive input keeps its value, as on the route bus.
  } else if (accelerate) {
    if (playing(breakAudio.get()) || playing(idleAudio.get())) {
      stop(breakAudio.get());
      stop(idleAudio.get());
    }
    // Clears the drag left by braking or coasting, which would otherwise work against the motor.
    if (body) body->setDrag(0);
    // Reverse pushes with the current gear's torque, not the route bus's doubled base.
    m_verticalInput = in.direction == -1 ? -1.0f : 1.0f;
    startOnce(accelerateAudio.get());
    AutoCam::isCamRotate = GlobalValues::dir != 1;
  } else {
    if (body) body->setDrag(AppliedDrag);
    m_verticalInput = 0;
    stop(accelerateAudio.get());
    stop(breakAudio.get());
    // Coasting at 5 units or more starts no engine sound; idle comes in once the vehicle has
    // nearly stopped.
    if (!playing(idleAudio.get()) && CurrentSpeed < kIdleBelow) startOnce(idleAudio.get());
  }
  if (in.scheme == SteerScheme::Paddle) {
    steerByPaddles(in);
  } else if (in.scheme == SteerScheme::Steering) {
    steerByWheel();
  } else {
    steerByTilt(in);
  }
  // Written after the branches so that it uses this frame's drive input: in reverse, -1 x 1200
  // gives -1200. brakeTorque is 0 unless the brake is down, which releases the brakes.
  setRear(brakeTorque, m_verticalInput * MotorForce);
}

void VehicleController::turnCabWheel(float degrees) {
  // About the column's own (raked) axis, as the cab wheel of the route bus turns.
  if (auto* s = Steering.get()) {
    s->transform().setLocalRotation(
        platform::math::euler(kCabWheelRake_deg, 0, steeringRot + degrees));
  }
}

// The step is per frame and held to the range: at 0.9 a step of 0.3 would give 1.2 and is cut to
// 1.
void VehicleController::steerByPaddles(const BusControls& in) {
  const bool left = in.steerLeft;
  const bool right = in.steerRight;
  const float divisor = GlobalValues::sliderValue != 0 ? GlobalValues::sliderValue : 100.0f;
  const bool rolls = bodyFasterThan(rollSpeed_mps);
  if (left) {
    if (m_horizontalInput > -1)
      m_horizontalInput = std::max(-1.0f, m_horizontalInput - TurnForce / divisor);
    if (rolls) yRot = zRot = -1;
  } else if (right) {
    if (m_horizontalInput < 1)
      m_horizontalInput = std::min(1.0f, m_horizontalInput + TurnForce / divisor);
    if (rolls) yRot = zRot = 1;
  } else {
    const float back = BackToNormalTurnForce / 100.0f;
    // Within one step of centre the input snaps to 0, since 0.05 - 0.1 would carry it over to the
    // other side.
    if (m_horizontalInput > back) {
      m_horizontalInput -= back;
    } else if (m_horizontalInput < -back) {
      m_horizontalInput += back;
    } else {
      m_horizontalInput = 0;
    }
    yRot = zRot = 0;
  }
  turnCabWheel(m_horizontalInput * kPaddleCabTurn_deg);
}

void VehicleController::steerByWheel() {
  const float angle = steeringWheel ? steeringWheel->angle() : 0.0f;
  // Held to full lock: the wheel turns further than wheelLock_deg, the front wheels do not.
  m_horizontalInput = platform::math::clamp(angle / wheelLock_deg, -1, 1);
  if (m_horizontalInput < 0) {
    if (bodyFasterThan(rollSpeed_mps)) yRot = zRot = -1;
  } else if (m_horizontalInput > 0) {
    yRot = zRot = 1;
  } else {
    yRot = zRot = 0;
  }
  turnCabWheel(m_horizontalInput * kWheelCabTurn_deg);
}

void VehicleController::steerByTilt(const BusControls& in) {
  const float x = in.tilt;
  if (x < -kTiltDeadZone_g || x > kTiltDeadZone_g) {
    m_horizontalInput = platform::math::clamp(kTiltGain * x, -1, 1);
  } else {
    m_horizontalInput = 0;
  }
  turnCabWheel(m_horizontalInput * kPaddleCabTurn_deg);
}

void VehicleController::steer() {
  const float angle = MaxSteerAngle * m_horizontalInput;
  if (auto* w = WheelColl_FR.get()) w->setSteerAngle(angle);
  if (auto* w = WheelColl_FL.get()) w->setSteerAngle(angle);
}

void VehicleController::rollBody() {
  auto* body = BodyCar.get();
  if (!body) return;
  // Integer division drops the fraction: xValueTilt 4 gives 1 degree, 2 gives none.
  const int pitchDeg = (xValueTilt * yRot) / 3;  // whole degrees, as the route bus
  const platform::Quat target = platform::math::euler(
      static_cast<float>(pitchDeg), 0, bodyTiltValue * static_cast<float>(zRot * direction));
  body->transform().setLocalRotation(
      platform::math::slerp(body->transform().localRotation(), target,
                            platform::math::clamp01(bodyTiltValue * tilttime)));
}

// --- holding ---------------------------------------------------------------------------------

void VehicleController::hold() {
  held = true;
  CurrentSpeed = 0;
  yRot = zRot = 0;
  if (auto* body = r_body.get()) {
    // The motion is cleared while the body is still dynamic; after the switch to kinematic, forces
    // no longer move it.
    body->setVelocity({0, 0, 0});
    body->setAngularVelocity({0, 0, 0});
    body->setIsKinematic(true);
  }
  // Set in one go rather than eased, because update returns before rollBody while the vehicle is
  // held.
  if (auto* b = BodyCar.get()) b->transform().setLocalRotation(platform::Quat(1, 0, 0, 0));
  setRear(BrakeForce, 0);
}
