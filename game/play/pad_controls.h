#pragma once
// The gamepad on desktop, beside the keyboard table: the right trigger (or the left stick
// pushed up) is the throttle, the left trigger (or the stick pulled back) the brake, the left
// stick's x steers. The pad's buttons are bound with the keys (key_bindings.h).

#include <string_view>

namespace platform {
class Input;
}

inline constexpr std::string_view kPadSticksLabel =
    "right trigger accelerate, left trigger brake, left stick steer";

namespace pad_controls {

// Stick travel ignored around the centre: worn sticks rest a little off it.
inline constexpr float kDeadZone = 0.15f;
// A pedal this far down counts as pressed.
inline constexpr float kPedalPressed = 0.1f;

// Steering -1 (full left) .. 1, the dead zone taken out so the wheel moves smoothly from it.
float steer(const platform::Input& input);
// Pedals 0..1: the larger of the trigger and the stick's push that way.
float throttle(const platform::Input& input);
float brake(const platform::Input& input);

}  // namespace pad_controls
