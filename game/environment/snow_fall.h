#pragma once
// Falling snow around the camera: a box of flakes (one static mesh on a child object, made by
// the scene) that follows the camera in whole cells and slides down, wrapping every `height_m`,
// so the flakes seem to fall for ever while only one transform changes a frame.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class SnowFall : public platform::Component {
 public:
  platform::ObjectHandle flakes;  // child holding the flake mesh, two boxes stacked in y
  float cell_m = 40;              // the flake box's footprint; it moves in these steps
  float height_m = 24;            // one box's height
  float fallSpeed_mps = 1.6f;

  // Where the flakes' box sits for a camera at this position after `seconds` of falling.
  static platform::Vec3 boxPosition(const platform::Vec3& camera, double seconds, float cell_m,
                                    float height_m, float fallSpeed_mps);

  void lateUpdate() override;

 private:
  double fallen_s_ = 0;
};
