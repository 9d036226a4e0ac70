#pragma once
// The keyboard on desktop, for everything on the driving display. The bus reads the arrow keys
// itself (Up accelerate, Down brake, Left/Right paddle steering); the rest is this table, which
// the README and the pause screen list. Key names are SDL's, as platform::Input takes them.
//
// DesktopKeys (a component next to GamePlay) turns the table into GamePlay calls each frame.
// Held keys (horn, brake, engine start) act on press and on release; the others on press.

#include <array>
#include <string_view>

#include "platform/core/component.h"

enum class DesktopAction {
  Horn,  // held
  LeftIndicator,
  RightIndicator,
  Hazards,
  HeadLights,
  Doors,
  Direction,  // forward / reverse
  Camera,     // follow / orbit view
  PauseResume,
  Brake,        // held
  EngineStart,  // held 2.5 s
  Neutral,
  MainView,  // chase / cab
};

struct DesktopKey {
  std::string_view key;  // SDL key name
  DesktopAction action;
  std::string_view label;  // what the key does, for help screens
};

inline constexpr std::array<DesktopKey, 15> kDesktopKeys{{
    {"H", DesktopAction::Horn, "horn (hold)"},
    {"Q", DesktopAction::LeftIndicator, "left indicator"},
    {"E", DesktopAction::RightIndicator, "right indicator"},
    {"W", DesktopAction::Hazards, "hazard lights"},
    {"L", DesktopAction::HeadLights, "head lights"},
    {"O", DesktopAction::Doors, "doors open / close"},
    {"R", DesktopAction::Direction, "forward / reverse"},
    {"C", DesktopAction::Camera, "camera view"},
    {"Escape", DesktopAction::PauseResume, "pause / resume"},
    {"P", DesktopAction::PauseResume, "pause / resume"},
    {"Space", DesktopAction::Brake, "brake (hold)"},
    {"Return", DesktopAction::EngineStart, "start engine (hold 2.5 s)"},
    {"S", DesktopAction::EngineStart, "start engine (hold 2.5 s)"},
    {"N", DesktopAction::Neutral, "neutral gear"},
    {"V", DesktopAction::MainView, "chase / cab view"},
}};

// The arrow keys, read by the bus itself; help screens list them with the table.
inline constexpr std::string_view kArrowKeysLabel = "Up accelerate, Down brake, Left / Right steer";

// Reads the player's bindings (key_bindings.h); this table is their defaults.
class DesktopKeys : public platform::Component {
 public:
  void start() override;
  void update() override;
};
