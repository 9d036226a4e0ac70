#pragma once
// The on-screen steering wheel. Dragging a touch around its centre turns it by the angle the
// touch sweeps (clockwise, to the right, is positive), limited to +-maxAngle degrees; once let
// go it turns back to 0 at returnSpeed degrees per second of game time.
#include "platform/ui/color.h"
#include "platform/ui/selectable.h"

namespace platform {

class SteeringWheel : public Selectable {
 public:
  float maxAngle = 200;     // degrees
  float returnSpeed = 400;  // degrees per second
  // A touch this close to the centre (a fraction of the radius) does not turn the wheel: its
  // direction is too unsteady there.
  float deadZone = 0.12f;
  Color rimColor = Color::rgba8(36, 42, 54, 235);
  Color spokeColor = Color::rgba8(210, 216, 226);
  Color markColor = Color::rgba8(255, 176, 32);
  std::uint64_t texture = 0;  // a wheel picture instead of the drawn one

  float angle() const { return angle_; }
  void setAngle(float degrees);
  // Held by a touch (or by name).
  bool isHeld() const { return held_; }

  void update() override;
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void simulatedClick(const PointerEvent&) override {}

 private:
  bool directionOf(const PointerEvent& e, float& degrees) const;
  float angle_ = 0;
  float lastPointerAngle_ = 0;
  bool haveLast_ = false;
};

}  // namespace platform
