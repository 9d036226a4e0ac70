// The player's key and pad bindings: the conflict rule, reset and what a damaged save makes of
// them.
#include <gtest/gtest.h>

#include "game/play/key_bindings.h"
#include "platform/prefs/preferences.h"

namespace {

// Samples a few defaults, then walks the whole action table through the reverse lookup. If two
// actions shared a key, the lookup could return only one of them and the other would fail.
TEST(KeyBindings, DefaultsMatchTheDrivingKeys) {
  KeyBindings b;
  EXPECT_EQ(b.key(BoundAction::Accelerate), "Up");
  EXPECT_EQ(b.key(BoundAction::Hazards), "W");
  EXPECT_EQ(b.pad(BoundAction::Doors), "a");
  EXPECT_EQ(b.pad(BoundAction::Accelerate), "") << "the trigger does it";
  // No key or button is bound twice.
  for (const BoundActionInfo& info : boundActions()) {
    EXPECT_EQ(b.keyOwner(b.key(info.action)), info.action) << info.id;
    // An action may have no pad button, as Accelerate does. An empty name is not a button, so it
    // has no owner to look up.
    if (!info.pad.empty()) {
      EXPECT_EQ(b.padOwner(info.pad), info.action) << info.id;
    }
  }
}

TEST(KeyBindings, ConflictingRebindsAreRefusedWithAReason) {
  struct Case {
    BoundAction action;
    const char* key;
    const char* says;  // empty: accepted
  } cases[] = {
      {BoundAction::Accelerate, "W", "already hazard lights"},
      {BoundAction::Accelerate, "w", "already hazard lights"},  // letters match without case
      {BoundAction::Horn, "Escape", "always means pause / resume"},
      {BoundAction::Horn, "Space", "always means brake"},
      {BoundAction::Horn, "F11", "full screen"},
      {BoundAction::Horn, "", "no name"},
      {BoundAction::Horn, "H", ""},  // its own key: nothing changes
      {BoundAction::Horn, "G", ""},
  };
  // All cases run on this one object, so their order counts. The last one moves the horn to G, and
  // that is what frees H for the hazards further down.
  KeyBindings b;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string before = b.key(c.action);
    const std::string why = b.rebindKey(c.action, c.key);
    // rebindKey returns the reason for a refusal, and an empty string when the key was accepted.
    if (*c.says) {
      EXPECT_NE(why.find(c.says), std::string::npos) << why;
      EXPECT_EQ(b.key(c.action), before) << "a refused rebind keeps the old key";
    } else {
      EXPECT_EQ(why, "");
      EXPECT_EQ(b.key(c.action), c.key);
    }
  }
  // Freed first, W can then be the accelerator; the old key is free again.
  EXPECT_EQ(b.rebindKey(BoundAction::Hazards, "H"), "");
  EXPECT_EQ(b.rebindKey(BoundAction::Accelerate, "W"), "");
  EXPECT_EQ(b.keyOwner("Up"), std::nullopt);
  EXPECT_EQ(b.keyOwner("w"), BoundAction::Accelerate);

  EXPECT_NE(b.rebindPad(BoundAction::Horn, "a").find("already doors"), std::string::npos);
  // "a" belongs to the doors here too, but the accelerator must be told about the right trigger
  // instead, so that reason takes precedence over the conflict.
  EXPECT_NE(b.rebindPad(BoundAction::Accelerate, "a").find("right trigger"), std::string::npos);
  EXPECT_EQ(b.rebindPad(BoundAction::Horn, "rightstick"), "");
  b.resetToDefaults();
  EXPECT_EQ(b.key(BoundAction::Accelerate), "Up");
  EXPECT_EQ(b.pad(BoundAction::Horn), "b");
}

TEST(KeyBindings, SavedMapsLoadBackAndDamagedOnesStillPlay) {
  platform::Preferences prefs;
  KeyBindings b;
  // The hazards have to leave W first, or the accelerator's claim on it in the next line would be
  // refused.
  ASSERT_EQ(b.rebindKey(BoundAction::Hazards, "G"), "");
  ASSERT_EQ(b.rebindKey(BoundAction::Accelerate, "W"), "");
  ASSERT_EQ(b.rebindPad(BoundAction::Horn, "rightstick"), "");
  b.save(prefs);
  KeyBindings loaded;
  loaded.load(prefs);
  EXPECT_EQ(loaded.key(BoundAction::Accelerate), "W");
  EXPECT_EQ(loaded.key(BoundAction::Hazards), "G");
  EXPECT_EQ(loaded.pad(BoundAction::Horn), "rightstick");

  struct Case {
    const char* map;
    const char* accelerate;
    const char* hazards;
  } cases[] = {
      {"", "Up", "W"},
      {"garbage;;==;Nope=K", "Up", "W"},
      {"Accelerate=W", "Up", "W"},  // would clash with the hazards' default: default kept
      {"Accelerate=Escape", "Up", "W"},
      {"Accelerate=;Hazards=", "Up", "W"},
      {"Accelerate=W;Hazards=G", "W", "G"},
      {"Accelerate=K;Hazards=K", "K", "W"},  // the second claim on K loses
  };
  // The same object loads each map in turn, so a load must start from the defaults. The row before
  // the last leaves the hazards on G, yet the last one expects W.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    prefs.setString("KeyMap", c.map);
    loaded.load(prefs);
    // A map is judged as a whole, not entry by entry. W is accepted for the accelerator when a
    // later entry moves the hazards to G, and dropped when nothing does.
    EXPECT_EQ(loaded.key(BoundAction::Accelerate), c.accelerate);
    EXPECT_EQ(loaded.key(BoundAction::Hazards), c.hazards);
  }
}

}  // namespace
