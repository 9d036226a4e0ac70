#pragma once
// A follow rig of three levels: this object (moves and turns towards the target), a pivot under
// it, and the camera object under the pivot. When created it finds the camera among its
// children and takes the camera's parent as the pivot.

#include "game/camera/abstract_target_follower.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class PivotBasedCameraRig : public AbstractTargetFollower {
 public:
  platform::ObjectHandle m_Cam;    // the first object with a Camera among the rig's children
  platform::ObjectHandle m_Pivot;  // the camera object's parent
  platform::Vec3 m_LastTargetPosition{0};

  void awake() override;
};
