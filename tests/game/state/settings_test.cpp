/*
 * Checks how the game settings are read: JSON text or a file becomes a Settings value, bad input
 * becomes a SettingsError, and one shared instance loads from the current asset directory. Tests
 * that call parse or load pass their input directly and share nothing. The tests that call
 * setAssetDirectory change process-wide state, so each sets the directory it needs before it
 * reads.
 */
#include "game/state/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using ::testing::HasSubstr;

std::filesystem::path sourceAssets() {
  return std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets";
}

// Both lists must be as long as TotalLevels, so a level added to the shipped file needs an entry
// in each.
TEST(Settings, ShippedFileLoads) {
  Settings s = Settings::load(sourceAssets() / "Settings.json");
  EXPECT_EQ(s.TotalLevels, 15);
  EXPECT_EQ(s.LevelsTime.size(), 15u);
  EXPECT_EQ(s.UnlockLevel.size(), 15u);
  EXPECT_TRUE(s.UseCarSelection);
}

TEST(Settings, MissingEntriesTakeDefaultsAndCommentsAreAllowed) {
  Settings s = Settings::parse(
      "// the record\n{ \"TotalLevels\": 3, /* seconds */ \"LevelsTime\": [10, 20] }", "t.json");
  EXPECT_EQ(s.TotalLevels, 3);
  EXPECT_EQ(s.LevelsTime, (std::vector<int>{10, 20}));
  // A default-constructed Settings is the reference, so changing a default in the struct does not
  // break this test.
  Settings defaults;
  EXPECT_EQ(s.UseTime, defaults.UseTime);
  EXPECT_EQ(s.UnlockLevel, defaults.UnlockLevel);
  EXPECT_NO_THROW(Settings::parse("{}", "empty.json"));
}

TEST(Settings, BadFilesStopWithFileEntryAndFault) {
  struct Case {
    const char* json;
    // Every string listed must appear in the message, so a case can pin both the entry and the
    // kind of fault.
    std::vector<const char*> mentions;  // besides the file name
  };
  // The numeric rows separate wrong type from wrong size: 1.5 is not whole, 99999999999 is too big
  // for 32 bits, and 18446744073709551615 is 2^64 - 1, which would turn into -1 if squeezed into a
  // signed 64-bit integer. Faults inside a list must name the index, as in LevelsTime[1].
  const Case cases[] = {
      {"{ \"TotalLevels\": 15, }", {"not valid JSON"}},
      {"", {"not valid JSON"}},
      {"[1, 2]", {"expected an object"}},
      {"{\"TotalLevel\": 15}", {"'TotalLevel'", "unknown entry"}},
      {"{\"LockLevels\": 1}", {"'LockLevels'", "true or false"}},
      {"{\"TotalLevels\": -1}", {"'TotalLevels'", "out of range"}},
      {"{\"TotalLevels\": 1.5}", {"'TotalLevels'", "whole number"}},
      {"{\"TotalLevels\": 99999999999}", {"'TotalLevels'", "out of range"}},
      {"{\"TotalLevels\": 18446744073709551615}", {"'TotalLevels'", "out of range"}},
      {"{\"TotalLevels\": \"15\"}", {"'TotalLevels'", "whole number"}},
      {"{\"LevelsTime\": [1, \"x\"]}", {"'LevelsTime[1]'", "whole number"}},
      {"{\"UnlockLevel\": [0, -5]}", {"'UnlockLevel[1]'", "out of range"}},
      {"{\"LevelsTime\": 300}", {"'LevelsTime'", "array"}},
      {"{\"font\": 3}", {"'font'", "string"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Settings::parse(c.json, "assets/Settings.json");
      // Reached only when parse returns without throwing; the failure is not fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      EXPECT_THAT(e.what(), HasSubstr("assets/Settings.json"));
      for (const char* m : c.mentions) EXPECT_THAT(e.what(), HasSubstr(m));
    }
  }
}

TEST(Settings, InstanceLoadsOnFirstUseAndRetriesAfterAFault) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "citybus-settings-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
  // buffer.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::filesystem::path badDir = pattern;

  Settings::setAssetDirectory(badDir);
  try {
    Settings::Instance();
    ADD_FAILURE() << "a missing file must stop";
  } catch (const SettingsError& e) {
    EXPECT_THAT(e.what(), HasSubstr((badDir / "Settings.json").string()));
  }
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // Instance reads it.
  std::ofstream(badDir / "Settings.json") << "{\"UseTime\": \"yes\"}";
  EXPECT_THROW(Settings::Instance(), SettingsError);

  Settings::setAssetDirectory(sourceAssets());
  Settings& first = Settings::Instance();
  EXPECT_EQ(first.TotalLevels, 15);
  // After a successful load, later calls must return the same object, as callers may hold the
  // reference.
  EXPECT_EQ(&Settings::Instance(), &first);
  std::filesystem::remove_all(badDir);
}

TEST(Settings, AssetDirectoryIsFoundFromTheWorkingDirectory) {
  std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(CITYBUS_SOURCE_DIR) / "game");
  // Cleared so that a value inherited from the shell cannot influence the lookup.
  unsetenv("CITYBUS_ASSETS_DIR");
  Settings::setAssetDirectory({});
  // An empty override means "look for it".
  std::filesystem::path found = Settings::assetDirectory();
  // Restored before the check, so a failed expectation does not leave later tests in another
  // directory.
  std::filesystem::current_path(saved);
  // Compares the directories themselves, so a differently spelled path to the same place passes.
  EXPECT_TRUE(std::filesystem::equivalent(found, sourceAssets())) << found;
}

}  // namespace
