/*
 * Finds the asset directory, reads Settings.json from it and turns the JSON into a typed Settings
 * record, which is cached for the run. Instance() drives the whole path: assetDirectory() picks
 * the place, load() reads the text, and parse() hands each top-level entry to the reader
 * registered under its name. The small read functions check type and range and report through
 * fault(), so a bad value ends the load with an exception that names the file and the entry. The
 * cache and the directory override are function-local statics, and setting the override empties
 * the cache.
 */
#include "game/state/settings.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kFileName = "Settings.json";

std::optional<fs::path>& assetDirOverride() {
  static std::optional<fs::path> dir;
  return dir;
}

// Empty until the first successful load and again after setAssetDirectory(). The record lives
// inside this optional, so a reset leaves references to it dangling.
std::optional<Settings>& loaded() {
  static std::optional<Settings> settings;
  return settings;
}

// Being noreturn, it lets the readers test for a bad value on one line and carry on below with the
// value known to be good.
[[noreturn]] void fault(std::string_view file, std::string_view entry, const std::string& what) {
  throw SettingsError(std::string(file) + ": entry '" + std::string(entry) + "': " + what);
}

// Accepts values from min to INT_MAX. The type test looks at how the number is written: 3 passes,
// while 3.0 is stored as a floating-point number and is refused.
int readInt(const json& v, std::string_view file, std::string_view entry, int min) {
  if (!v.is_number_integer()) fault(file, entry, "expected a whole number, got " + v.dump());
  // Large positive numbers are held unsigned and must be capped before the cast:
  // 18446744073709551615 would turn into -1, but capped to LLONG_MAX it fails the upper bound
  // below. The message prints the JSON value itself, so the reader still sees the number from the
  // file.
  long long n =
      v.is_number_unsigned()
          ? static_cast<long long>(std::min<std::uint64_t>(v.get<std::uint64_t>(), LLONG_MAX))
          : v.get<long long>();
  if (n < min || n > INT_MAX) {
    fault(file, entry,
          "value " + v.dump() + " is out of range (" + std::to_string(min) + " to " +
              std::to_string(INT_MAX) + ")");
  }
  return static_cast<int>(n);
}

std::vector<int> readIntArray(const json& v, std::string_view file, std::string_view entry,
                              int min) {
  if (!v.is_array()) fault(file, entry, "expected an array of whole numbers, got " + v.dump());
  std::vector<int> out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // The index goes into the label, so a bad third element of LevelsTime is reported as
    // 'LevelsTime[2]'.
    out.push_back(readInt(v[i], file, std::string(entry) + "[" + std::to_string(i) + "]", min));
  }
  return out;
}

bool readBool(const json& v, std::string_view file, std::string_view entry) {
  if (!v.is_boolean()) fault(file, entry, "expected true or false, got " + v.dump());
  return v.get<bool>();
}

std::string readString(const json& v, std::string_view file, std::string_view entry) {
  if (!v.is_string()) fault(file, entry, "expected a string, got " + v.dump());
  return v.get<std::string>();
}

using Reader = std::function<void(Settings&, const json&, std::string_view file)>;

// Reads a number from 0 to max, both included; whole numbers are accepted as well. Despite the
// name the upper bound need not be 1: a load delay may go up to 60.
double readFraction(const json& v, std::string_view file, std::string_view entry, double max) {
  if (!v.is_number()) fault(file, entry, "expected a number, got " + v.dump());
  double d = v.get<double>();
  // Written as a negated range test so that a NaN, for which both comparisons are false, would be
  // refused too.
  if (!(d >= 0 && d <= max)) {
    fault(file, entry, "value " + v.dump() + " is out of range (0 to " + json(max).dump() + ")");
  }
  return d;
}

// Overwrites just the entries present. A Primary object holding nothing but "FillRate": 0.5 keeps
// the default name and the delay of 1 second.
void readNetwork(AdNetworkSettings& n, const json& v, std::string_view file,
                 const std::string& entry) {
  if (!v.is_object()) fault(file, entry, "expected an object, got " + v.dump());
  for (const auto& [key, value] : v.items()) {
    const std::string e = entry + "." + key;
    if (key == "Name") {
      n.name = readString(value, file, e);
    } else if (key == "LoadDelay") {
      n.loadDelay_s = readFraction(value, file, e, 60);
    } else if (key == "FillRate") {
      n.fillRate = readFraction(value, file, e, 1);
    } else {
      fault(file, e, "unknown entry");
    }
  }
}

void readAdverts(AdvertSettings& a, const json& v, std::string_view file) {
  if (!v.is_object()) fault(file, "Adverts", "expected an object, got " + v.dump());
  // Maps the plain string entries to their members, so a single branch below reads them all. A new
  // string id needs its member and a row here; entries of another type need a branch of their own.
  const std::map<std::string, std::string AdvertSettings::*, std::less<>> ids = {
      {"BannerId", &AdvertSettings::bannerId},
      {"BannerIdAlternative", &AdvertSettings::bannerIdAlternative},
      {"RectId", &AdvertSettings::rectId},
      {"RectIdAlternative", &AdvertSettings::rectIdAlternative},
      {"InterstitialId", &AdvertSettings::interstitialId},
      {"RewardedId", &AdvertSettings::rewardedId},
      {"TestDeviceId", &AdvertSettings::testDeviceId},
      {"SampleBannerId", &AdvertSettings::sampleBannerId},
      {"SampleInterstitialId", &AdvertSettings::sampleInterstitialId},
      {"SampleRewardedId", &AdvertSettings::sampleRewardedId},
      {"GameId", &AdvertSettings::gameId},
      {"DefaultGameId", &AdvertSettings::defaultGameId},
  };
  for (const auto& [key, value] : v.items()) {
    const std::string e = "Adverts." + key;
    if (auto it = ids.find(key); it != ids.end()) {
      a.*(it->second) = readString(value, file, e);
    } else if (key == "Primary") {
      readNetwork(a.primary, value, file, e);
    } else if (key == "Secondary") {
      readNetwork(a.secondary, value, file, e);
    } else if (key == "IsTestAds") {
      a.isTestAds = readBool(value, file, e);
    } else if (key == "Mode") {
      a.mode = readInt(value, file, e, 0);
    } else {
      fault(file, e, "unknown entry");
    }
  }
}

// The table of top-level entries, built on the first call and shared afterwards. An entry without
// a row here is rejected by parse(), so a new setting needs both its member and a row.
const std::map<std::string, Reader, std::less<>>& readers() {
  auto flag = [](bool Settings::*field, const char* name) {
    // Captures by value because the table outlives this call. The name is kept as a bare pointer,
    // which holds only because the rows pass string literals.
    return Reader([field, name](Settings& s, const json& v, std::string_view file) {
      s.*field = readBool(v, file, name);
    });
  };
  auto text = [](std::string Settings::*field, const char* name) {
    return Reader([field, name](Settings& s, const json& v, std::string_view file) {
      s.*field = readString(v, file, name);
    });
  };
  auto ints = [](std::vector<int> Settings::*field, const char* name) {
    return Reader([field, name](Settings& s, const json& v, std::string_view file) {
      // The minimum of 0 applies to each element, so one negative time or price rejects the whole
      // file.
      s.*field = readIntArray(v, file, name, 0);
    });
  };
  static const std::map<std::string, Reader, std::less<>> table = {
      {"UseCarSelection", flag(&Settings::UseCarSelection, "UseCarSelection")},
      {"UseModeSelection", flag(&Settings::UseModeSelection, "UseModeSelection")},
      {"LockLevels", flag(&Settings::LockLevels, "LockLevels")},
      {"TotalLevels",
       [](Settings& s, const json& v, std::string_view file) {
         s.TotalLevels = readInt(v, file, "TotalLevels", 0);
       }},
      {"sprite", text(&Settings::sprite, "sprite")},
      {"font", text(&Settings::font, "font")},
      {"SingleSpriteMode", flag(&Settings::SingleSpriteMode, "SingleSpriteMode")},
      {"SingleFontMode", flag(&Settings::SingleFontMode, "SingleFontMode")},
      {"LevelsTime", ints(&Settings::LevelsTime, "LevelsTime")},
      {"UnlockLevel", ints(&Settings::UnlockLevel, "UnlockLevel")},
      {"UseTime", flag(&Settings::UseTime, "UseTime")},
      {"StartLocation", flag(&Settings::StartLocation, "StartLocation")},
      {"AdsBlockedDevices",
       [](Settings& s, const json& v, std::string_view file) {
         if (!v.is_array()) fault(file, "AdsBlockedDevices", "expected an array of device models");
         // The file's list replaces what the record held instead of being appended to it.
         s.AdsBlockedDevices.clear();
         for (std::size_t i = 0; i < v.size(); ++i) {
           s.AdsBlockedDevices.push_back(
               readString(v[i], file, "AdsBlockedDevices[" + std::to_string(i) + "]"));
         }
       }},
      {"Adverts",
       [](Settings& s, const json& v, std::string_view file) { readAdverts(s.Adverts, v, file); }},
  };
  return table;
}

// The /proc link exists on Linux; where it cannot be read the result is empty, and
// assetDirectory() skips the places that depend on the executable.
std::optional<fs::path> executableDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return exe.parent_path();
}

// Checks the start directory and then its parents, five directories at most. From /opt/game/bin it
// tries that, /opt/game, /opt and /, then stops.
std::optional<fs::path> findAssetsUpwards(fs::path from) {
  for (int depth = 0; depth < 5 && !from.empty(); ++depth) {
    std::error_code ec;
    // The error_code overload makes a directory that cannot be examined count as one without the
    // file, instead of throwing out of the search.
    if (fs::is_regular_file(from / "assets" / kFileName, ec)) return from / "assets";
    // The root is its own parent, so without this break the remaining rounds would test it again.
    if (!from.has_relative_path()) break;
    from = from.parent_path();
  }
  return std::nullopt;
}

}  // namespace

Settings& Settings::Instance() {
  // When load() throws, nothing has been assigned and the cache stays empty, which is why the next
  // call tries again.
  if (!loaded()) loaded() = load(assetDirectory() / kFileName);
  return *loaded();
}

void Settings::setAssetDirectory(std::filesystem::path directory) {
  assetDirOverride() = std::move(directory);
  loaded().reset();
}

// The first match wins. The override and the environment variable are returned without looking for
// the file, so a wrong one shows up as a read error in load() and not as a silent fall back to
// another place.
std::filesystem::path Settings::assetDirectory() {
  if (assetDirOverride() && !assetDirOverride()->empty()) return *assetDirOverride();
  if (const char* env = std::getenv("CITYBUS_ASSETS_DIR"); env && *env) return env;
  // An installed program reads the content installed beside it before any other: a copy in
  // the working directory (a source tree it was started from) may be of another version.
  const auto exe = executableDirectory();
  if (exe) {
    // Goes up from the executable's own directory: for /usr/bin this gives
    // /usr/share/citybus/assets.
    const fs::path installed = exe->parent_path() / "share" / "citybus" / "assets";
    std::error_code ec;
    if (fs::is_regular_file(installed / kFileName, ec)) return installed;
  }
  std::error_code ec;
  // If the working directory cannot be determined, the path is empty and the search ends at once
  // with no result.
  if (auto found = findAssetsUpwards(fs::current_path(ec))) return *found;
  if (exe) {
    if (auto found = findAssetsUpwards(*exe)) return *found;
  }
  return "assets";
}

Settings Settings::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SettingsError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.string());
}

// Returns a complete record or throws; a caller never gets one that was read halfway. Empty text
// is not valid JSON and fails, while {} gives all the defaults.
Settings Settings::parse(std::string_view text, std::string_view fileName) {
  json doc;
  try {
    doc = json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {  // also a number past the double range (1e309)
    // Turns the library's exception into a SettingsError, so callers have one type to catch for
    // bad content.
    throw SettingsError(std::string(fileName) + ": not valid JSON: " + e.what());
  }
  if (!doc.is_object()) {
    throw SettingsError(std::string(fileName) + ": expected an object of settings");
  }
  Settings settings;
  // The JSON object is ordered by key, so with several bad entries the one reported is the first
  // by name, not the first in the file.
  for (const auto& [key, value] : doc.items()) {
    auto it = readers().find(key);
    if (it == readers().end()) fault(fileName, key, "unknown entry");
    it->second(settings, value, fileName);
  }
  return settings;
}
