#pragma once
// BusControls: everything the driver asks of the bus this moment, in one value. The driving
// display, the keys, a gamepad and the autopilot fill it (through whoever owns the level's
// controls); the bus only reads it. The bus never looks at a key, a pad or the level controller
// itself, so a drive model test can hand it a value and nothing else.
//
// BusControlSource is the seam: the level's controls component implements it, and the bus asks
// it on every drive tick. Without a source the bus reads BusControls{} (released, forwards,
// paddles), which is what a bus standing in a test scene should do.

#include <string>

// The on-screen steering schemes; the same numbers are stored under "Sett".
enum class SteerScheme : int { Paddle = 0, Steering = 1, Tilt = 2 };

struct BusControls {
  // Throttle travel 0..1: a pedal button or key is all of it, a pad trigger part of it.
  float throttle = 0;
  bool accelerate = false;  // the throttle counts as pressed (sounds, revs, kneeling squat)
  bool brake = false;
  bool steerLeft = false, steerRight = false;  // paddle buttons and steering keys
  // The pad stick, -1 (full left) .. 1, its dead zone taken out; 0 when centred or absent.
  float padSteer = 0;
  // Sideways acceleration of a tilted device, g (the Tilt scheme).
  float tilt = 0;
  int direction = 1;  // 1 forwards, -1 reverse
  SteerScheme scheme = SteerScheme::Paddle;
  bool neutral = false;
  // The level is lost (the fail panel is up): speed, gears and engine sounds stand still.
  bool halted = false;
};

class BusControlSource {
 public:
  virtual ~BusControlSource() = default;
  virtual BusControls busControls() const = 0;
  // The dash's speed (whole km/h, rounded up) and gear ("N", "R" or the gear number).
  virtual void showReadouts(const std::string& speed, const std::string& gear) = 0;
  // The doors opened: the paddle buttons are let go, so the bus does not steer off afterwards.
  virtual void releaseSteering() = 0;

 protected:
  BusControlSource() = default;
  BusControlSource(const BusControlSource&) = default;
  BusControlSource& operator=(const BusControlSource&) = default;
};
