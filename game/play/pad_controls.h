#pragma once
// The gamepad on desktop, beside the keyboard table: the right trigger (or the left stick
// pushed up) is the throttle, the left trigger (or the stick pulled back) the brake, the left
// stick's x steers, and the buttons below do what the driving display's buttons do. Button
// names are SDL's game-controller names, as platform::Input takes them.

#include <array>
#include <string_view>

#include "game/play/desktop_keys.h"

namespace platform {
class Input;
}

struct PadButton {
  std::string_view button;  // SDL game-controller button name
  DesktopAction action;
  std::string_view label;
};

inline constexpr std::array<PadButton, 12> kPadButtons{{
    {"b", DesktopAction::Horn, "horn (hold)"},
    {"leftshoulder", DesktopAction::LeftIndicator, "left indicator"},
    {"rightshoulder", DesktopAction::RightIndicator, "right indicator"},
    {"y", DesktopAction::Hazards, "hazard lights"},
    {"dpup", DesktopAction::HeadLights, "head lights"},
    {"a", DesktopAction::Doors, "doors open / close"},
    {"x", DesktopAction::Direction, "forward / reverse"},
    {"back", DesktopAction::Camera, "camera view"},
    {"start", DesktopAction::PauseResume, "pause / resume"},
    {"dpleft", DesktopAction::EngineStart, "start engine (hold 2.5 s)"},
    {"dpdown", DesktopAction::Neutral, "neutral gear"},
    {"dpright", DesktopAction::MainView, "chase / cab view"},
}};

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
