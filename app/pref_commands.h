#pragma once
// The maintainers' preference commands: --prefs and --set-pref.

#include <string>

namespace platform {
class Preferences;
}

namespace app {

// One line per key of the game's key table, in the table's order, then the per-bus keys for
// buses 0 to busCount - 1 (and any other bus that has a stored value), then any stored key the
// game does not know. Each line is four tab-separated columns:
//   key, type, value, and "stored" or "default"
// A key that is not stored shows the value the first-run defaults give it, or else what a read
// of an absent key returns (0, 0 or the empty string). A stored key outside the table shows
// "stored, not a game key" in the last column.
std::string listPreferences(const platform::Preferences& prefs, int busCount);

}  // namespace app
