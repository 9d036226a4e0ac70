/*
 * Checks which preference keys a start of the game writes, and which it leaves as the player had
 * them. Most tests fill a store, run one of the two default writers and compare the whole store
 * with a table of expected values, so a missing, wrong or extra key fails alike. The table is the
 * common base: tests derive a played store from it with changed() and put(), then restore the keys
 * the writer should reset. Others check the order of the steps, survival across reopened files,
 * the quality level picked from device memory, and values set before the first start.
 */
#include "game/state/first_run_defaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "game/state/device_quality.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"

namespace {

using platform::Preferences;
using platform::PrefValue;
using Values = std::map<std::string, PrefValue>;

// A map sorts by key, so comparisons do not depend on the order in which the store lists its
// entries.
Values snapshot(const Preferences& p) {
  Values out;
  for (const auto& e : p.entries()) out[e.key] = e.value;
  return out;
}

// Wraps the value in an entry without a key just to borrow the store's own text form for failure
// messages.
std::string show(const PrefValue& v) {
  return platform::PrefEntry{"", platform::prefTypeOf(v), v}.valueText();
}

// Everything a first start leaves in an empty store, as the game's defaults list it.
const Values& firstStartValues() {
  // The type of each literal matters, since values of different types are never equal: Steer
  // stored as the int 1 would not match 1.0f. A default added to the game must be added here too,
  // or expectValues() reports it as unexpected.
  static const Values values = {
      {"Vehicle0", std::string("Unlocked")},
      {"CameFromScene", 0},
      {"Coins", 500},
      {"Parking_LevelsUnlocked_s", 1},
      {"CheckPoint_LevelsUnlocked_s", 1},
      {"LevelsUnlocked_s", 1},
      {"LevelsUnlocked_night", 1},
      {"LevelsUnlocked_snow", 1},
      {"NightWeather", 0},
      {"SnowWeather", 0},
      {"HighWayMode", 0},
      {"FreeMode", 1},
      {"CompleteChallenges", 1},
      {"FirstTimePlay", 0},
      {"SoundEnabled", 1},
      {"AmbientVol", 0.5f},
      {"EngineVol", 0.5f},
      {"ButtonVol", 0.5f},
      {"BusFxVol", 0.5f},
      {"MusicVol", 0.5f},
      {"Steer", 1.0f},
      {"Traffic", 1},
      {"level1", 0},
      {"level2", 0},
      {"level3", 0},
      {"level4", 0},
  };
  return values;
}

// These eight keys are written together by the step whose guard is AmbientVol. The
// PlayerPrefsManager variant writes none of them.
const std::vector<std::string> kSoundStepKeys = {"SoundEnabled", "AmbientVol", "EngineVol",
                                                 "ButtonVol",    "BusFxVol",   "MusicVol",
                                                 "Steer",        "Traffic"};

// A value of the same type that differs from v.
PrefValue changed(const PrefValue& v) {
  // Coins goes from 500 to 580 and a volume from 0.5 to 0.75. A quarter is exact in binary, so the
  // floats can be compared for plain equality after being stored.
  if (auto i = std::get_if<int>(&v)) return *i + 80;
  if (auto f = std::get_if<float>(&v)) return *f + 0.25f;
  return std::get<std::string>(v) + "-changed";
}

// Picks the setter from the type the value holds, so the store keeps that type and a later
// comparison does not fail on type alone.
void put(Preferences& p, const std::string& key, const PrefValue& v) {
  if (auto i = std::get_if<int>(&v)) {
    p.setInt(key, *i);
  } else if (auto f = std::get_if<float>(&v)) {
    p.setFloat(key, *f);
  } else {
    p.setString(key, std::get<std::string>(v));
  }
}

// Goes through both maps: the first loop finds missing and wrong keys, the second finds keys
// nobody expected. Failures are not fatal, so one run names every key that differs.
void expectValues(const Preferences& p, const Values& expected) {
  Values actual = snapshot(p);
  for (const auto& [key, value] : expected) {
    auto it = actual.find(key);
    if (it == actual.end()) {
      ADD_FAILURE() << "missing " << key;
    } else {
      EXPECT_EQ(it->second, value)
          << key << " is " << show(it->second) << ", expected " << show(value);
    }
  }
  for (const auto& [key, value] : actual) {
    EXPECT_TRUE(expected.contains(key)) << "unexpected " << key << " = " << show(value);
  }
}

// --- Load_Scene variant ---------------------------------------------------------------------

TEST(FirstRunDefaults, FirstStartWritesEveryDefault) {
  Preferences p;
  writeFirstRunDefaults(p);
  expectValues(p, firstStartValues());
}

// The first step has no guard, so Vehicle0 and CameFromScene are rewritten at every start. The
// other steps see their guard key present and write nothing, whatever value it holds.
TEST(FirstRunDefaults, LaterStartRewritesOnlyVehicle0AndCameFromScene) {
  Preferences p;
  writeFirstRunDefaults(p);
  Values played;
  for (const auto& [key, value] : firstStartValues()) {
    played[key] = changed(value);
    put(p, key, played[key]);
  }
  // Replaces the 580 from the loop with an amount below the default, to show that the guard asks
  // whether the key is there and not how much it holds.
  p.setInt("Coins", 80);
  played["Coins"] = 80;

  writeFirstRunDefaults(p);

  Values expected = played;
  expected["Vehicle0"] = std::string("Unlocked");
  expected["CameFromScene"] = 0;
  expectValues(p, expected);
}

// Each case deletes keys from a played store (every value changed) and names the keys the next
// start must write back; every other key keeps its played value or stays absent.
struct GuardCase {
  const char* name;
  std::vector<std::string> deleted;
  std::vector<std::string> restored;
};

class FirstRunGuardTest : public ::testing::TestWithParam<GuardCase> {};

// Starts from a store in which every key has moved off its default, so a key that was rewritten
// can be told from one that was left alone.
TEST_P(FirstRunGuardTest, OnePresenceTestGuardsEachStep) {
  const GuardCase& c = GetParam();
  Preferences p;
  Values expected;
  for (const auto& [key, value] : firstStartValues()) {
    expected[key] = changed(value);
    put(p, key, expected[key]);
  }
  for (const auto& key : c.deleted) {
    p.deleteKey(key);
    expected.erase(key);
  }
  // Runs after the deleted keys are erased, so a key that is both deleted and restored ends up
  // expected at its default. at() throws if a case names a key outside the table.
  for (const auto& key : c.restored) expected[key] = firstStartValues().at(key);
  expected["Vehicle0"] = std::string("Unlocked");
  expected["CameFromScene"] = 0;

  writeFirstRunDefaults(p);
  expectValues(p, expected);
}

// Deleting a guard brings back its whole step: without LevelsUnlocked_night, even a NightWeather
// played to 80 returns to 0. Deleting a key that guards nothing, such as NightWeather or MusicVol,
// leaves it absent, because its step's guard is still there. The case names become test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, FirstRunGuardTest,
    ::testing::Values(
        GuardCase{"CoinsAbsent", {"Coins"}, {"Coins"}},
        GuardCase{"NightWeatherDeletedStaysAbsent", {"NightWeather"}, {}},
        GuardCase{"NightProgressAbsentRestoresAllSeven",
                  {"LevelsUnlocked_night"},
                  {"LevelsUnlocked_night", "LevelsUnlocked_snow", "NightWeather", "SnowWeather",
                   "HighWayMode", "FreeMode", "CompleteChallenges"}},
        GuardCase{"OneProgressCounterAbsent",
                  {"CheckPoint_LevelsUnlocked_s"},
                  {"CheckPoint_LevelsUnlocked_s"}},
        GuardCase{"MusicVolDeletedStaysAbsent", {"MusicVol"}, {}},
        GuardCase{"AmbientVolAbsentRestoresSoundSteerTraffic", {"AmbientVol"}, kSoundStepKeys},
        GuardCase{"OneLevelFlagAbsent", {"level3"}, {"level3"}},
        GuardCase{"FirstTimePlayAbsent", {"FirstTimePlay"}, {"FirstTimePlay"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstRunDefaults, NightWeatherDeletedReadsZero) {
  Preferences p;
  writeFirstRunDefaults(p);
  p.setInt("NightWeather", 1);
  p.deleteKey("NightWeather");
  writeFirstRunDefaults(p);
  EXPECT_FALSE(p.hasKey("NightWeather"));
  // An absent int reads as 0, so the deleted flag counts as off although no start writes it back.
  EXPECT_EQ(p.getInt("NightWeather"), 0);
}

TEST(FirstRunDefaults, StepsRunInTheListedOrder) {
  std::vector<std::pair<std::string, std::string>> order;  // (guard, first key written)
  for (const DefaultStep& s : firstRunDefaultSteps()) {
    // front() needs at least one write in every step.
    order.emplace_back(std::string(s.guard), std::string(s.writes.front().key));
  }
  // AmbientVol is the only guard that differs from the first key its step writes, so the order of
  // the writes inside that step matters here as well.
  EXPECT_THAT(
      order,
      ::testing::ElementsAre(
          std::pair<std::string, std::string>{"", "Vehicle0"},
          std::pair<std::string, std::string>{"Coins", "Coins"},
          std::pair<std::string, std::string>{"Parking_LevelsUnlocked_s",
                                              "Parking_LevelsUnlocked_s"},
          std::pair<std::string, std::string>{"CheckPoint_LevelsUnlocked_s",
                                              "CheckPoint_LevelsUnlocked_s"},
          std::pair<std::string, std::string>{"LevelsUnlocked_s", "LevelsUnlocked_s"},
          std::pair<std::string, std::string>{"LevelsUnlocked_night", "LevelsUnlocked_night"},
          std::pair<std::string, std::string>{"FirstTimePlay", "FirstTimePlay"},
          std::pair<std::string, std::string>{"AmbientVol", "SoundEnabled"},
          std::pair<std::string, std::string>{"level1", "level1"},
          std::pair<std::string, std::string>{"level2", "level2"},
          std::pair<std::string, std::string>{"level3", "level3"},
          std::pair<std::string, std::string>{"level4", "level4"}));
}

// --- Across restarts, on a real file -------------------------------------------------------

class FirstRunFileTest : public ::testing::Test {
 protected:
  // mkdtemp() replaces the X characters in place, so it needs a writable buffer, and it creates a
  // directory of its own for each test.
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "citybus-state-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code, a failed cleanup does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
};

TEST_F(FirstRunFileTest, PlayerWithEightyCoinsKeepsThemOnTheNextStart) {
  {
    // The inner block ends this store's life before the next one opens the same directory, as a
    // restart of the game would.
    Preferences p(dir_);
    writeFirstRunDefaults(p);
    EXPECT_EQ(p.getInt("Coins"), 500);
    p.setInt("Coins", 80);
    p.setInt("CameFromScene", 4);
    p.setString("Vehicle0", "Locked");
  }
  Preferences p(dir_);
  writeFirstRunDefaults(p);
  EXPECT_EQ(p.getInt("Coins"), 80);
  EXPECT_EQ(p.getInt("CameFromScene"), 0);
  EXPECT_EQ(p.getString("Vehicle0"), "Unlocked");
}

TEST_F(FirstRunFileTest, GarbageSaveFileIsSetAsideAndTheDefaultsGiveFiveHundredCoins) {
  {
    Preferences p(dir_);
    writeFirstRunDefaults(p);
    p.setInt("Coins", 80);
  }
  std::filesystem::path file = dir_ / Preferences::kFileName;
  // Written only after the store above is gone, so that store cannot save over the garbage. The
  // temporary stream closes at the end of the statement, before the file is opened again.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(3000, '\x7f');

  Preferences p(dir_);
  // Fatal, because the path is dereferenced on the next line.
  ASSERT_TRUE(p.setAsidePath().has_value());
  EXPECT_TRUE(std::filesystem::exists(*p.setAsidePath()));
  writeFirstRunDefaults(p);
  EXPECT_EQ(p.getInt("Coins"), 500);
  // The 80 coins saved earlier must not come back: the store starts from nothing and gets the full
  // set of defaults.
  expectValues(p, firstStartValues());
}

// --- PlayerPrefsManager variant ---------------------------------------------------------------

class PrefsManagerVariantTest : public ::testing::Test {
 protected:
  // Both hooks are process-wide and may hold references to a test's local variables, so they must
  // not stay installed for the next test.
  void TearDown() override {
    setDeviceMemoryQuery(nullptr);
    setQualityLevelHook(nullptr);
  }
};

TEST_F(PrefsManagerVariantTest, WritesNoVolumesSteeringOrTraffic) {
  Preferences p;
  writePlayerPrefsManagerDefaults(p);
  Values expected = firstStartValues();
  for (const auto& key : kSoundStepKeys) expected.erase(key);
  expectValues(p, expected);
  // The volumes are absent, and an absent float reads as 0.
  for (const char* volume : {"MusicVol", "AmbientVol", "EngineVol", "ButtonVol", "BusFxVol"}) {
    EXPECT_EQ(p.getFloat(volume), 0.0f) << volume;
  }
}

TEST_F(PrefsManagerVariantTest, LaterStartKeepsProgress) {
  Preferences p;
  writePlayerPrefsManagerDefaults(p);
  p.setInt("Coins", 80);
  p.setInt("CameFromScene", 3);
  writePlayerPrefsManagerDefaults(p);
  EXPECT_EQ(p.getInt("Coins"), 80);
  // This variant also resets CameFromScene at every start, while Coins keeps its 80.
  EXPECT_EQ(p.getInt("CameFromScene"), 0);
}

TEST_F(PrefsManagerVariantTest, PicksQualityFromMemoryBeforeWriting) {
  struct Case {
    int memoryMb;
    int level;
  };
  // The step lies at 2200 MB: 2200 gives level 1 and 2199 gives level 0. A memory size of 0 also
  // gives level 0.
  for (Case c : {Case{8192, 1}, Case{2200, 1}, Case{2199, 0}, Case{512, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.memoryMb);
    Preferences p;
    std::vector<std::pair<int, bool>> calls;
    // Starts false, so the check below fails too if the hook is never called.
    bool storeWasEmpty = false;
    setDeviceMemoryQuery([&] { return c.memoryMb; });
    setQualityLevelHook([&](int level, bool expensive) {
      calls.emplace_back(level, expensive);
      storeWasEmpty = p.entries().empty();
    });
    writePlayerPrefsManagerDefaults(p);
    // Exactly one call is allowed, and its second argument is true at either level.
    EXPECT_THAT(calls, ::testing::ElementsAre(std::pair{c.level, true}));
    EXPECT_TRUE(storeWasEmpty) << "the quality level is set before any default is written";
  }
}

TEST_F(PrefsManagerVariantTest, StandInQualitySwitchRemembersTheLevel) {
  setDeviceMemoryQuery([] { return 4096; });
  Preferences p;
  writePlayerPrefsManagerDefaults(p);
  EXPECT_EQ(lastQualityLevel(), 1);
  // The store already holds the defaults by now, yet the level drops from 1 to 0: the quality
  // choice is made at every start and has no guard.
  setDeviceMemoryQuery([] { return 1024; });
  writePlayerPrefsManagerDefaults(p);
  EXPECT_EQ(lastQualityLevel(), 0);
}

TEST(FirstRunDefaults, ApplyUsesThePublishedStore) {
  Preferences p;
  // applyFirstRunDefaults() takes no store and finds this one through the scope.
  Preferences::Scope scope(p);
  applyFirstRunDefaults();
  EXPECT_EQ(p.getInt("Coins"), 500);
}

}  // namespace

// A value set before the first start (the --set-pref path) survives that start: the step that
// writes it runs first, whole, and then no more.
TEST(FirstRunStepsOf, ASetValueSurvivesTheFirstStart) {
  struct Case {
    const char* key;
    PrefValue value;
  };
  const Case cases[] = {
      {"Traffic", 3},         // written by the sound step, not its guard
      {"AmbientVol", 0.25f},  // the sound step's guard itself
      {"Coins", 42},          // a step of its own
      {"LevelsUnlocked_snow", 2},
  };
  for (const Case& c : cases) {
    Preferences prefs;
    // The step must run before the value is put. If Traffic alone were stored, AmbientVol would be
    // missing and the first start would write Traffic back to 1. If AmbientVol alone were stored,
    // the guard would hold and SoundEnabled, Steer and the rest would never be written.
    writeFirstRunStepsOf(prefs, c.key);
    put(prefs, c.key, c.value);
    writeFirstRunDefaults(prefs);
    Values expected = firstStartValues();
    expected[c.key] = c.value;
    EXPECT_EQ(snapshot(prefs), expected) << c.key;
  }
}

TEST(FirstRunStepsOf, LeavesAStartedSaveAndOtherStepsAlone) {
  Preferences started;
  writeFirstRunDefaults(started);
  started.setInt("Traffic", 2);
  // The guard of the sound step is already present, so nothing is written and Traffic keeps its 2.
  writeFirstRunStepsOf(started, "Traffic");
  EXPECT_EQ(started.getInt("Traffic"), 2);

  Preferences fresh;
  // Only the step containing Traffic runs. Steer arrives with it, while Coins, which has its own
  // step, stays absent.
  writeFirstRunStepsOf(fresh, "Traffic");
  EXPECT_FALSE(fresh.hasKey("Coins"));
  EXPECT_EQ(fresh.getInt("Traffic"), 1);
  EXPECT_FLOAT_EQ(fresh.getFloat("Steer"), 1.0f);
}
