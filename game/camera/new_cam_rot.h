#pragma once
// NewCamRot: the parking scene's two-view camera and its level-end shot. It runs after the other
// per-frame updates and moves the rig's camera object (`cam`) between two poses under the chase
// rig's pivot: the raised view ("Cam" 2, `pressed`) and the low chase view ("Cam" 1). A view
// change blends for 2 s with fixed per-frame factors. Once the bay reports the bus parked
// (`check`), the rig camera is hidden and `MainCam` swings round in front of the bus and looks
// back at it.
//
// "Cam" (int 1 or 2) is stored as 1 when absent and flipped by clicked() (the VIEW button).
// The touch orbit of other scenes is not part of this game, so both views hold the pivot at a
// fixed pose instead of handing it to an orbit. The raised view takes a pinch: its PinchZoom
// (on `touchZoom`) is on in the raised view and off in the low one, and while two fingers are
// down (`stoper`, written by the pinch) spreading them brings the camera in along its line to
// the pivot, pinching them out again, between zoomMin and zoomMax of its place. A view change
// starts the raised view at its own place again.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class NewCamRot : public platform::Component {
 public:
  static NewCamRot* ins;

  platform::ObjectHandle pivot;      // the chase rig's pivot
  platform::ObjectHandle MainCam;    // the level-end camera (hidden until parked)
  platform::ObjectHandle Camrot;     // a hint shown for 3 s after switching to the chase view
  platform::ObjectHandle cam;        // the rig's camera object
  platform::ObjectHandle touchZoom;  // carries the raised view's PinchZoom
  bool check = false;                // the bus is parked: run the level-end shot
  bool completed = false;            // the level is complete (panel on its way)

  platform::Vec3 target1{0, 6, -5};
  platform::Vec3 target2{0, 2.6f, -7.5f};
  platform::Vec3 pressedPivot{0, 3.5f, -9.8f};
  platform::Vec3 pressedTilt_deg{20, 0, 0};
  platform::Vec3 chaseTilt_deg{6.4f, 0, 0};
  platform::Vec3 shotPosition{0.3f, 6.8f, 13};
  platform::Vec3 shotRotation_deg{20, 180, 0};
  float transformSpeed = 0.5f;  // per-frame blend; the shot's smoothing time in seconds
  float rotSpeed = 0.1f;        // per-frame rotation blend
  float transition_s = 2;
  double hint_s = 3;

  bool pressed = false;
  bool en = false;
  float timer = 0;
  bool stoper = false;  // exactly two fingers are down (written by PinchZoom)

  float zoomMin = 0.6f, zoomMax = 1.4f;  // of the raised view's distance
  float zoomPerUnit = 0.004f;            // per reference unit the fingers spread
  float raisedZoom() const { return zoom_; }

  void awake() override;
  void lateUpdate() override;
  void onDestroy() override;

  void clicked();  // the VIEW button

  static constexpr const char* kEnable = "EnableAfterPivot";
  static constexpr const char* kHideHint = "HideCamHint";

 private:
  void levelEndShot();
  void pinchRaisedView();
  platform::Vec3 shotVelocity_{0};
  float zoom_ = 1;
};
