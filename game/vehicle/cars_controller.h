#pragma once
// CarsController: the parking scene's controls, filled by the on-screen pedals, paddles and
// direction button (and by the parking autopilot through the same operations). The parking
// bus (VehicleController) reads them every frame as one BusControls value, merged with the
// arrow keys.

#include <vector>

#include "game/state/shared_assets.h"
#include "game/vehicle/bus_controls.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Input;
}

class CarsController : public platform::Component, public BusControlSource {
 public:
  static CarsController* instance;  // set on its first frame

  bool Accelerate = false, Brake = false, Left = false, Right = false;
  int Direction = 1;        // 1 forwards, -1 reversing
  int AssignedControl = 0;  // 0 paddles, 1 steering wheel, other values tilt
  // The drive direction the level opens with (the course controller sets it from the course).
  int startDirection = 1;
  platform::ObjectHandle Forward_button, Backward_button;
  std::vector<platform::ObjectHandle> Controls;       // one control panel per scheme
  std::vector<platform::ObjectHandle> controllColor;  // highlight per scheme
  LevelHandler* levelHandler = &LevelHandler::instance();

  void start() override;
  void onDestroy() override;

  void toggleAccelerate(bool pressed) { Accelerate = pressed; }
  void toggleBrake(bool pressed) { Brake = pressed; }
  void toggleLeft(bool pressed) { Left = pressed; }
  void toggleRight(bool pressed) { Right = pressed; }

  // Shows scheme a's panel and highlight, hides the others, stores "Sett" = a.
  void controlChange(int a);
  // The D/R button: flips the direction (and GlobalValues::dir); the chase rig stops turning
  // while reversing.
  void changeDirection();
  void changeDirection2(int a);

  // The display's flags merged with the arrow keys (Up, Down, Left, Right) and a tilted device.
  // `in` may be null (no display in the scene: the keys alone drive) and so may `input`.
  static BusControls controlsFrom(const CarsController* in, const platform::Input* input);
  BusControls busControls() const override;
  // The parking dash shows no speed or gear, and its doors never open on the move.
  void showReadouts(const std::string&, const std::string&) override {}
  void releaseSteering() override {}

 private:
  void showDirection();
  int direction_temp = 1;
};
