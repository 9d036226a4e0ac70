#pragma once
// WorldToScreenPoint: keeps an interface widget over a point of the world, as seen by the main
// camera. The point is `Player`'s position, or, when the scene wires `point`, what that returns
// (nothing: no point now). The widget's pivot is put on the point each frame after the cameras
// have moved; its first child (`body`, the visible part) is hidden while there is no point or
// the point is behind the camera, so the widget itself keeps running.
//
// Units: the widget is placed in reference units of its canvas (window pixels divided by the
// interface's pixels per unit), anchored at the canvas's top left.

#include <functional>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class WorldToScreenPoint : public platform::Component {
 public:
  platform::ObjectHandle Player;
  std::function<std::optional<platform::Vec3>()> point;
  platform::ObjectHandle body;  // the visible part, hidden while off

  // Where the widget was put last (reference units), nullopt while hidden.
  std::optional<platform::Vec2> placed() const { return placed_; }

  void lateUpdate() override;

 private:
  std::optional<platform::Vec2> placed_;
};
