#pragma once
// Frame clock. Game time = real time x time scale. Inside a fixed step, deltaTime() answers the
// fixed step and time() the fixed-step clock, so physics-rate code reads one consistent clock.

#include <cstdint>

namespace platform {

class Time {
 public:
  // Seconds of game time since the engine started (start of this frame, or of this fixed step).
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  // Game seconds of this frame (or the fixed step inside fixed updates).
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float seconds);
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale);  // negative values are taken as 0
  // The longest frame the game clock will take; a stall longer than this is cut short so the
  // physics does not try to catch up seconds at once.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
  std::int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Engine side.
  void beginFrame(double unscaledSeconds);
  void endFrame() { ++frameCount_; }
  void beginFixedStep() { inFixedStep_ = true; }
  void endFixedStep();
  double fixedAccumulator() const { return accumulator_; }
  void consumeFixedStep() { accumulator_ -= fixedDeltaTime_; }
  bool fixedStepDue() const { return accumulator_ >= fixedDeltaTime_ - 1e-9; }
  void dropFixedBacklog() { accumulator_ = 0; }

 private:
  double time_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  double accumulator_ = 0;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace platform
