#pragma once
// The touch orbit of the showroom and garage, and the pinch that zooms it.
//
// PinchZoom: each frame, with exactly two touches down, touchWhell = how much the two fingers
// spread since the last frame (reference units; positive brings the camera closer). On desktop
// the mouse wheel rolled away does the same, wheelScale per notch. While the steering wheel is
// held or the parking bus accelerates (steeringHeld / accelerating, wired by the scene) a pinch
// is ignored and reads 0 (a value kept from the frame before would go on zooming every frame
// the finger stays on the pedal). With fewer or more than two touches and no wheel it reads 0.
// In a scene with the parking two-view camera it also tells that camera whether exactly two
// fingers are down (NewCamRot::stoper), ignored pinch or not, and clears it when switched off.
//
// GarageOrbit (garageOrbit): on a pivot whose parent stands at the bus. A one-finger drag (or the
// mouse dragged) spins the view round the bus and tilts it, with momentum that dies away at
// smoothTime per second; the pinch zooms between distanceMin and distanceMax. Drags that begin
// on a menu widget are the widget's, not the orbit's, and `touchDisabled` (wired by the scene:
// a driving control holds the finger) keeps the orbit still. When switched off it stores its
// angles and distance under "rotationYAxis", "rotationXAxis" and "distance".

#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class PinchZoom : public platform::Component {
 public:
  float touchWhell = 0;
  float wheelScale = 40;               // touchWhell per wheel notch
  std::function<bool()> steeringHeld;  // the on-screen steering wheel is held
  std::function<bool()> accelerating;  // the parking bus's accelerator is down

  void update() override;
  void onDisable() override;
};

class GarageOrbit : public platform::Component {
 public:
  platform::ObjectHandle target;  // the object named "PlayerNew" when not set
  float distance = 10;
  float xSpeed = 120, ySpeed = 120;
  float yMinLimit = -20, yMaxLimit = 80;
  float distanceMin = 0.5f, distanceMax = 15;
  float smoothTime = 2;
  platform::ObjectHandle touchZoom;  // carries the PinchZoom
  bool enorbit = true;
  std::function<bool()> touchDisabled;
  // Where the view begins (the written game starts every orbit at 0 / 20 degrees, 10 m).
  float startYaw = 0, startPitch = 20, startDistance = 10;

  float rotationYAxis() const { return rotationYAxis_; }
  float rotationXAxis() const { return rotationXAxis_; }
  float targetDistance() const { return tDistance_; }
  float velocityX() const { return velocityX_; }

  // An angle brought into -360..360 and clamped to lo..hi.
  static float clampAngle(float angle, float lo, float hi);

  void awake() override;
  void lateUpdate() override;
  void onDisable() override;

 private:
  bool dragAllowed(const platform::Vec2& startPosition);
  float rotationXAxis_ = 20, rotationYAxis_ = 0;
  float velocityX_ = 0, velocityY_ = 0;
  float tDistance_ = 15;
  int dragTouch_ = 0;  // id of the touch that began off the widgets (0: none)
  bool dragOwned_ = false;
};
