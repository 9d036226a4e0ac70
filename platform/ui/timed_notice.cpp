/*
 * Hides the target at the start, then on each late update restarts or checks the waiting time and
 * touches the target only when its state differs from showing_.
 */
#include "platform/ui/timed_notice.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace platform {

void TimedNotice::start() {
  if (GameObject* t = target.get()) t->setActive(false);
}

void TimedNotice::lateUpdate() {
  const double now = time().time();
  if (condition && condition()) {
    lastHeld_ = now;
    showing_ = true;
  } else if (showing_ && now - lastHeld_ >= holdSeconds) {
    showing_ = false;
  }
  if (GameObject* t = target.get(); t && t->activeSelf() != showing_) t->setActive(showing_);
}

}  // namespace platform
