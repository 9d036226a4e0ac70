#pragma once
// Two small animations of the street's props.
//
// Rotation: tumbles its object slowly in its own space, rotSpeedAll degrees per second about an
// axis that wanders: each of its x, y and z runs up to rotLength and back (ping-pong) at its
// own rotSpeed, so the turn never repeats exactly. A rotating sign on a post.
//
// Lights: two lamps that cycle for ever through four phases of 5 s each: both on; light0 off
// and light1 on; light0 on and light1 off; both off. The alternating lamps of road works. All
// Lights of a scene share the one phase length.

#include "platform/core/component.h"
#include "platform/core/handle.h"

class Rotation : public platform::Component {
 public:
  float rotSpeedAll = 3;
  float rotSpeedX = 0.5f, rotLengthX = 5;
  float rotSpeedY = 0.5f, rotLengthY = 7;
  float rotSpeedZ = 0.5f, rotLengthZ = 9;

  void awake() override;
  void lateUpdate() override;

 private:
  double started_ = 0;
};

class Lights : public platform::Component {
 public:
  static constexpr double kPhase_s = 5;  // shared by every pair of lamps
  static constexpr const char* kSequence = "LampPhases";

  platform::ObjectHandle light0, light1;

  // 0 both on, 1 light1 only, 2 light0 only, 3 both off.
  int phase() const { return phase_; }

  void awake() override;

 private:
  void show(int phase);
  int phase_ = 0;
};
