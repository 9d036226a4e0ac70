/*
 * Keeps which key and pad button drive each action, and refuses changes that would give one input
 * two meanings. A constant table supplies the defaults, labels and fixed inputs, while a
 * KeyBindings object holds the current choice in two arrays indexed by action. Rebinding looks up
 * the present owner first and returns a sentence for the player on refusal, or an empty string on
 * success. Loading starts from the defaults and replays the saved entries through those same
 * checks, so a save cannot bring in a clash that the rebind methods would refuse.
 */
#include "game/play/key_bindings.h"

#include <algorithm>
#include <cctype>

#include "game/state/pref_keys.h"
#include "platform/prefs/preferences.h"

namespace {

using A = BoundAction;
using D = DesktopAction;

// Keys SDL names by letters compare without case ("w" is "W"), as Input matches them.
bool sameKey(std::string_view a, std::string_view b) {
  // The four-iterator form makes names of different length unequal. The casts matter because
  // toupper is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// Keys no action may take; rebindKey() checks them before it looks for an owner.
constexpr std::string_view kReservedKeys[] = {"F11"};

std::string describeKey(std::string_view key) {
  return "\"" + std::string(key) + "\"";
}

}  // namespace

const std::array<BoundActionInfo, kBoundActions>& boundActions() {
  // Rows must stay in the order of the BoundAction values, because boundAction() uses the value as
  // an index. Each row gives the action, save id, label, default key, fixed key, default pad
  // button, pad axis and desktop action. The ids are written into saves, so renaming one makes its
  // stored binding unreadable.
  static const std::array<BoundActionInfo, kBoundActions> table{{
      {A::Accelerate, "Accelerate", "accelerate", "Up", "", "", "right trigger", {}},
      {A::Brake, "Brake", "brake", "Down", "Space", "", "left trigger", D::Brake},
      {A::SteerLeft, "SteerLeft", "steer left", "Left", "", "", "left stick", {}},
      {A::SteerRight, "SteerRight", "steer right", "Right", "", "", "left stick", {}},
      {A::Horn, "Horn", "horn (hold)", "H", "", "b", "", D::Horn},
      {A::LeftIndicator, "LeftIndicator", "left indicator", "Q", "", "leftshoulder", "",
       D::LeftIndicator},
      {A::RightIndicator, "RightIndicator", "right indicator", "E", "", "rightshoulder", "",
       D::RightIndicator},
      {A::Hazards, "Hazards", "hazard lights", "W", "", "y", "", D::Hazards},
      {A::HeadLights, "HeadLights", "head lights", "L", "", "dpup", "", D::HeadLights},
      {A::Doors, "Doors", "doors open / close", "O", "", "a", "", D::Doors},
      {A::Direction, "Direction", "forward / reverse", "R", "", "x", "", D::Direction},
      {A::Camera, "Camera", "camera view", "C", "", "back", "", D::Camera},
      {A::PauseResume, "PauseResume", "pause / resume", "P", "Escape", "start", "", D::PauseResume},
      {A::EngineStart, "EngineStart", "start engine (hold 2.5 s)", "S", "Return", "dpleft", "",
       D::EngineStart},
      {A::Neutral, "Neutral", "neutral gear", "N", "", "dpdown", "", D::Neutral},
      {A::MainView, "MainView", "chase / cab view", "V", "", "dpright", "", D::MainView},
  }};
  return table;
}

const BoundActionInfo& boundAction(BoundAction action) {
  return boundActions()[static_cast<int>(action)];
}

KeyBindings::KeyBindings() {
  resetToDefaults();
}

KeyBindings& KeyBindings::current() {
  // Built with the defaults on first use and shared from then on; stored bindings arrive only
  // through load().
  static KeyBindings bindings;
  return bindings;
}

void KeyBindings::resetToDefaults() {
  for (const BoundActionInfo& info : boundActions()) {
    // Fixed keys are not copied: they are looked up in the table, so no rebind can remove them.
    keys_[index(info.action)] = std::string(info.key);
    pads_[index(info.action)] = std::string(info.pad);
  }
}

std::optional<BoundAction> KeyBindings::keyOwner(std::string_view key) const {
  for (const BoundActionInfo& info : boundActions()) {
    if (sameKey(keys_[index(info.action)], key)) return info.action;
    // A fixed key counts as owned too: "Space" belongs to Brake whatever its main key is.
    if (!info.fixedKey.empty() && sameKey(info.fixedKey, key)) return info.action;
  }
  return std::nullopt;
}

std::optional<BoundAction> KeyBindings::padOwner(std::string_view button) const {
  for (const BoundActionInfo& info : boundActions()) {
    // Actions on a stick or trigger have an empty button, and the first test keeps an empty name
    // from matching them. Unlike keys, button names are compared with case.
    if (!pads_[index(info.action)].empty() && pads_[index(info.action)] == button) {
      return info.action;
    }
  }
  return std::nullopt;
}

std::string KeyBindings::rebindKey(BoundAction a, std::string_view key) {
  if (key.empty()) return "That key has no name the game can keep.";
  for (std::string_view reserved : kReservedKeys) {
    if (sameKey(reserved, key))
      return describeKey(key) + " switches full screen; choose another key.";
  }
  // An action may be given a key it already owns; only another owner is refused.
  if (auto owner = keyOwner(key); owner && *owner != a) {
    const BoundActionInfo& other = boundAction(*owner);
    // Tells a permanent clash from one the player can clear: "Escape" always means pause / resume,
    // whereas "Q" can be taken once the left indicator has moved off it.
    if (sameKey(other.fixedKey, key)) {
      return describeKey(key) + " always means " + std::string(other.label) + ".";
    }
    return describeKey(key) + " is already " + std::string(other.label) + ": give " +
           std::string(other.label) + " another key first.";
  }
  keys_[index(a)] = std::string(key);
  return {};
}

std::string KeyBindings::rebindPad(BoundAction a, std::string_view button) {
  const BoundActionInfo& info = boundAction(a);
  // An empty default button marks an action driven by a stick or trigger, so steering answers "The
  // pad's left stick does this."
  if (info.pad.empty()) return "The pad's " + std::string(info.padAxis) + " does this.";
  if (button.empty()) return "That button has no name the game can keep.";
  if (auto owner = padOwner(button); owner && *owner != a) {
    const std::string other(boundAction(*owner).label);
    return "Pad " + describeKey(button) + " is already " + other + ": give " + other +
           " another button first.";
  }
  pads_[index(a)] = std::string(button);
  return {};
}

namespace {

std::string join(const std::array<std::string, kBoundActions>& values) {
  std::string out;
  for (const BoundActionInfo& info : boundActions()) {
    const std::string& v = values[static_cast<int>(info.action)];
    // Actions without a button are left out, so the default pad text begins
    // "Horn=b;LeftIndicator=leftshoulder".
    if (v.empty()) continue;
    if (!out.empty()) out += ';';
    out += std::string(info.id) + "=" + v;
  }
  return out;
}

template <typename Apply>
void parse(const std::string& text, Apply&& apply) {
  std::size_t pos = 0;
  // The last entry sets pos to size + 1, which ends the loop. Empty text gives one empty entry,
  // skipped for having no '='.
  while (pos <= text.size()) {
    std::size_t end = text.find(';', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view entry(text.data() + pos, end - pos);
    // Splits at the first '=', so "Horn==" still yields the key "=".
    std::size_t eq = entry.find('=');
    if (eq != std::string_view::npos) {
      std::string_view id = entry.substr(0, eq), value = entry.substr(eq + 1);
      for (const BoundActionInfo& info : boundActions()) {
        // An unknown id matches no row and is ignored, and an empty value is dropped. The view
        // points into text, so apply must copy what it keeps, as the rebind methods do.
        if (info.id == id && !value.empty()) apply(info.action, value);
      }
    }
    pos = end + 1;
  }
}

}  // namespace

void KeyBindings::load(const platform::Preferences& prefs) {
  resetToDefaults();
  // Each stored entry goes through the same rule as a rebind, in the stored order; an entry
  // that would clash keeps its default. Entries are applied twice so that a chain of moves
  // (hazards W -> G, then accelerate Up -> W) lands whatever order the save lists them in.
  const std::string keys = getPref(prefs, pref::kKeyMap);
  const std::string pads = getPref(prefs, pref::kPadMap);
  // With "Accelerate=W;Hazards=G" the first pass refuses W, still held by Hazards, then moves
  // Hazards to G; the second pass gives W to Accelerate.
  for (int pass = 0; pass < 2; ++pass) {
    // The refusal message is dropped: a refused entry leaves the binding as it was.
    parse(keys, [&](BoundAction a, std::string_view v) { rebindKey(a, v); });
    parse(pads, [&](BoundAction a, std::string_view v) { rebindPad(a, v); });
  }
}

void KeyBindings::save(platform::Preferences& prefs) const {
  // Writes the whole set, defaults included, in table order and not in the order the player made
  // the changes.
  setPref(prefs, pref::kKeyMap, join(keys_));
  setPref(prefs, pref::kPadMap, join(pads_));
}
