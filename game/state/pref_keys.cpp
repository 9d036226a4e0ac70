#include "game/state/pref_keys.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

using platform::PrefCorrection;
using platform::PrefType;
using platform::PrefValue;

// A count or an amount: out of range reads as the nearest bound.
constexpr PrefKey count(std::string_view name, double min, double max) {
  return {name, PrefType::Int, min, max, OutOfRange::NearestBound, {}};
}
constexpr PrefKey flag(std::string_view name) {
  return count(name, 0, 1);
}
// A choice or an index: out of range reads as the reader's default.
constexpr PrefKey choice(std::string_view name, double min, double max) {
  return {name, PrefType::Int, min, max, OutOfRange::ReadersDefault, {}};
}
constexpr PrefKey amount(std::string_view name, double min, double max) {
  return {name, PrefType::Float, min, max, OutOfRange::NearestBound, {}};
}

constexpr std::string_view kOwnedWords[] = {"Locked", "Unlocked"};

// Parking levels of the route game and of the parking scene; challenges of the challenge mode.
constexpr int kRouteParkingLevels = 10;
constexpr int kParkingSceneLevels = 30;
constexpr int kChallenges = 15;
// Endless-road sections and the orbit camera's stored angles (degrees) and distance (metres):
// generous bounds that only keep nonsense out.
constexpr int kMaxRoadSection = 100'000;
constexpr int kMaxEndlessDistance_m = 1'000'000'000;
constexpr double kMaxOrbitAngle_deg = 36'000;
constexpr double kMaxOrbitDistance_m = 1'000;

constexpr PrefKey kKeys[] = {
    // Progress and economy.
    count("Coins", 0, kMaxCoins),
    count("LevelsUnlocked_s", 1, kCareerRoutes),
    count("LevelsUnlocked_night", 1, kCareerRoutes),
    count("LevelsUnlocked_snow", 1, kCareerRoutes),
    // 0 is the long route.
    choice("PD_CurrentLevel", 0, kCareerRoutes),
    choice("PD_CurrentLevel_S", 0, kCareerRoutes),
    count("RouteData", 1, kCareerRoutes),
    count("routeUnlocked", 1, kCareerRoutes),
    flag("NightWeather"),
    flag("SnowWeather"),
    flag("HighWayMode"),
    flag("FreeMode"),
    count("CompleteChallenges", 1, kChallenges + 1),
    choice("CurrentChallenge", 0, kChallenges),
    count("Parking_LevelsUnlocked_s", 1, kRouteParkingLevels),
    choice("Parking_CurrentLevel", 0, kRouteParkingLevels),
    count("CheckPoint_LevelsUnlocked_s", 1, kCareerRoutes),
    count("levelUnlocked", 1, kParkingSceneLevels),
    choice("lvl", 0, kParkingSceneLevels - 1),
    count("Count", 0, 8),
    count("chunkInfo", 0, kMaxRoadSection),
    count("chunkInfo2", 0, kMaxRoadSection),
    // The endless highway's best run, whole metres.
    count("EndlessBestDistance", 0, kMaxEndlessDistance_m),
    count("TotalLevels", 0, kCareerRoutes),
    // Garage (the per-bus families are below).
    choice("SelectedVehicle", 0, kMaxGarageBuses - 1),
    // Settings and sound.
    choice("Sett", 0, 2),
    amount("Steer", 0, 1),
    // The settings screens write 0 or 2 and the first run 1; 3 is the busiest (as 0 is).
    choice("Traffic", 0, 3),
    flag("Minimap"),
    // The main driving view: 0 the chase camera, 1 the cab (driver's seat).
    choice("MainView", 0, 1),
    flag("SoundEnabled"),
    amount("MusicVol", 0, 1),
    amount("AmbientVol", 0, 1),
    amount("EngineVol", 0, 1),
    amount("ButtonVol", 0, 1),
    amount("BusFxVol", 0, 1),
    flag("GameMusic"),
    flag("GameFX"),
    amount("SetSound", 0, 1),
    amount("SetMusic", 0, 1),
    choice("Cam", 1, 2),
    amount("rotationYAxis", -kMaxOrbitAngle_deg, kMaxOrbitAngle_deg),
    amount("rotationXAxis", -kMaxOrbitAngle_deg, kMaxOrbitAngle_deg),
    amount("distance", 0, kMaxOrbitDistance_m),
    // First run, tutorials, navigation and profile.
    flag("FirstTimePlay"),
    flag("FirstTime"),
    choice("ParkingTut", 0, 6),
    flag("GameStarted"),
    flag("level1"),
    flag("level2"),
    flag("level3"),
    flag("level4"),
    choice("CameFromScene", 0, 4),
    choice("ModeSelectBtnIndex", 0, 8),
    choice("Weather", 0, 2),
    {"PlayerName", PrefType::String, 0, kMaxPlayerNameChars, OutOfRange::NearestBound, {}},
    choice("CurrentLevel", 0, kCareerRoutes),
    count("AdTry", 0, 1000),
    // The Controls screen's keys and pad buttons: "Accelerate=W;Horn=H;...".
    {"KeyMap", PrefType::String, 0, 1024, OutOfRange::NearestBound, {}},
    {"PadMap", PrefType::String, 0, 1024, OutOfRange::NearestBound, {}},
    // The Graphics screen: window or fullscreen, the window's size ("1600x900"), vsync, the
    // renderer's quality level, the interface's scale in percent and the colour-blind look.
    flag("Fullscreen"),
    {"Resolution", PrefType::String, 0, 16, OutOfRange::NearestBound, {}},
    flag("Vsync"),
    choice("QualityLevel", 0, 2),
    choice("UiScale", 75, 150),
    flag("ColourBlind"),
};

constexpr PrefKey kFamilies[] = {
    {"Vehicle", PrefType::String, 0, 8, OutOfRange::ReadersDefault, kOwnedWords},
    count("Speed", 0, kMaxUpgradeLevel),
    count("TorqueLevel", 0, kMaxUpgradeLevel),
    count("Brake", 0, kMaxUpgradeLevel),
    count("Handling", 0, kMaxUpgradeLevel),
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

std::string number(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

bool startsCharacter(char c) {
  // UTF-8 continuation bytes are 10xxxxxx.
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Characters (UTF-8 sequences) in text.
std::size_t characterCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), startsCharacter));
}

// The first cap characters of text.
std::string_view cutToCharacters(std::string_view text, std::size_t cap) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (startsCharacter(text[i]) && seen++ == cap) return text.substr(0, i);
  }
  return text;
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

const PrefKey* findPrefKey(std::string_view key) {
  for (const PrefKey& k : kKeys) {
    if (k.name == key) return &k;
  }
  for (const PrefKey& f : kFamilies) {
    if (key.starts_with(f.name) && isBusIndex(key.substr(f.name.size()))) return &f;
  }
  return nullptr;
}

std::optional<platform::PrefType> prefKeyType(std::string_view key) {
  const PrefKey* k = findPrefKey(key);
  if (!k) return std::nullopt;
  return k->type;
}

std::string describeRange(const PrefKey& key) {
  if (key.type == PrefType::String) {
    if (!key.choices.empty()) {
      std::string out;
      for (std::size_t i = 0; i < key.choices.size(); ++i) {
        if (i > 0) out += i + 1 == key.choices.size() ? " or " : ", ";
        out += "'" + std::string(key.choices[i]) + "'";
      }
      return out;
    }
    return "at most " + number(key.max) + " characters";
  }
  return "from " + number(key.min) + " to " + number(key.max);
}

bool inRange(const PrefKey& key, const PrefValue& value) {
  if (platform::prefTypeOf(value) != key.type) return false;
  if (const int* i = std::get_if<int>(&value)) return *i >= key.min && *i <= key.max;
  if (const float* f = std::get_if<float>(&value)) {
    return std::isfinite(*f) && *f >= key.min && *f <= key.max;
  }
  const std::string& s = std::get<std::string>(value);
  if (!key.choices.empty()) {
    return std::find(key.choices.begin(), key.choices.end(), s) != key.choices.end();
  }
  return characterCount(s) <= key.max;
}

int clampToRange(const PrefKey& key, long long value) {
  if (key.type != PrefType::Int)
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  return static_cast<int>(
      std::clamp(value, static_cast<long long>(key.min), static_cast<long long>(key.max)));
}

std::optional<PrefCorrection> checkStoredPref(std::string_view key, const PrefValue& stored) {
  const PrefKey* k = findPrefKey(key);
  // A value of another type is the store's business: the reader gets its default anyway.
  if (!k || platform::prefTypeOf(stored) != k->type || inRange(*k, stored)) return std::nullopt;
  const bool nearest = k->outOfRange == OutOfRange::NearestBound;
  if (const int* i = std::get_if<int>(&stored)) {
    if (!nearest) return PrefCorrection{};
    return PrefCorrection{clampToRange(*k, *i)};
  }
  if (const float* f = std::get_if<float>(&stored)) {
    // No bound is nearest to a NaN, and an infinity is a broken value rather than a big one.
    if (!nearest || !std::isfinite(*f)) return PrefCorrection{};
    return PrefCorrection{std::clamp(*f, static_cast<float>(k->min), static_cast<float>(k->max))};
  }
  if (!k->choices.empty() || !nearest) return PrefCorrection{};
  const auto& s = std::get<std::string>(stored);
  return PrefCorrection{std::string(cutToCharacters(s, static_cast<std::size_t>(k->max)))};
}

void installPrefRanges(platform::Preferences& prefs) {
  prefs.setReadRule(checkStoredPref);
}

std::optional<std::string> applyPrefAssignment(platform::Preferences& prefs,
                                               std::string_view assignment) {
  std::size_t eq = assignment.find('=');
  if (eq == std::string_view::npos) {
    return "expected KEY=VALUE, got '" + std::string(assignment) + "'";
  }
  std::string_view key = assignment.substr(0, eq);
  std::string_view value = assignment.substr(eq + 1);
  const PrefKey* k = findPrefKey(key);
  if (!k) return "unknown preference key '" + std::string(key) + "'";

  auto refuse = [&] {
    return "preference '" + std::string(key) + "' takes " +
           std::string(platform::prefTypeName(k->type)) + " values; '" + std::string(value) +
           "' is not one";
  };
  auto outOfRange = [&] {
    // A long refused text is not echoed in full.
    std::string shown(cutToCharacters(value, 40));
    if (shown.size() < value.size()) shown += "...";
    return "preference '" + std::string(key) + "' takes " +
           std::string(platform::prefTypeName(k->type)) + " values " + describeRange(*k) + "; '" +
           shown + "' is outside that";
  };
  PrefValue parsed;
  switch (k->type) {
    case PrefType::Int: {
      int v = 0;
      if (!parseWhole(value, v)) {
        long long wide = 0;
        if (parseWhole(value, wide)) return outOfRange();
        return refuse();
      }
      parsed = v;
      break;
    }
    case PrefType::Float: {
      float v = 0.0f;
      if (!parseWhole(value, v) || !std::isfinite(v)) return refuse();
      parsed = v;
      break;
    }
    case PrefType::String:
      parsed = std::string(value);
      break;
  }
  if (!inRange(*k, parsed)) return outOfRange();
  if (const int* i = std::get_if<int>(&parsed)) {
    prefs.setInt(key, *i);
  } else if (const float* f = std::get_if<float>(&parsed)) {
    prefs.setFloat(key, *f);
  } else {
    prefs.setString(key, std::get<std::string>(parsed));
  }
  return std::nullopt;
}
