#pragma once
// The game's preference keys, their value types and their ranges: the persisted format of the
// game. Every key the game reads or writes is in the table, with the five per-bus families built
// as a fixed prefix followed by the bus index in decimal, no separator ("Vehicle0", "Speed12").
//
// A stored value outside its key's range never reaches a reader: installPrefRanges() gives the
// store a read rule that answers the nearest bound for counters and amounts, and the reader's
// own default for choices, flags-by-number and names of things (a bus index 99 is no bus at all,
// so the first bus is better than the last one). A float that is NaN or infinite always reads as
// the reader's default. A string longer than its cap reads cut to the cap; a string that must be
// one of a few words ("Locked"/"Unlocked") and is not reads as the reader's default.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/prefs/preferences.h"

// Limits the rest of the game shares with the table.
inline constexpr int kMaxCoins = 999'999'999;
inline constexpr int kCareerRoutes = 15;
inline constexpr int kMaxUpgradeLevel = 5;
inline constexpr int kMaxGarageBuses = 16;
inline constexpr int kMaxPlayerNameChars = 32;

// What a read makes of a stored value outside the key's range.
enum class OutOfRange {
  NearestBound,    // counters, amounts, volumes: the closest value the key allows
  ReadersDefault,  // choices and indexes: what the reader would get for an absent key
};

struct PrefKey {
  std::string_view name;
  platform::PrefType type;
  // Ints and floats: the closed range of the value. Strings: max is the length cap in
  // characters (UTF-8 sequences).
  double min = 0;
  double max = 0;
  OutOfRange outOfRange = OutOfRange::NearestBound;
  // A string that must be one of these words; empty for free text.
  std::span<const std::string_view> choices = {};
};

// Every fixed key, in the order of the game's key tables.
std::span<const PrefKey> prefKeys();
// The per-bus families: "Vehicle" (string "Locked"/"Unlocked"), "Speed", "TorqueLevel",
// "Brake", "Handling" (int upgrade levels).
std::span<const PrefKey> prefKeyFamilies();

// The bus-family key for bus n, e.g. busKey("Speed", 3) == "Speed3".
std::string busKey(std::string_view family, int busIndex);

// The table entry of a key the game knows (a family key gives its family's entry); nullptr for
// any other key. A family key needs a bus index written the way busKey writes it: decimal
// digits, no sign, no leading zero ("Vehicle0", "Vehicle12"; not "Vehicle", "Vehicle-1",
// "Vehicle01").
const PrefKey* findPrefKey(std::string_view key);

// The type of a key the game knows; nullopt for any other key.
std::optional<platform::PrefType> prefKeyType(std::string_view key);

// The key's range as a player-readable phrase: "from 0 to 5", "at most 32 characters",
// "'Locked' or 'Unlocked'".
std::string describeRange(const PrefKey& key);

// Whether a value lies inside the key's range (the type is checked too).
bool inRange(const PrefKey& key, const platform::PrefValue& value);

// The int nearest to value inside the key's range (for an int key; others return value as it is).
int clampToRange(const PrefKey& key, long long value);

// The read rule of the table (see the header comment); for keys outside the table it keeps the
// value as it is.
std::optional<platform::PrefCorrection> checkStoredPref(std::string_view key,
                                                        const platform::PrefValue& stored);

// Gives the store the table's read rule. The app calls it on the store it opens at start-up.
void installPrefRanges(platform::Preferences& prefs);

// Applies "KEY=VALUE" (the app's --set-pref) to the store. The key must be one the game knows,
// the value must parse as the key's type in full (an int, a finite float; a string is taken as
// it is, '=' included) and lie inside the key's range. Returns an error message naming the key
// and the fault (with the range when the value is outside it), or nullopt when it was stored.
std::optional<std::string> applyPrefAssignment(platform::Preferences& prefs,
                                               std::string_view assignment);
