#pragma once
// The chase cameras that follow the bus's speed or glide after it:
//
//   CameraLerp     on an object under a parent that follows the bus: slides back along its
//                  local z as the bus speeds up, MaxDistance metres further back at the top speed
//   SmoothFollow   a chase camera behind the target (the object tagged "PlayerFollow" when
//                  not set) whose distance stretches with speed, by at most one metre over its
//                  resting distance
//   SmoothFollow2  glides to a point behind (or in front of) the target and turns to look at it
//
// The bus's speed reaches them through two small functions the scene wires (km/h, and the
// bus's top speed in km/h): the cameras sit below the vehicle code and do not know the bus.
// All blend by frame time; the SmoothFollow cameras run after the other per-frame updates,
// so they see the bus where the physics step left it.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

struct BusSpeed {
  std::function<float()> current;  // km/h
  std::function<float()> max;      // km/h, the bus's top speed
  float currentKmh() const { return current ? current() : 0.0f; }
  float maxKmh() const { return max ? max() : 0.0f; }
};

class CameraLerp : public platform::Component {
 public:
  int MaxDistance = 3;  // metres further back at the top speed
  int LerpSpeed = 2;    // per second
  BusSpeed speed;

  float restZ() const { return z_; }
  void start() override;
  void update() override;

 private:
  float z_ = 0;
  int maxSpeed_ = 0;  // km/h, taken once a bus is there
};

class SmoothFollow : public platform::Component {
 public:
  platform::ObjectHandle target;
  float distance = 10;
  float height = 5;
  float rotationDamping = 3;
  float heightDamping = 2;
  BusSpeed speed;

  float actualdistance() const { return actualdistance_; }
  void start() override;
  void lateUpdate() override;

 private:
  float actualdistance_ = 10;
};

class SmoothFollow2 : public platform::Component {
 public:
  platform::ObjectHandle target;  // the object tagged "PlayerFollow" when not set
  float distance = 3;
  float height = 3;
  float damping = 5;
  bool smoothRotation = true;
  bool followBehind = true;
  float rotationDamping = 10;

  void awake() override;
  void lateUpdate() override;
};
