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

#include "game/state/traffic_density.h"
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
  // What a read of the absent key gives: defaultNumber for ints and floats, defaultText for
  // strings. Taken from the key's constant below, so there is one per key.
  double defaultNumber = 0;
  std::string_view defaultText = {};
};

// A key as code names it: the name, the type (by the struct) and the value a read of the
// absent key gives. Game code reads and writes preferences only through these, so that a key
// has one spelling, one type and one default however many places use it.
template <class T>
struct TypedPrefKey {
  std::string_view name;
  T defaultValue;
};
using IntPrefKey = TypedPrefKey<int>;
using FloatPrefKey = TypedPrefKey<float>;
using StringPrefKey = TypedPrefKey<std::string_view>;

// A per-bus family: the name is the prefix of "<prefix><bus index>".
template <class T>
struct PrefKeyFamily {
  std::string_view prefix;
  T defaultValue;
};
using IntPrefKeyFamily = PrefKeyFamily<int>;
using StringPrefKeyFamily = PrefKeyFamily<std::string_view>;

// Every key the game stores. Each appears once in the table of pref_keys.cpp, which takes its
// type and default from here (a test checks that every constant is in the table and that no
// code names a key by a bare string). Where readers once disagreed on an absent key, the
// reading of the game's logic won over a screen's starting display (an absent volume is
// silence, an absent steering value 0), the sound switch is on as the menu shows it and as the
// level's controller already played it, and an absent route is the first one. The
// first-run defaults then store what a new player starts with (500 coins, volumes at one half ...),
// so in play an absent key is rare.
namespace pref {
// Progress and economy. The first run grants 500 coins; an absent balance is none.
inline constexpr IntPrefKey kCoins{"Coins", 0};
inline constexpr IntPrefKey kLevelsUnlockedS{"LevelsUnlocked_s", 1};
inline constexpr IntPrefKey kLevelsUnlockedNight{"LevelsUnlocked_night", 1};
inline constexpr IntPrefKey kLevelsUnlockedSnow{"LevelsUnlocked_snow", 1};
inline constexpr IntPrefKey kPdCurrentLevel{"PD_CurrentLevel", 1};
inline constexpr IntPrefKey kPdCurrentLevelS{"PD_CurrentLevel_S", 1};
inline constexpr IntPrefKey kRouteData{"RouteData", 1};
inline constexpr IntPrefKey kRouteUnlocked{"routeUnlocked", 1};
inline constexpr IntPrefKey kNightWeather{"NightWeather", 0};
inline constexpr IntPrefKey kSnowWeather{"SnowWeather", 0};
inline constexpr IntPrefKey kHighWayMode{"HighWayMode", 0};
inline constexpr IntPrefKey kFreeMode{"FreeMode", 0};
inline constexpr IntPrefKey kCompleteChallenges{"CompleteChallenges", 1};
inline constexpr IntPrefKey kCurrentChallenge{"CurrentChallenge", 0};
inline constexpr IntPrefKey kParkingLevelsUnlockedS{"Parking_LevelsUnlocked_s", 1};
inline constexpr IntPrefKey kParkingCurrentLevel{"Parking_CurrentLevel", 0};
inline constexpr IntPrefKey kCheckPointLevelsUnlockedS{"CheckPoint_LevelsUnlocked_s", 1};
inline constexpr IntPrefKey kLevelUnlocked{"levelUnlocked", 1};
inline constexpr IntPrefKey kLvl{"lvl", 0};
inline constexpr IntPrefKey kCount{"Count", 0};
inline constexpr IntPrefKey kChunkInfo{"chunkInfo", 0};
inline constexpr IntPrefKey kChunkInfo2{"chunkInfo2", 0};
inline constexpr IntPrefKey kEndlessBestDistance{"EndlessBestDistance", 0};
inline constexpr IntPrefKey kTotalLevels{"TotalLevels", 0};
// Garage (the per-bus families are below).
inline constexpr IntPrefKey kSelectedVehicle{"SelectedVehicle", 0};
// Settings and sound. An absent "Traffic" drives with the full pool (see traffic_density.h).
inline constexpr IntPrefKey kSett{"Sett", 0};
inline constexpr FloatPrefKey kSteer{"Steer", 0.0f};
inline constexpr IntPrefKey kTraffic{"Traffic", traffic_density::kWhenAbsent};
inline constexpr IntPrefKey kMinimap{"Minimap", 1};
inline constexpr IntPrefKey kMainView{"MainView", 0};
inline constexpr IntPrefKey kSoundEnabled{"SoundEnabled", 1};
inline constexpr FloatPrefKey kMusicVol{"MusicVol", 0.0f};
inline constexpr FloatPrefKey kAmbientVol{"AmbientVol", 0.0f};
inline constexpr FloatPrefKey kEngineVol{"EngineVol", 0.0f};
inline constexpr FloatPrefKey kButtonVol{"ButtonVol", 0.0f};
inline constexpr FloatPrefKey kBusFxVol{"BusFxVol", 0.0f};
inline constexpr IntPrefKey kGameMusic{"GameMusic", 1};
inline constexpr IntPrefKey kGameFx{"GameFX", 1};
inline constexpr FloatPrefKey kSetSound{"SetSound", 0.0f};
inline constexpr FloatPrefKey kSetMusic{"SetMusic", 0.0f};
inline constexpr IntPrefKey kCam{"Cam", 1};
inline constexpr FloatPrefKey kRotationYAxis{"rotationYAxis", 0.0f};
inline constexpr FloatPrefKey kRotationXAxis{"rotationXAxis", 0.0f};
inline constexpr FloatPrefKey kDistance{"distance", 0.0f};
// First run, tutorials, navigation and profile.
inline constexpr IntPrefKey kFirstTimePlay{"FirstTimePlay", 0};
inline constexpr IntPrefKey kFirstTime{"FirstTime", 0};
inline constexpr IntPrefKey kParkingTut{"ParkingTut", 0};
inline constexpr IntPrefKey kGameStarted{"GameStarted", 0};
inline constexpr IntPrefKey kLevel1{"level1", 0};
inline constexpr IntPrefKey kLevel2{"level2", 0};
inline constexpr IntPrefKey kLevel3{"level3", 0};
inline constexpr IntPrefKey kLevel4{"level4", 0};
inline constexpr IntPrefKey kCameFromScene{"CameFromScene", 0};
inline constexpr IntPrefKey kModeSelectBtnIndex{"ModeSelectBtnIndex", 0};
inline constexpr IntPrefKey kWeather{"Weather", 0};
inline constexpr StringPrefKey kPlayerName{"PlayerName", ""};
inline constexpr IntPrefKey kCurrentLevel{"CurrentLevel", 0};
inline constexpr IntPrefKey kAdTry{"AdTry", 0};
// The Controls screen's keys and pad buttons: "Accelerate=W;Horn=H;...".
inline constexpr StringPrefKey kKeyMap{"KeyMap", ""};
inline constexpr StringPrefKey kPadMap{"PadMap", ""};

// Per bus: whether it is owned, and its four upgrade levels.
inline constexpr StringPrefKeyFamily kVehicle{"Vehicle", "Locked"};
inline constexpr IntPrefKeyFamily kSpeed{"Speed", 0};
inline constexpr IntPrefKeyFamily kTorqueLevel{"TorqueLevel", 0};
inline constexpr IntPrefKeyFamily kBrake{"Brake", 0};
inline constexpr IntPrefKeyFamily kHandling{"Handling", 0};
}  // namespace pref

// Reads and writes through the typed keys. The forms without a store use the published one
// (Preferences::instance()).
inline int getPref(const platform::Preferences& prefs, const IntPrefKey& key) {
  return prefs.getInt(key.name, key.defaultValue);
}
inline float getPref(const platform::Preferences& prefs, const FloatPrefKey& key) {
  return prefs.getFloat(key.name, key.defaultValue);
}
inline std::string getPref(const platform::Preferences& prefs, const StringPrefKey& key) {
  return prefs.getString(key.name, key.defaultValue);
}
inline void setPref(platform::Preferences& prefs, const IntPrefKey& key, int value) {
  prefs.setInt(key.name, value);
}
inline void setPref(platform::Preferences& prefs, const FloatPrefKey& key, float value) {
  prefs.setFloat(key.name, value);
}
inline void setPref(platform::Preferences& prefs, const StringPrefKey& key,
                    std::string_view value) {
  prefs.setString(key.name, value);
}
template <class T>
bool hasPref(const platform::Preferences& prefs, const TypedPrefKey<T>& key) {
  return prefs.hasKey(key.name);
}
template <class T>
auto getPref(const TypedPrefKey<T>& key) {
  return getPref(platform::Preferences::instance(), key);
}
template <class T, class V>
void setPref(const TypedPrefKey<T>& key, const V& value) {
  setPref(platform::Preferences::instance(), key, value);
}
template <class T>
bool hasPref(const TypedPrefKey<T>& key) {
  return hasPref(platform::Preferences::instance(), key);
}

// One bus's key of a family, e.g. busKey("Speed", 3) == "Speed3".
std::string busKey(std::string_view family, int busIndex);
template <class T>
std::string busKey(const PrefKeyFamily<T>& family, int busIndex) {
  return busKey(family.prefix, busIndex);
}
// getPref(prefs, pref::kSpeed, 3) reads "Speed3".
inline int getPref(const platform::Preferences& prefs, const IntPrefKeyFamily& family,
                   int busIndex) {
  return prefs.getInt(busKey(family, busIndex), family.defaultValue);
}
inline std::string getPref(const platform::Preferences& prefs, const StringPrefKeyFamily& family,
                           int busIndex) {
  return prefs.getString(busKey(family, busIndex), family.defaultValue);
}
inline void setPref(platform::Preferences& prefs, const IntPrefKeyFamily& family, int busIndex,
                    int value) {
  prefs.setInt(busKey(family, busIndex), value);
}
inline void setPref(platform::Preferences& prefs, const StringPrefKeyFamily& family, int busIndex,
                    std::string_view value) {
  prefs.setString(busKey(family, busIndex), value);
}

// Stores a value under a key taken from data (a replay's save, the first-run table), in the
// value's own type; code that names a key uses setPref.
void setPrefValue(platform::Preferences& prefs, std::string_view key,
                  const platform::PrefValue& value);

// Every fixed key, in the order of the game's key tables.
std::span<const PrefKey> prefKeys();
// The per-bus families: "Vehicle" (string "Locked"/"Unlocked"), "Speed", "TorqueLevel",
// "Brake", "Handling" (int upgrade levels).
std::span<const PrefKey> prefKeyFamilies();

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
