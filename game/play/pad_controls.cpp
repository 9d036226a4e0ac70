#include "game/play/pad_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"

namespace pad_controls {

namespace {
// Rescales the travel beyond the dead zone to the full range, so the output starts at 0 instead of
// jumping: 0.15 gives 0, 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and -0.575 gives -0.5.
float outsideDeadZone(float v) {
  const float a = std::abs(v);
  if (a <= kDeadZone) return 0;
  return std::copysign(std::min(1.0f, (a - kDeadZone) / (1 - kDeadZone)), v);
}
}  // namespace

float steer(const platform::Input& input) {
  return outsideDeadZone(input.gamepadAxis(platform::GamepadAxis::LeftX));
}

float throttle(const platform::Input& input) {
  // Pushing the stick up reads negative, hence the minus sign. A stick pulled back then counts
  // below 0 and loses to the 0 in the maximum, so it never reduces the trigger's value.
  const float stick = -outsideDeadZone(input.gamepadAxis(platform::GamepadAxis::LeftY));
  return std::max({0.0f, stick, input.gamepadAxis(platform::GamepadAxis::TriggerRight)});
}

float brake(const platform::Input& input) {
  const float stick = outsideDeadZone(input.gamepadAxis(platform::GamepadAxis::LeftY));
  return std::max({0.0f, stick, input.gamepadAxis(platform::GamepadAxis::TriggerLeft)});
}

}  // namespace pad_controls
