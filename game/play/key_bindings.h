#pragma once
// The player's keys and pad buttons for everything the bus does, changed on the Controls
// screen and kept in the save ("KeyMap" and "PadMap": "Accelerate=W;Horn=H;..."). Each action
// has one key the player can change; a few actions keep a second, fixed key as well (Escape
// pauses, Space brakes and Return starts the engine whatever else is bound), and those keys
// and F11 (full screen) cannot be given to anything else. A key or button already bound to
// another action is refused with a message naming that action: the player frees it first.
//
// The pedals and steering on the pad are its triggers and stick (pad_controls.h); their rows
// show that and take no button.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/play/desktop_keys.h"

namespace platform {
class Preferences;
}

enum class BoundAction {
  Accelerate,
  Brake,
  SteerLeft,
  SteerRight,
  Horn,
  LeftIndicator,
  RightIndicator,
  Hazards,
  HeadLights,
  Doors,
  Direction,
  Camera,
  PauseResume,
  EngineStart,
  Neutral,
  MainView,
  Count
};

inline constexpr int kBoundActions = static_cast<int>(BoundAction::Count);

struct BoundActionInfo {
  BoundAction action;
  std::string_view id;                   // in the save
  std::string_view label;                // on the Controls screen
  std::string_view key;                  // default key (SDL key name)
  std::string_view fixedKey;             // a second key that always works; empty for none
  std::string_view pad;                  // default pad button; empty: a stick or trigger does it
  std::string_view padAxis;              // what the pad uses instead of a button
  std::optional<DesktopAction> desktop;  // what a press does; the bus reads the pedals itself
};

const std::array<BoundActionInfo, kBoundActions>& boundActions();
const BoundActionInfo& boundAction(BoundAction action);

class KeyBindings {
 public:
  KeyBindings();  // the defaults

  // The bindings the game reads; load() or a rebind changes them.
  static KeyBindings& current();

  const std::string& key(BoundAction a) const { return keys_[index(a)]; }
  const std::string& pad(BoundAction a) const { return pads_[index(a)]; }

  // Empty on success, else why not (shown to the player). A key already bound to this action
  // succeeds and changes nothing.
  std::string rebindKey(BoundAction a, std::string_view key);
  std::string rebindPad(BoundAction a, std::string_view button);
  void resetToDefaults();

  // Reads "KeyMap"/"PadMap"; unknown actions, empty names and entries that would clash with
  // one already read are skipped (the default stays), so a damaged save still plays.
  void load(const platform::Preferences& prefs);
  void save(platform::Preferences& prefs) const;

  // The action a key or pad button is bound to (fixed keys included).
  std::optional<BoundAction> keyOwner(std::string_view key) const;
  std::optional<BoundAction> padOwner(std::string_view button) const;

 private:
  static int index(BoundAction a) { return static_cast<int>(a); }
  std::array<std::string, kBoundActions> keys_, pads_;
};
