#pragma once
// The cab view: a camera at the driver's seat that looks into the bend, turning towards the
// side the bus steers to, by up to YMinLimit (left, negative) or YMaxLimit (right) degrees at
// full lock, eased in at lerpSpeed per second.
//
// steeringInput answers the bus's steering, -1 (full left) .. 1 (full right); the scene wires
// it to the bus it sits in. Without it the view looks straight ahead.

#include <functional>

#include "platform/core/component.h"

class HoodCam : public platform::Component {
 public:
  int speedOfRotation = 0;
  int lerpSpeed = 10;
  float YMinLimit = -15;  // degrees
  float YMaxLimit = 15;
  std::function<float()> steeringInput;

  // Where the view turns to for a steering input, degrees from its rest yaw.
  static float turnFor(float steering, float yMin, float yMax);

  float initialRotation() const { return initialRotation_; }
  float rotation() const { return rotation_; }

  void awake() override;
  void update() override;

 private:
  float rotation_ = 0;
  float initialRotation_ = 0;  // rest yaw, degrees
};
