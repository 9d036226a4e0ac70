#pragma once
// TimedNotice: shows a short message object while a condition holds and for a while after it
// last held, so a tap that set it off still leaves the message up long enough to be read.
//
// Put it on an object that stays active (the canvas, say) and point target at the message; the
// message object itself is shown and hidden. The condition is read every late update, in game
// time, so the message stands still with the game while paused. An unset condition reads false.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {

class TimedNotice : public Component {
 public:
  std::function<bool()> condition;
  ObjectHandle target;
  float holdSeconds = 2;  // after the condition last held

  bool showing() const { return showing_; }

  void start() override;
  void lateUpdate() override;

 private:
  bool showing_ = false;
  double lastHeld_ = 0;
};

}  // namespace platform
