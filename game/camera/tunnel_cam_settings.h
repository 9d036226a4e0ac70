#pragma once
// TunnelCamSettings: lowers a chase camera inside tunnels, so the view stays under the roof.
// It sits on an object between the rig's pivot and the camera, at local height 0, with a small
// trigger on a kinematic body. A tunnel has a zone tagged "TunnelIn" at each end: each zone the
// object enters flips it between inside (eases down to YMin metres) and outside (back to 0),
// at MoveSpeed per second.
//
// The object's layer is kept apart from every other layer when it wakes, so its trigger meets
// only the tunnel zones (which share that layer) and never the bus, the traffic or the stops.

#include "platform/core/component.h"

class TunnelCamSettings : public platform::Component {
 public:
  static constexpr const char* kZoneTag = "TunnelIn";

  float YMin = -1.1f;
  int MoveSpeed = 1;

  bool inside() const { return isEnter_; }
  float wantedHeight() const { return Y_; }

  void awake() override;
  void update() override;
  void onTriggerEnter(platform::Collider& other) override;

 private:
  float Y_ = 0;
  bool isEnter_ = false;
};
