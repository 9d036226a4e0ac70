#pragma once
// AutoCam: the chase camera of the route and parking scenes. The rig moves onto the target by a
// fixed blend factor per follow step (m_MoveSpeed, not scaled by time: 1 or more sits on the
// target), turns towards the target's heading unless AutoCam::isCamRotate is set, and widens
// the field of view with speed while the target crawls (0 to 5 m/s).
//
// Turning depends on the active scene's name:
//   "off", "Parking New Fix"  two turns per step: by the speed-scaled rate val, then by
//                             m_TurnSpeed
//   "Vovariz Udav Odiz"       one turn by val
//   any other scene           one turn by m_TurnSpeed
// val follows the target's speed (m/s) / 1.5 by the blend factor timeval, kept in min..8.
// A fast change of heading (above m_SpinTurnLimit degrees per second of follow time) fades the
// turning out, so a spin does not whip the camera round.

#include "game/camera/pivot_based_camera_rig.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"

class AutoCam : public PivotBasedCameraRig {
 public:
  // While true the rig keeps its rotation (it still moves and adjusts the field of view).
  static inline bool isCamRotate = false;

  platform::Ref<platform::Camera> cam;  // the camera whose field of view follows speed

  float m_MoveSpeed = 3;
  float m_TurnSpeed = 1;
  float m_RollSpeed = 0.2f;
  bool m_FollowVelocity = false;
  bool m_FollowTilt = true;
  float m_SpinTurnLimit = 90;            // degrees per second
  float m_TargetVelocityLowerLimit = 4;  // m/s
  float m_SmoothTurnTime = 0.2f;         // s

  float val = 0;
  float m_LastFlatAngle = 0;
  float m_CurrentTurnAmount = 0;
  float m_TurnSpeedVelocityChange = 0;
  platform::Vec3 m_RollUp{0, 1, 0};

  float timeval = 0.05f;       // blend of val towards the speed term, per step
  float min = 1;               // lower bound of val
  float max = 8;               // kept for scene data; the upper bound of val is fixed at 8
  float tval = 0.05f;          // blend of the field of view, per step
  float sceneval = 60;         // base field of view, degrees
  float rotationDamping = 10;  // kept for scene data
  bool rearCam = false;        // kept for scene data

 protected:
  void FollowTarget(float deltaTime) override;

 private:
  float targetSpeed() const;
};
