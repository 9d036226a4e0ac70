// SimpleCarController, second half: the three steering schemes, body roll, indicators, lights,
// doors, bus-stop cameras and pausing the bus's sounds.

#include <cmath>

#include "game/environment/night_lamps.h"
#include "game/state/global_values.h"
#include "game/vehicle/bus_links.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/ui/steering_wheel.h"

namespace {

// Body roll only starts in a turn taken faster than this (36 km/h).
constexpr float kRollSpeed_mps = 10;
// Full lock of the on-screen wheel, degrees, and the cab wheel's turn at input 1.
constexpr float kWheelLock_deg = 540;
constexpr float kCabWheelTurn_deg = 180;
// The cab wheel's column rake, degrees about its x axis.
constexpr float kCabWheelRake_deg = 51.369f;
// Tilt: below this sideways acceleration (g) the phone counts as level; input = gain x g.
constexpr float kTiltDeadZone_g = 0.005f;
constexpr float kTiltGain = 3;

constexpr double kBlinkFirst_s = 0.1;
constexpr double kBlinkPeriod_s = 1.0;

void show(const platform::ObjectHandle& h, bool on) {
  if (auto* o = h.get()) o->setActive(on);
}

}  // namespace

// --- Steering schemes --------------------------------------------------------------------------

void SimpleCarController::rollTowards(int candidate) {
  // Speed here is the length of the whole velocity vector, so reversing counts too. Below the
  // threshold both values stay as they were: a bus that slows in mid-turn keeps its roll until a
  // scheme sets them to 0.
  auto* body = r_body.get();
  if (body && platform::math::magnitude(body->velocity()) > kRollSpeed_mps) {
    yRot = zRot = candidate;
  }
}

// Moves the input by a fixed step per call: with TurnForce 25 and a divisor of 100 that is 0.25,
// four calls from centre to full lock. Left wins when both paddles are held.
void SimpleCarController::Steer_By_PaddleControl() {
  const BusControls in = controls();
  // A slider value of 0 would divide by zero, so 100 is used for it; larger values steer more
  // slowly.
  const float divisor = GlobalValues::sliderValue != 0 ? GlobalValues::sliderValue : 100.0f;
  if (in.steerLeft) {
    if (m_horizontalInput > -1) m_horizontalInput -= TurnForce / divisor;
    rollTowards(-1);
  } else if (in.steerRight) {
    if (m_horizontalInput < 1) m_horizontalInput += TurnForce / divisor;
    rollTowards(1);
  } else {
    // With BackToNormalTurnForce 10 an input of 0.25 goes to 0.15, 0.05 and then 0. The snap to 0
    // within one step of centre keeps it from swinging to and fro across the middle.
    const float back = BackToNormalTurnForce / 100.0f;
    if (m_horizontalInput > back) {
      m_horizontalInput -= back;
    } else if (m_horizontalInput < -back) {
      m_horizontalInput += back;
    } else {
      m_horizontalInput = 0;
    }
    yRot = zRot = 0;
  }
}

void SimpleCarController::turnCabWheel(float input) {
  if (auto* s = Steering.get()) {
    s->transform().setLocalRotation(
        platform::math::euler(kCabWheelRake_deg, 0, steeringRot + input * kCabWheelTurn_deg));
  }
}

// A wheel at -270 degrees gives an input of -0.5; with no wheel wired the angle counts as 0 and
// the bus steers straight.
void SimpleCarController::Steer_By_SteeringWheel() {
  const float wheelAngle = steeringWheel ? steeringWheel->angle() : 0.0f;
  m_horizontalInput = wheelAngle / kWheelLock_deg;
  if (m_horizontalInput == 0) {
    yRot = zRot = 0;
  } else {
    rollTowards(m_horizontalInput < 0 ? -1 : 1);
  }
  turnCabWheel(m_horizontalInput);
}

// Writes the same input as the schemes, so it takes effect only when called after them. A centred
// stick changes nothing, and the paddle scheme then brings the input back from where the stick
// left it.
void SimpleCarController::steerByPad(const BusControls& in) {
  // The tilt scheme already reads the stick as its stand-in for a tilted device.
  if (in.scheme != SteerScheme::Paddle && in.scheme != SteerScheme::Steering) return;
  const float stick = in.padSteer;
  if (stick == 0) return;
  m_horizontalInput = stick;
  rollTowards(stick < 0 ? -1 : 1);
  turnCabWheel(stick);
}

// 0.1 g gives an input of 0.3; 0.5 g would give 1.5 and is held to 1.
void SimpleCarController::Steer_By_Tilt() {
  const float x = controls().tilt;
  if (x < -kTiltDeadZone_g || x > kTiltDeadZone_g) {
    m_horizontalInput = platform::math::clamp(kTiltGain * x, -1, 1);
  } else {
    m_horizontalInput = 0;
  }
  turnCabWheel(m_horizontalInput);
}

// --- Body roll and the airborne sound ------------------------------------------------------------

void SimpleCarController::lateUpdate() {
  if (auto* bl = WheelColl_BL.get(); bl && !bl->isGrounded()) {
    if (auto* jump = bus_links::jump()) jump->play();
  }
  if (auto* body = BodyCar.get()) {
    // Integer division on purpose: small xValueTilt values give no pitch at all.
    const int pitchDeg = (xValueTilt * yRot) / 3;
    const platform::Quat target = platform::math::euler(
        static_cast<float>(pitchDeg), 0, bodyTiltValue * static_cast<float>(zRot * direction));
    const platform::Quat current = body->transform().localRotation();
    // Closes a fixed share of the remaining angle per frame: with the default 2 x 0.05 = 0.1, a
    // gap of 2 degrees shrinks to 1.8, then 1.62. The clamp stops large tuning values from
    // overshooting the target.
    body->transform().setLocalRotation(
        platform::math::slerp(current, target, platform::math::clamp01(bodyTiltValue * tilttime)));
  }
}

// --- Indicators --------------------------------------------------------------------------------

void SimpleCarController::LeftBlink() {
  // Shows the current phase, then flips it for the next call. The three blinkers share lightcheck
  // and the toggles do not reset it, so a new blinker starts in whichever phase the last one left;
  // from false, the first call keeps the lamps dark.
  show(LeftLights, lightcheck);
  lightcheck = !lightcheck;
}

void SimpleCarController::RightBlink() {
  show(RightLights, lightcheck);
  lightcheck = !lightcheck;
}

void SimpleCarController::DoubleBlink() {
  show(LeftLights, lightcheck);
  show(RightLights, lightcheck);
  lightcheck = !lightcheck;
}

void SimpleCarController::ToggleLeftIndicator(bool flag) {
  if (flag) {
    // The other blinkers are cancelled before their lamps are hidden; one left running would light
    // them again at its next call.
    cancelInvoke(kRightBlinker);
    cancelInvoke(kDoubleBlinker);
    show(RightLights, false);
    cancelInvoke(kLeftBlinker);  // a second "on" must not run two blinkers
    invokeRepeating(kLeftBlinker, kBlinkFirst_s, kBlinkPeriod_s, [this] { LeftBlink(); });
  } else {
    cancelInvoke(kLeftBlinker);
    show(LeftLights, false);
  }
}

void SimpleCarController::ToggleRightIndicator(bool flag) {
  if (flag) {
    cancelInvoke(kLeftBlinker);
    cancelInvoke(kDoubleBlinker);
    show(LeftLights, false);
    cancelInvoke(kRightBlinker);
    invokeRepeating(kRightBlinker, kBlinkFirst_s, kBlinkPeriod_s, [this] { RightBlink(); });
  } else {
    cancelInvoke(kRightBlinker);
    show(RightLights, false);
  }
}

void SimpleCarController::ToggleDoubleIndicator(bool flag) {
  if (flag) {
    // The lamps need no hiding here: the first DoubleBlink, 0.1 s later, sets both sides from one
    // phase and so brings a lamp left lit by a single blinker into step.
    cancelInvoke(kLeftBlinker);
    cancelInvoke(kRightBlinker);
    cancelInvoke(kDoubleBlinker);
    invokeRepeating(kDoubleBlinker, kBlinkFirst_s, kBlinkPeriod_s, [this] { DoubleBlink(); });
  } else {
    cancelInvoke(kDoubleBlinker);
    show(LeftLights, false);
    show(RightLights, false);
  }
}

void SimpleCarController::ToggleHeadLights(bool flag) {
  show(HeadLights, flag);
  // By day the lamps glow and throw no visible beam; after dark the beam follows them.
  const auto* night = gameObject().getComponent<NightLamps>();
  // Without a NightLamps component on the bus's own object the beam stays off, even with the lamps
  // lit.
  show(HeadBeam, flag && night && night->lit());
}

bool SimpleCarController::headLightsShown() const {
  const auto* o = HeadLights.get();
  return o && o->activeSelf();
}

// --- Doors and bus-stop cameras ------------------------------------------------------------------

void SimpleCarController::OpenDoors() {
  if (BusControlSource* source = controlSource()) source->releaseSteering();
  if (auto* doors = DoorAnimator.get()) {
    doors->setBool("isOpen", true);
    doors->setBool("isClosed", false);
  }
  // A kinematic body is not moved by forces or wheel torques, so the bus stands still until
  // CloseDoors makes it dynamic again.
  if (auto* body = r_body.get()) body->setIsKinematic(true);
}

void SimpleCarController::CloseDoors() {
  if (auto* doors = DoorAnimator.get()) {
    doors->setBool("isOpen", false);
    doors->setBool("isClosed", true);
  }
  bus_links::toggleFootSteps(false);
  if (auto* body = r_body.get()) body->setIsKinematic(false);
}

// Reports the flag that OpenDoors sets, so it turns true when opening begins, not when the doors
// have finished moving. Without an animator it is false even after OpenDoors.
bool SimpleCarController::doorsOpen() const {
  const BusDoorAnimator* doors = DoorAnimator.get();
  return doors && doors->getBool("isOpen");
}

void SimpleCarController::TogglePickCam(bool flag) {
  if (PickCams.empty()) return;
  if (flag) {
    // The chosen index is kept so that the closing call hides the same camera. It is used
    // unchecked, which relies on range leaving out its upper bound.
    pickCamindex = random().range(0, static_cast<int>(PickCams.size()));
    show(PickCams[pickCamindex], true);
  } else if (pickCamindex >= 0 && pickCamindex < static_cast<int>(PickCams.size())) {
    show(PickCams[pickCamindex], false);
  }
}

// --- Sounds ------------------------------------------------------------------------------------

void SimpleCarController::PauseAllSounds() {
  // isBrakeSoundOn itself is left alone, which is how ResumeAllSounds knows to start the brake
  // sound again.
  if (isBrakeSoundOn) bus_links::toggleBrakeSound(false);
  if (bus_links::reverseSoundOn()) bus_links::toggleReverseSound(false);
  if (bus_links::indicatorSoundOn()) bus_links::toggleIndicatorSound(false);
  bus_links::toggleHorn(false);
  bus_links::toggleAmbient(false);
  bus_links::toggleAmbientInternal(false);
  bus_links::toggleMusic(true);
}

void SimpleCarController::ResumeAllSounds() {
  if (isBrakeSoundOn) bus_links::toggleBrakeSound(true);
  if (bus_links::reverseSoundOn()) bus_links::toggleReverseSound(true);
  if (bus_links::indicatorSoundOn()) bus_links::toggleIndicatorSound(true);
  bus_links::activeExternalAudio();
  bus_links::toggleMusic(true);
}
