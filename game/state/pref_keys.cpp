/*
 * Turns the typed key constants into constant tables of type, range and default, and answers
 * lookups, range checks and corrections from them. findPrefKey is the common entry: it maps a key
 * to its table entry, and the other functions act on that entry. The same ranges are used in two
 * ways: checkStoredPref quietly corrects a bad value on its way to a reader, while
 * applyPrefAssignment refuses one and explains why. The correction takes part in reads once
 * installPrefRanges has handed it to the store.
 */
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
constexpr PrefKey count(const IntPrefKey& key, double min, double max) {
  return {key.name,
          PrefType::Int,
          min,
          max,
          OutOfRange::NearestBound,
          {},
          static_cast<double>(key.defaultValue),
          {}};
}
// The prefix becomes the entry's name, which findPrefKey matches as the start of a key instead of
// the whole of it.
constexpr PrefKey count(const IntPrefKeyFamily& family, double min, double max) {
  return count(IntPrefKey{family.prefix, family.defaultValue}, min, max);
}
// A flag is corrected like a count, to the nearest bound: a stored 7 reads as 1 and a stored -1 as
// 0, whatever the key's default.
constexpr PrefKey flag(const IntPrefKey& key) {
  return count(key, 0, 1);
}
// A choice or an index: out of range reads as the reader's default.
constexpr PrefKey choice(const IntPrefKey& key, double min, double max) {
  // A stored PD_CurrentLevel of 40 reads as its default, route 1, and not as route 15.
  return {key.name,
          PrefType::Int,
          min,
          max,
          OutOfRange::ReadersDefault,
          {},
          static_cast<double>(key.defaultValue),
          {}};
}
constexpr PrefKey amount(const FloatPrefKey& key, double min, double max) {
  return {key.name,
          PrefType::Float,
          min,
          max,
          OutOfRange::NearestBound,
          {},
          static_cast<double>(key.defaultValue),
          {}};
}
// Free text of at most maxChars characters.
constexpr PrefKey text(const StringPrefKey& key, double maxChars) {
  return {key.name, PrefType::String, 0, maxChars, OutOfRange::NearestBound, {},
          0,        key.defaultValue};
}
// One of a few words; anything else reads as the default.
constexpr PrefKey word(const StringPrefKeyFamily& family, double maxChars,
                       std::span<const std::string_view> words) {
  // The match is exact and case-sensitive, so a "Vehicle3" stored as "unlocked" reads as "Locked".
  return {family.prefix,      PrefType::String, 0, maxChars, OutOfRange::ReadersDefault, words, 0,
          family.defaultValue};
}

// The Vehicle entry keeps a span onto this array, not a copy, so the array must live as long as
// the table.
constexpr std::string_view kOwnedWords[] = {"Locked", "Unlocked"};

// Parking levels of the route game and of the parking scene; challenges of the challenge mode.
constexpr int kRouteParkingLevels = 10;
// The levelUnlocked range is 1 to 30, but lvl counts from 0 and ends at 29.
constexpr int kParkingSceneLevels = 30;
// CompleteChallenges may reach 16, one past the last challenge, while CurrentChallenge stops at
// 15.
constexpr int kChallenges = 15;
// Endless-road sections and the orbit camera's stored angles (degrees) and distance (metres):
// generous bounds that only keep nonsense out.
constexpr int kMaxRoadSection = 100'000;
// Bounds of int keys must fit in an int, because clampToRange narrows its result to one; a billion
// is below the limit of about 2.147 billion.
constexpr int kMaxEndlessDistance_m = 1'000'000'000;
constexpr double kMaxOrbitAngle_deg = 36'000;
constexpr double kMaxOrbitDistance_m = 1'000;

// Fixed keys are compared whole and the first match wins, so order does not affect lookup, but
// prefKeys() exposes it. The default travels with the constant; only the range is chosen here.
constexpr PrefKey kKeys[] = {
    // Progress and economy.
    count(pref::kCoins, 0, kMaxCoins),
    count(pref::kLevelsUnlockedS, 1, kCareerRoutes),
    count(pref::kLevelsUnlockedNight, 1, kCareerRoutes),
    count(pref::kLevelsUnlockedSnow, 1, kCareerRoutes),
    // 0 is the long route.
    choice(pref::kPdCurrentLevel, 0, kCareerRoutes),
    choice(pref::kPdCurrentLevelS, 0, kCareerRoutes),
    count(pref::kRouteData, 1, kCareerRoutes),
    count(pref::kRouteUnlocked, 1, kCareerRoutes),
    flag(pref::kNightWeather),
    flag(pref::kSnowWeather),
    flag(pref::kHighWayMode),
    flag(pref::kFreeMode),
    count(pref::kCompleteChallenges, 1, kChallenges + 1),
    choice(pref::kCurrentChallenge, 0, kChallenges),
    count(pref::kParkingLevelsUnlockedS, 1, kRouteParkingLevels),
    choice(pref::kParkingCurrentLevel, 0, kRouteParkingLevels),
    count(pref::kCheckPointLevelsUnlockedS, 1, kCareerRoutes),
    count(pref::kLevelUnlocked, 1, kParkingSceneLevels),
    choice(pref::kLvl, 0, kParkingSceneLevels - 1),
    count(pref::kCount, 0, 8),
    count(pref::kChunkInfo, 0, kMaxRoadSection),
    count(pref::kChunkInfo2, 0, kMaxRoadSection),
    // The endless highway's best run, whole metres.
    count(pref::kEndlessBestDistance, 0, kMaxEndlessDistance_m),
    count(pref::kTotalLevels, 0, kCareerRoutes),
    // Garage (the per-bus families are below).
    choice(pref::kSelectedVehicle, 0, kMaxGarageBuses - 1),
    // Settings and sound.
    choice(pref::kSett, 0, 2),
    amount(pref::kSteer, 0, 1),
    // The settings screens write 0 or 2 and the first run 1; 3 is the busiest (as 0 is).
    choice(pref::kTraffic, 0, 3),
    flag(pref::kMinimap),
    // The main driving view: 0 the chase camera, 1 the cab (driver's seat).
    choice(pref::kMainView, 0, 1),
    flag(pref::kSoundEnabled),
    amount(pref::kMusicVol, 0, 1),
    amount(pref::kAmbientVol, 0, 1),
    amount(pref::kEngineVol, 0, 1),
    amount(pref::kButtonVol, 0, 1),
    amount(pref::kBusFxVol, 0, 1),
    flag(pref::kGameMusic),
    flag(pref::kGameFx),
    amount(pref::kSetSound, 0, 1),
    amount(pref::kSetMusic, 0, 1),
    choice(pref::kCam, 1, 2),
    amount(pref::kRotationYAxis, -kMaxOrbitAngle_deg, kMaxOrbitAngle_deg),
    amount(pref::kRotationXAxis, -kMaxOrbitAngle_deg, kMaxOrbitAngle_deg),
    amount(pref::kDistance, 0, kMaxOrbitDistance_m),
    // First run, tutorials, navigation and profile.
    flag(pref::kFirstTimePlay),
    flag(pref::kFirstTime),
    choice(pref::kParkingTut, 0, 6),
    flag(pref::kGameStarted),
    flag(pref::kLevel1),
    flag(pref::kLevel2),
    flag(pref::kLevel3),
    flag(pref::kLevel4),
    choice(pref::kCameFromScene, 0, 4),
    choice(pref::kModeSelectBtnIndex, 0, 8),
    choice(pref::kWeather, 0, 2),
    text(pref::kPlayerName, kMaxPlayerNameChars),
    choice(pref::kCurrentLevel, 0, kCareerRoutes),
    count(pref::kAdTry, 0, 1000),
    // The Controls screen's keys and pad buttons: "Accelerate=W;Horn=H;...".
    text(pref::kKeyMap, 1024),
    text(pref::kPadMap, 1024),
};

// None of these prefixes begins another, so a key can match at most one family. A new prefix
// should keep that true.
constexpr PrefKey kFamilies[] = {
    word(pref::kVehicle, 8, kOwnedWords),           count(pref::kSpeed, 0, kMaxUpgradeLevel),
    count(pref::kTorqueLevel, 0, kMaxUpgradeLevel), count(pref::kBrake, 0, kMaxUpgradeLevel),
    count(pref::kHandling, 0, kMaxUpgradeLevel),
};

// Accepts just the spelling busKey produces, so that one bus cannot have two keys: "0" and "12"
// pass, "01" and "" do not.
bool isBusIndex(std::string_view digits) {
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;
  // from_chars alone would take a sign.
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  int value = 0;
  // The digits are already checked, so what this adds is the overflow test: "99999999999" does not
  // fit in an int and is no index.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return ec == std::errc() && end == digits.data() + digits.size();
}

// The whole text must be used up: "12x" parses as 12 but stops at the x, so the result is false.
// out may have been written by then, so callers must ignore it on failure.
template <class T>
bool parseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string number(double v) {
  // %g keeps six significant digits and would show the coin limit 999999999 as "1e+09", so whole
  // numbers are printed as integers. The 1e15 limit keeps the cast within long long; fractions
  // such as 0.5 go to %g.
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
  // Counts the bytes that begin a sequence, so a two-byte "é" is one character. The encoding
  // itself is not validated.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), startsCharacter));
}

// The first cap characters of text.
std::string_view cutToCharacters(std::string_view text, std::size_t cap) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Stops at the first byte of character cap + 1, so a sequence is never split. With "añb" and a
    // cap of 2, the cut falls at byte 3, before the b, and leaves "añ". The result is a view into
    // text and lives no longer than it.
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

// Neither the key nor the range is checked here; a caller with outside data must do that first, as
// applyPrefAssignment does.
void setPrefValue(platform::Preferences& prefs, std::string_view key, const PrefValue& value) {
  if (const int* i = std::get_if<int>(&value)) {
    prefs.setInt(key, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    prefs.setFloat(key, *f);
  } else {
    prefs.setString(key, std::get<std::string>(value));
  }
}

std::string busKey(std::string_view family, int busIndex) {
  return std::string(family) + std::to_string(busIndex);
}

// The pointer refers to a constant table and stays valid for the whole run. For "Speed3" the
// entry's name is just "Speed", so callers must keep the full key for messages and writes.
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
        // The last word is joined with " or " and earlier ones with a comma: three words would
        // read "'a', 'b' or 'c'".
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
  // This test also makes the std::get below valid. Nothing is converted: an int 1 is not in range
  // for the float key Steer.
  if (platform::prefTypeOf(value) != key.type) return false;
  if (const int* i = std::get_if<int>(&value)) return *i >= key.min && *i <= key.max;
  if (const float* f = std::get_if<float>(&value)) {
    return std::isfinite(*f) && *f >= key.min && *f <= key.max;
  }
  const std::string& s = std::get<std::string>(value);
  if (!key.choices.empty()) {
    return std::find(key.choices.begin(), key.choices.end(), s) != key.choices.end();
  }
  // The cap counts characters, not bytes, and empty free text passes.
  return characterCount(s) <= key.max;
}

// The value arrives as long long and is clamped before it is narrowed, so 5000000000 for Coins
// gives 999999999 and does not wrap.
int clampToRange(const PrefKey& key, long long value) {
  if (key.type != PrefType::Int)
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  return static_cast<int>(
      std::clamp(value, static_cast<long long>(key.min), static_cast<long long>(key.max)));
}

// There are three answers: nullopt keeps the stored value, an empty correction gives the reader
// its default, and a filled one replaces what is read. Coins at -20 reads as 0, while Weather at 9
// reads as the default.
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
  // Cutting a wrong word would not make it a right one, so word lists fall back to the default.
  // Free text is shortened instead: a 40-character PlayerName reads as its first 32.
  if (!k->choices.empty() || !nearest) return PrefCorrection{};
  const auto& s = std::get<std::string>(stored);
  return PrefCorrection{std::string(cutToCharacters(s, static_cast<std::size_t>(k->max)))};
}

void installPrefRanges(platform::Preferences& prefs) {
  prefs.setReadRule(checkStoredPref);
}

// Nothing is stored until the key, the type and the range have all been accepted, so a refused
// assignment leaves the store as it was.
std::optional<std::string> applyPrefAssignment(platform::Preferences& prefs,
                                               std::string_view assignment) {
  // Splits at the first '=', so "KeyMap=Accelerate=W" gives the key KeyMap and the value
  // "Accelerate=W".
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
  // The table's type decides how the text is read, not its look: "Steer=1" is stored as a float.
  switch (k->type) {
    case PrefType::Int: {
      int v = 0;
      if (!parseWhole(value, v)) {
        // Tells a number that is too big from text that is no number: "Coins=5000000000" overflows
        // an int but fits here, so the message names the range.
        long long wide = 0;
        if (parseWhole(value, wide)) return outOfRange();
        return refuse();
      }
      parsed = v;
      break;
    }
    case PrefType::Float: {
      float v = 0.0f;
      // from_chars accepts "inf" and "nan", so finiteness needs its own test.
      if (!parseWhole(value, v) || !std::isfinite(v)) return refuse();
      parsed = v;
      break;
    }
    case PrefType::String:
      parsed = std::string(value);
      break;
  }
  // Stricter than a read: "Steer=1.5" is refused here, whereas a stored 1.5 would read as 1.
  if (!inRange(*k, parsed)) return outOfRange();
  // Stores under the full key; k->name would drop the bus index of a family key.
  setPrefValue(prefs, key, parsed);
  return std::nullopt;
}
