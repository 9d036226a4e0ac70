#pragma once
// CarsController: the parking scene's input flags, filled by the on-screen pedals, paddles and
// direction button (and by the parking autopilot through the same operations); the parking
// bus (VehicleController) reads them every frame.

#include <vector>

#include "game/state/shared_assets.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class CarsController : public platform::Component {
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

 private:
  void showDirection();
  int direction_temp = 1;
};
