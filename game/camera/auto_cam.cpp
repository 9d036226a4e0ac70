/*
 * Moves, turns and zooms the chase camera, one follow step per FollowTarget call. A step picks a
 * forward and up direction from the target, or from its velocity, works out how strongly to turn,
 * moves the rig, then turns it and adjusts the field of view. The turn amount, last heading, roll
 * and val carry over between steps, so each result depends on the steps before it.
 */
#include "game/camera/auto_cam.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {

constexpr float kMaxVal = 8;
constexpr float kValSpeedDivisor = 1.5f;
// The turn amount drops quickly when a spin starts and comes back slowly after it.
constexpr float kTurnDropTime_s = 0.1f;
constexpr float kTurnRecoverTime_s = 1.0f;
// Field of view only breathes while the bus crawls.
constexpr float kFovSpeedLimit_mps = 5;

}  // namespace

float AutoCam::targetSpeed() const {
  auto* body = targetRigidbody.get();
  return body ? platform::math::magnitude(body->velocity()) : 0.0f;
}

void AutoCam::FollowTarget(float deltaTime) {
  namespace m = platform::math;
  // Written as a negation so that NaN is refused along with zero and negative times; the spin
  // below divides by deltaTime.
  if (!(deltaTime > 0)) return;
  platform::GameObject* target = m_Target.get();
  if (!target) return;

  platform::Transform& rig = transform();
  platform::Vec3 forward = target->transform().forward();
  platform::Vec3 up = target->transform().up();
  // Smoothing runs on the engine's own step time, as every other smoothed value does.
  const float smoothDt = time().deltaTime();

  if (m_FollowVelocity) {
    auto* body = targetRigidbody.get();
    // At or below the speed limit, or without a body, the target's own forward direction stays in
    // use.
    if (body && m::magnitude(body->velocity()) > m_TargetVelocityLowerLimit) {
      forward = m::normalized(body->velocity());
    }
    up = m::kUp;
    m_CurrentTurnAmount = m::smoothDamp(m_CurrentTurnAmount, 1, m_TurnSpeedVelocityChange,
                                        m_SmoothTurnTime, smoothDt);
  } else {
    const float heading = std::atan2(forward.x, forward.z) * m::kRad2Deg;
    if (m_SpinTurnLimit > 0) {
      const float spin = std::fabs(m::deltaAngle(m_LastFlatAngle, heading)) / deltaTime;
      // With a limit of 90, a spin of 67.5 or less gives 1, 78.75 gives 0.5, and 90 or more gives
      // 0.
      const float desired =
          m::clamp01(m::inverseLerp(m_SpinTurnLimit, m_SpinTurnLimit * 0.75f, spin));
      const float react = m_CurrentTurnAmount > desired ? kTurnDropTime_s : kTurnRecoverTime_s;
      m_CurrentTurnAmount =
          m::smoothDamp(m_CurrentTurnAmount, desired, m_TurnSpeedVelocityChange, react, smoothDt);
    } else {
      m_CurrentTurnAmount = 1;
    }
    m_LastFlatAngle = heading;
  }

  rig.setPosition(m::lerp(rig.position(), target->transform().position(), m_MoveSpeed));

  if (!m_FollowTilt) {
    forward.y = 0;
    // A target pointing straight up or down has no flat direction left, so the rig keeps its own.
    if (m::magnitude(forward) < 1e-4f) forward = rig.forward();
  }

  if (!isCamRotate) {
    // Uses the roll left by the previous step; m_RollUp is blended only afterwards.
    const platform::Quat look = m::lookRotation(forward, m_RollUp);
    m_RollUp = m_RollSpeed > 0 ? m::slerp(m_RollUp, up, m_RollSpeed * deltaTime) : m::kUp;

    const std::string& scene = engine().activeScene().name();
    const bool twoTurns = scene == "off" || scene == "Parking New Fix";
    const bool speedTurn = twoTurns || scene == "Vovariz Udav Odiz";
    if (speedTurn) {
      val = m::lerp(val, targetSpeed() / kValSpeedDivisor, timeval);
      // At 12 m/s the speed term is 12 / 1.5 = 8, so faster targets gain nothing more.
      val = m::clamp(val, min, kMaxVal);
      rig.setRotation(m::lerp(rig.rotation(), look, val * m_CurrentTurnAmount * deltaTime));
    }
    if (twoTurns || !speedTurn) {
      rig.setRotation(m::lerp(rig.rotation(), look, m_TurnSpeed * m_CurrentTurnAmount * deltaTime));
    }
  }

  if (auto* camera = cam.get()) {
    const float s = targetSpeed();
    if (s > 0 && s < kFovSpeedLimit_mps) {
      // At 3 m/s with a base of 60, the view moves towards 63 degrees.
      camera->fieldOfView = m::lerp(camera->fieldOfView, sceneval + s, tval);
    }
  }
}
