#pragma once
// The game's preference keys and their value types: the persisted format of the game. Every
// key the game reads or writes is in the table, with the five per-bus families built as a fixed
// prefix followed by the bus index in decimal, no separator ("Vehicle0", "Speed12").

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/prefs/preferences.h"

struct PrefKey {
  std::string_view name;
  platform::PrefType type;
};

// Every fixed key, in the order of the game's key tables.
std::span<const PrefKey> prefKeys();
// The per-bus families: "Vehicle" (string "Locked"/"Unlocked"), "Speed", "TorqueLevel",
// "Brake", "Handling" (int upgrade levels).
std::span<const PrefKey> prefKeyFamilies();

// The bus-family key for bus n, e.g. busKey("Speed", 3) == "Speed3".
std::string busKey(std::string_view family, int busIndex);

// The type of a key the game knows; nullopt for any other key. A family key needs a bus index
// written the way busKey writes it: decimal digits, no sign, no leading zero ("Vehicle0",
// "Vehicle12"; not "Vehicle", "Vehicle-1", "Vehicle01").
std::optional<platform::PrefType> prefKeyType(std::string_view key);

// Applies "KEY=VALUE" (the app's --set-pref) to the store. The key must be one the game knows,
// the value must parse as the key's type in full (an int in range, a finite float; a string is
// taken as it is, '=' included). Returns an error message naming the key and the fault, or
// nullopt when the value was stored.
std::optional<std::string> applyPrefAssignment(platform::Preferences& prefs,
                                               std::string_view assignment);
