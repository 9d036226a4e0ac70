#pragma once
// DriveControls: the level's controls. It holds what the driving display's pedals, paddles,
// direction, scheme and neutral buttons ask for, runs the cab's switches (engine start and
// stop, blinkers, head lights, doors, horn), and is the bus's control source: the BusControls
// value it answers merges the display with the player's keys (KeyBindings), a gamepad
// (pad_controls) and a tilted device. The autopilot drives through the same operations, so a
// headless drive and a player press the same buttons.
//
// Lives on the GamePlay object; GamePlay::drive() adds one when the scene did not. The bus is
// GamePlay's `_currentCar`; each operation skips the bus's part while there is none.

#include <string>
#include <vector>

#include "game/vehicle/bus_controls.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class GamePlay;
class SimpleCarController;

namespace platform {
class Button;
class Text;
}  // namespace platform

class DriveControls : public platform::Component, public BusControlSource {
 public:
  // --- Scene references ----------------------------------------------------------------------
  std::vector<platform::ObjectHandle> ControlUI;  // panels of Paddle, Steering, Tilt
  platform::Ref<platform::Button> Forward_button, Backward_button;
  platform::Ref<platform::Button> forwardDummy, reverseDummy;  // the dash's D / R badges
  platform::Ref<platform::Button> engineStart;
  platform::ObjectHandle geardummy;                 // the neutral badge
  platform::Ref<platform::Text> speedval, gearval;  // written by the bus every drive tick

  // --- What the display asks for -------------------------------------------------------------
  bool Accelerate = false, Brake = false, Left = false, Right = false;
  int Direction = 1;  // 1 forward, -1 reverse
  SteerScheme AssignedControl = SteerScheme::Paddle;
  bool neutralCheck = false;

  // --- Pedals, paddles, direction, scheme ----------------------------------------------------
  void toggleAccelerate(bool flag);
  void toggleBrake(bool flag);  // also the bus's brake lights
  void toggleLeft(bool flag);
  void toggleRight(bool flag);
  void ChangeDirection();
  void ChangeDirectionDummy();   // the dash's D / R badge: the same switch as ChangeDirection
  void ChangeControls(int val);  // 0 Paddle, 1 Steering, anything else Tilt; stores "Sett"
  void neutralMode();
  // Every pedal and paddle let go (a panel came up, play resumed, the bus-stop view opened).
  void releasePedals();

  // --- Cab switches --------------------------------------------------------------------------
  void CarStart();  // engine-start pressed: must be held 2.5 s
  void keyUp();     // engine-start released
  void EngineStop();
  void ToggleLeftIndicator();
  void ToggleRightIndicator();
  void ToggleDoubleIndicator();
  void ToggleHeadLights();
  void OpenDoors();
  // The doors button: opens the doors, or closes them again while the driving display is up
  // (at a stop the passengers close them; the display is hidden then).
  void ToggleDoors();
  void ToggleHorn(bool flag);

  // --- Read-outs -----------------------------------------------------------------------------
  bool engineStartPending() const;
  bool leftIndicatorOn() const { return IsLeftIndicator; }
  bool rightIndicatorOn() const { return IsRightIndicator; }
  bool hazardOn() const { return IsDoubleIndicator; }
  bool headLightsOn() const;  // what the bus's head lamps show
  bool neutralOn() const { return neutralCheck; }
  // The bus's lamps as lit this moment (they blink), and its doors.
  bool leftLampLit() const;
  bool rightLampLit() const;
  bool doorsOpen() const;
  // The accelerator (pedal or key) is pressed while the open doors hold the bus.
  bool driveBlockedByDoors() const;
  int controlIndex() const { return Control_Index; }

  // --- The bus's control source --------------------------------------------------------------
  BusControls busControls() const override;
  void showReadouts(const std::string& speed, const std::string& gear) override;
  void releaseSteering() override;

  static constexpr const char* kEngineStartCall = "CarStartDelayed";

 private:
  GamePlay* level() const;
  SimpleCarController* bus() const;
  void applyControlScheme();
  void startEngineNow();
  void setDirectionButtons(bool forward);

  bool IsLeftIndicator = false, IsRightIndicator = false, IsDoubleIndicator = false;
  bool isHeadLights = false;
  int direction_temp = 1;
  int Control_Index = 0;
};
