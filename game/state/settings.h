#pragma once
// The project-wide configuration record, loaded from the asset "Settings" (assets/Settings.json).
// No game behaviour depends on its values; menus may read them.
//
// The file is a JSON object (// comments allowed). Every entry is optional and falls back to the
// default below; an unknown entry, a value of the wrong type or a negative count or time is a
// fault, reported as a SettingsError whose message names the file, the entry and the fault.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The advertising networks (entry "Adverts"): unit ids, the second network's game ids, the
// published sample ids used when an id is empty, and how the local networks behave. Ids are
// settings only: no code holds one.
struct AdNetworkSettings {
  std::string name;        // shown on its placeholders
  double loadDelay_s = 1;  // real seconds a load takes
  double fillRate = 1;     // chance a load fills, 0..1
};
struct AdvertSettings {
  AdNetworkSettings primary{"Citybus Ads", 1.0, 1.0};
  AdNetworkSettings secondary{"Depot Video", 1.5, 1.0};
  std::string bannerId, bannerIdAlternative, rectId, rectIdAlternative, interstitialId, rewardedId,
      testDeviceId;
  std::string sampleBannerId, sampleInterstitialId, sampleRewardedId;
  std::string gameId, defaultGameId;
  bool isTestAds = false;  // sample ids and a test coin balance at every start
  int mode = 2;            // PersistentAdsManager.Mode: route levels pay coins while not 0
};

class Settings {
 public:
  // The loaded asset. Reads <asset directory>/Settings.json on first use; throws SettingsError
  // when the file is missing or bad (and tries again on the next call).
  static Settings& Instance();

  // Where Instance() looks. Unless set (an empty path clears it), $CITYBUS_ASSETS_DIR, else the
  // installed content (<exe dir>/../share/citybus/assets), else the first "assets" folder
  // holding Settings.json in the working directory, the executable's directory or one of their
  // parents, else "assets". Setting it drops a loaded record, so the
  // next Instance() reads from the new place: call it at start-up (the app) or between tests,
  // never while someone holds the Settings& that Instance() returned.
  static void setAssetDirectory(std::filesystem::path directory);
  static std::filesystem::path assetDirectory();

  static Settings load(const std::filesystem::path& file);
  // fileName only labels messages.
  static Settings parse(std::string_view json, std::string_view fileName);

  bool UseCarSelection = true;
  bool UseModeSelection = true;
  bool LockLevels = true;
  int TotalLevels = 15;
  std::string sprite;  // name of an image resource; empty for none
  std::string font;    // name of a font resource; empty for the interface's default
  bool SingleSpriteMode = false;
  bool SingleFontMode = false;
  std::vector<int> LevelsTime;   // seconds per level
  std::vector<int> UnlockLevel;  // coins per level unlock
  bool UseTime = true;
  bool StartLocation = false;
  // Device models on which every advert is switched off.
  std::vector<std::string> AdsBlockedDevices;
  AdvertSettings Adverts;
};
