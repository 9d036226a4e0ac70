#include "game/state/pref_schema.h"

#include <array>

#include "game/state/pref_keys.h"

namespace {

using platform::PrefMerge;
using platform::PrefMergeKind;

// Progress that only ever rises in play: a second game that saved a higher value must not be
// pulled back by this one's older copy.
constexpr std::array<std::string_view, 11> kRisingKeys = {
    "LevelsUnlocked_s",   "routeUnlocked",
    "CompleteChallenges", "Parking_LevelsUnlocked_s",
    "levelUnlocked",      "NightWeather",
    "SnowWeather",        "HighWayMode",
    "FreeMode",           "CheckPoint_LevelsUnlocked_s",
    "EndlessBestDistance"};

constexpr std::array<std::string_view, 4> kUpgradeFamilies = {"Speed", "TorqueLevel", "Brake",
                                                              "Handling"};

}  // namespace

PrefMerge prefMergeRule(std::string_view key) {
  if (key == "Coins") return {PrefMergeKind::Sum, 0, kMaxCoins};
  for (std::string_view rising : kRisingKeys) {
    if (key == rising) return {PrefMergeKind::Max};
  }
  if (prefKeyType(key) == platform::PrefType::Int) {
    for (std::string_view family : kUpgradeFamilies) {
      if (key.starts_with(family)) return {PrefMergeKind::Max};
    }
  }
  return {};
}

platform::PrefSchema gamePrefSchema() {
  platform::PrefSchema schema;
  schema.typeOf = [](std::string_view key) { return prefKeyType(key); };
  schema.mergeOf = prefMergeRule;
  return schema;
}
