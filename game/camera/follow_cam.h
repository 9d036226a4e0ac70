#pragma once
// FollowCam: a chase camera that eases after a point fixed in the followed object's own axes
// (`offset`: x right, y up, z forward, metres) and eases its look round to the object, with
// world up as up. Both ease by frame time (`followSpeed`, `lookSpeed` per second), so it trails
// a moving object and settles on a still one. It runs every frame; with nothing to follow it
// stands where it is.
//
// Used for the second camera of a route's opening shot, which swings round in front of the
// bus and looks back at it.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class FollowCam : public platform::Component {
 public:
  static FollowCam* Instance;

  platform::ObjectHandle objectToFollow;
  platform::Vec3 offset{0, 3, -8};
  float followSpeed = 10;
  float lookSpeed = 10;

  // The point the camera eases towards now (world), or its own place with nothing to follow.
  platform::Vec3 wantedPosition() const;

  void awake() override;
  void update() override;
  void onDestroy() override;
};
