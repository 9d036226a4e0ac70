/*
 * Advances the real and game clocks once per frame and fills the accumulator that fixed steps draw
 * on.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace platform {

void Time::setFixedDeltaTime(float seconds) {
  fixedDeltaTime_ = std::max(0.0001f, seconds);
}

void Time::setTimeScale(float scale) {
  timeScale_ = std::max(0.0f, scale);
}

void Time::beginFrame(double unscaledSeconds) {
  unscaledSeconds = std::max(0.0, unscaledSeconds);
  unscaledDeltaTime_ = static_cast<float>(unscaledSeconds);
  unscaledTime_ += unscaledSeconds;
  // The cap comes before the scale: a 2 s stall at scale 0.5 with the default cap adds about 0.167
  // s.
  double scaled = std::min(unscaledSeconds, static_cast<double>(maximumDeltaTime_)) * timeScale_;
  deltaTime_ = static_cast<float>(scaled);
  time_ += scaled;
  accumulator_ += scaled;
}

void Time::endFixedStep() {
  inFixedStep_ = false;
  fixedTime_ += fixedDeltaTime_;
}

}  // namespace platform
