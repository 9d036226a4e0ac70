// The Graphics settings as the save holds them: damaged values read as their defaults, the
// display's modes are cleaned up (and stood in for when it lists none), and what is written
// reads back the same.

#include <gtest/gtest.h>

#include "game/state/display_settings.h"
#include "game/state/pref_keys.h"

namespace {

TEST(DisplaySettings, DamagedValuesReadAsTheirDefaults) {
  struct Case {
    const char* key;
    platform::PrefValue stored;
    DisplaySettings expected;
  };
  auto with = [](auto change) {
    DisplaySettings s;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"Resolution", std::string("1600x900"), with([](auto& s) {
         s.resolution = {1600, 900};
       })},
      {"Resolution", std::string("wide"), {}},
      {"Resolution", std::string("12x4"), {}},
      {"Resolution", std::string("1600x"), {}},
      {"Resolution", std::string("-1600x900"), {}},
      {"Resolution", std::string("1600x900x2"), {}},
      {"Resolution", std::string("99999x99999"), {}},
      {"UiScale", 125, with([](auto& s) { s.uiScalePercent = 125; })},
      {"UiScale", 90, {}},   // between the screen's steps
      {"UiScale", 300, {}},  // out of range
      {"QualityLevel", 2, with([](auto& s) { s.qualityLevel = 2; })},
      {"QualityLevel", 7, {}},
      {"Fullscreen", 1, with([](auto& s) { s.fullscreen = true; })},
      {"Fullscreen", -3, {}},
      {"Vsync", 0, with([](auto& s) { s.vsync = false; })},
      {"ColourBlind", 1, with([](auto& s) { s.colourBlind = true; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    platform::Preferences prefs;
    installPrefRanges(prefs);
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>) {
            prefs.setInt(c.key, v);
          } else if constexpr (std::is_same_v<T, std::string>) {
            prefs.setString(c.key, v);
          }
        },
        c.stored);
    EXPECT_EQ(readDisplaySettings(prefs, 1), c.expected);
  }
}

TEST(DisplaySettings, WhatIsWrittenReadsBack) {
  platform::Preferences prefs;
  installPrefRanges(prefs);
  DisplaySettings s{true, {1920, 1080}, false, 0, 150, true};
  writeDisplaySettings(prefs, s);
  EXPECT_EQ(readDisplaySettings(prefs, 2), s);
  // Without a stored level the caller's default stands.
  platform::Preferences fresh;
  EXPECT_EQ(readDisplaySettings(fresh, 2).qualityLevel, 2);
}

TEST(DisplaySettings, ModesAreLargestFirstWithoutRepeatsOrNonsense) {
  setDisplayModesQuery([] {
    return std::vector<Resolution>{
        {1280, 720}, {1920, 1080}, {1920, 1080}, {320, 200}, {2560, 1440}};
  });
  EXPECT_EQ(displayModes(), (std::vector<Resolution>{{2560, 1440}, {1920, 1080}, {1280, 720}}));
  // A display that lists nothing usable gets the fallback sizes.
  setDisplayModesQuery([] { return std::vector<Resolution>{{0, 0}}; });
  EXPECT_EQ(displayModes().size(), fallbackResolutions().size());
  setDisplayModesQuery(nullptr);
  EXPECT_FALSE(displayModes().empty());
}

}  // namespace
