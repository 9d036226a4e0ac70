#pragma once
// WorldToScreenPoint: keeps an interface widget over a point of the world, as seen by the main
// camera. The point is `Player`'s position, or, when the scene wires `point`, what that returns
// (nothing: no point now). The widget's pivot is put on the point each frame after the cameras
// have moved; its first child (`body`, the visible part) is hidden while there is no point or
// the point is behind the camera, so the widget itself keeps running.
//
// When the scene names what may stand in the way (`occluders`, a layer mask: the buildings),
// a ray from the camera to the point decides whether the point is seen, and the widget fades
// out while something is in the way and back in when the way clears, at `fadeRate` per second.
// The fade-out waits until the way has been blocked for `hideAfter_s`, so a lamp post that
// crosses the line for a moment never dims it, and the fade itself keeps a ray that grazes a
// corner from flickering the widget: a frame or two of a different answer moves it by a few
// per cent. A widget that comes back after being off
// takes the answer at once, so a new point behind a building never flashes up.
//
// Units: the widget is placed in reference units of its canvas (window pixels divided by the
// interface's pixels per unit), anchored at the canvas's top left.

#include <cstdint>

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
  std::uint32_t occluders = 0;  // layers that hide the point (0: nothing does)
  float fadeRate = 4;           // alpha per second
  float hideAfter_s = 0.25f;    // blocked this long before the fade-out begins

  // The widget's alpha now: 1 in plain view, 0 behind what `occluders` names.
  float visibility() const { return visibility_; }
  // Something on `occluders` has stood between the camera and the point for hideAfter_s.
  bool blocked() const { return blocked_; }

  // Where the widget was put last (reference units), nullopt while hidden.
  std::optional<platform::Vec2> placed() const { return placed_; }

  void lateUpdate() override;

 private:
  bool lineBlocked(const platform::Vec3& from, const platform::Vec3& to) const;
  std::optional<platform::Vec2> placed_;
  float visibility_ = 1;
  bool blocked_ = false;
  float blockedFor_s_ = 0;
};
