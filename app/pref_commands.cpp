/*
 * Builds the --prefs listing by merging the stored entries, the first-run defaults and the key
 * table. Keys go out in three passes: the table, the per-bus families, then the stored keys left
 * over. One set records what has been listed, so a key met in more than one pass gets a single
 * line.
 */
#include "app/pref_commands.h"

#include <map>
#include <set>

#include "game/state/first_run_defaults.h"
#include "game/state/pref_keys.h"
#include "platform/prefs/preferences.h"

namespace app {

namespace {

using platform::PrefEntry;
using platform::PrefType;
using platform::PrefValue;

// What a read of the absent key gives: the key's default in the table.
PrefValue absentValue(const PrefKey& key) {
  // String leaves the switch and shares the final return.
  switch (key.type) {
    case PrefType::Int:
      return static_cast<int>(key.defaultNumber);
    case PrefType::Float:
      return static_cast<float>(key.defaultNumber);
    case PrefType::String:
      break;
  }
  return std::string(key.defaultText);
}

// What the first-run defaults would write for each key they touch.
std::map<std::string, PrefValue, std::less<>> firstRunValues() {
  // emplace keeps the first value if two steps write the same key.
  std::map<std::string, PrefValue, std::less<>> values;
  for (const DefaultStep& step : firstRunDefaultSteps()) {
    for (const DefaultWrite& w : step.writes) values.emplace(std::string(w.key), w.value);
  }
  return values;
}

void addLine(std::string& out, const PrefEntry& entry, std::string_view state) {
  out += entry.key;
  out += '\t';
  out += platform::prefTypeName(entry.type);
  out += '\t';
  out += entry.valueText();
  out += '\t';
  out += state;
  out += '\n';
}

}  // namespace

std::string listPreferences(const platform::Preferences& prefs, int busCount) {
  const auto defaults = firstRunValues();
  std::map<std::string, PrefEntry, std::less<>> stored;
  for (PrefEntry& e : prefs.entries()) stored.emplace(e.key, std::move(e));

  std::string out;
  std::set<std::string, std::less<>> listed;
  // A stored value comes first, then the first-run default, then the table's own; the order of
  // calls sets the order of lines.
  auto list = [&](const std::string& key, const PrefKey& entry) {
    if (!listed.insert(key).second) return;
    if (auto it = stored.find(key); it != stored.end()) {
      addLine(out, it->second, "stored");
      return;
    }
    auto d = defaults.find(key);
    PrefValue value = d != defaults.end() ? d->second : absentValue(entry);
    addLine(out, PrefEntry{key, platform::prefTypeOf(value), value}, "default");
  };

  for (const PrefKey& k : prefKeys()) list(std::string(k.name), k);
  for (const PrefKey& family : prefKeyFamilies()) {
    // A busCount of 3 lists buses 0 to 2; their stored keys come up again in the scan below, where
    // list() skips them.
    for (int bus = 0; bus < busCount; ++bus) list(busKey(family.name, bus), family);
    // A bus beyond the catalogue (a save from a larger garage) still shows what it holds.
    for (const auto& [key, entry] : stored) {
      if (key.starts_with(family.name) && prefKeyType(key) == family.type) list(key, family);
    }
  }
  // The map is sorted, so these keys come out in key order.
  for (const auto& [key, entry] : stored) {
    if (!listed.contains(key)) addLine(out, entry, "stored, not a game key");
  }
  return out;
}

}  // namespace app
