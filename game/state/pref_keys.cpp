#include "game/state/pref_keys.h"

#include <charconv>
#include <cmath>

namespace {

using platform::PrefType;
constexpr PrefType I = PrefType::Int;
constexpr PrefType F = PrefType::Float;
constexpr PrefType S = PrefType::String;

constexpr PrefKey kKeys[] = {
    // Progress and economy.
    {"Coins", I},
    {"LevelsUnlocked_s", I},
    {"LevelsUnlocked_night", I},
    {"LevelsUnlocked_snow", I},
    {"PD_CurrentLevel", I},
    {"PD_CurrentLevel_S", I},
    {"RouteData", I},
    {"routeUnlocked", I},
    {"NightWeather", I},
    {"SnowWeather", I},
    {"HighWayMode", I},
    {"FreeMode", I},
    {"CompleteChallenges", I},
    {"CurrentChallenge", I},
    {"Parking_LevelsUnlocked_s", I},
    {"Parking_CurrentLevel", I},
    {"CheckPoint_LevelsUnlocked_s", I},
    {"levelUnlocked", I},
    {"lvl", I},
    {"Count", I},
    {"chunkInfo", I},
    {"chunkInfo2", I},
    {"TotalLevels", I},
    // Garage (the per-bus families are below).
    {"SelectedVehicle", I},
    // Settings and sound.
    {"Sett", I},
    {"Steer", F},
    {"Traffic", I},
    {"Minimap", I},
    {"SoundEnabled", I},
    {"MusicVol", F},
    {"AmbientVol", F},
    {"EngineVol", F},
    {"ButtonVol", F},
    {"BusFxVol", F},
    {"GameMusic", I},
    {"GameFX", I},
    {"SetSound", F},
    {"SetMusic", F},
    {"Cam", I},
    {"rotationYAxis", F},
    {"rotationXAxis", F},
    {"distance", F},
    // First run, tutorials, navigation and profile.
    {"FirstTimePlay", I},
    {"FirstTime", I},
    {"ParkingTut", I},
    {"GameStarted", I},
    {"level1", I},
    {"level2", I},
    {"level3", I},
    {"level4", I},
    {"CameFromScene", I},
    {"ModeSelectBtnIndex", I},
    {"Weather", I},
    {"PlayerName", S},
    {"CurrentLevel", I},
    {"AdTry", I},
};

constexpr PrefKey kFamilies[] = {
    {"Vehicle", S}, {"Speed", I}, {"TorqueLevel", I}, {"Brake", I}, {"Handling", I},
};

bool isBusIndex(std::string_view digits) {
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;
  // from_chars alone would take a sign.
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return ec == std::errc() && end == digits.data() + digits.size();
}

template <class T>
bool parseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::span<const PrefKey> prefKeys() {
  return kKeys;
}
std::span<const PrefKey> prefKeyFamilies() {
  return kFamilies;
}

std::string busKey(std::string_view family, int busIndex) {
  return std::string(family) + std::to_string(busIndex);
}

std::optional<platform::PrefType> prefKeyType(std::string_view key) {
  for (const PrefKey& k : kKeys) {
    if (k.name == key) return k.type;
  }
  for (const PrefKey& f : kFamilies) {
    if (key.starts_with(f.name) && isBusIndex(key.substr(f.name.size()))) return f.type;
  }
  return std::nullopt;
}

std::optional<std::string> applyPrefAssignment(platform::Preferences& prefs,
                                               std::string_view assignment) {
  std::size_t eq = assignment.find('=');
  if (eq == std::string_view::npos) {
    return "expected KEY=VALUE, got '" + std::string(assignment) + "'";
  }
  std::string_view key = assignment.substr(0, eq);
  std::string_view value = assignment.substr(eq + 1);
  std::optional<PrefType> type = prefKeyType(key);
  if (!type) return "unknown preference key '" + std::string(key) + "'";

  auto refuse = [&] {
    return "preference '" + std::string(key) + "' takes " +
           std::string(platform::prefTypeName(*type)) + " values; '" + std::string(value) +
           "' is not one";
  };
  switch (*type) {
    case PrefType::Int: {
      int v = 0;
      if (!parseWhole(value, v)) return refuse();
      prefs.setInt(key, v);
      break;
    }
    case PrefType::Float: {
      float v = 0.0f;
      if (!parseWhole(value, v) || !std::isfinite(v)) return refuse();
      prefs.setFloat(key, v);
      break;
    }
    case PrefType::String:
      prefs.setString(key, value);
      break;
  }
  return std::nullopt;
}
