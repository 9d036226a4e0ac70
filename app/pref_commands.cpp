#include "app/pref_commands.h"

#include "platform/prefs/preferences.h"

namespace app {

std::string listPreferences(const platform::Preferences& prefs) {
  std::string out;
  for (const auto& e : prefs.entries()) {
    out += e.key;
    out += '\t';
    out += platform::prefTypeName(e.type);
    out += '\t';
    out += e.valueText();
    out += '\n';
  }
  return out;
}

}  // namespace app
