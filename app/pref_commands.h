#pragma once
// The maintainers' preference commands: --prefs and --set-pref.

#include <string>

namespace platform {
class Preferences;
}

namespace app {

// One line per stored value: key, type, value, separated by tabs.
std::string listPreferences(const platform::Preferences& prefs);

}  // namespace app
