// What the program does with the save file a player already has: a newer build's save and a
// save with one bad entry survive a run and a look, a full disk fails the run loudly, and two
// games on one save both keep their earnings.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

#include "platform/prefs/preferences.h"
#include "platform/prefs/sqlite_database.h"
#include "program_fixture.h"
#include "run_citybus.h"
#include "tests/support/small_disk.h"

namespace fs = std::filesystem;
using apptest::Program;
using apptest::runCitybus;
using apptest::runCitybusCaptured;

namespace {

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string, so two
// missing files would compare equal.
std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Edits the save behind the program's back. The ASSERT needs a void function and ends only this
// one: a failed statement marks the test failed, but the caller carries on.
void sql(const fs::path& file, const char* statement) {
  platform::SqliteDatabase db(file);
  ASSERT_TRUE(db.exec(statement)) << db.error().message;
}

// The --prefs line of a key: "key\ttype\tvalue\tstate".
std::string prefsLine(const std::string& listing, const std::string& key) {
  std::size_t at = listing.find(key + "\t");
  // A hit counts only at the start of the listing or right after a newline. Looking up "Vol" would
  // first hit the tail of "MusicVol\t", so the search resumes one character further on.
  while (at != std::string::npos && at != 0 && listing[at - 1] != '\n') {
    at = listing.find(key + "\t", at + 1);
  }
  if (at == std::string::npos) return "";
  // On a last line with no newline, find gives npos and the length is still larger than what
  // remains, so substr stops at the end of the text.
  return listing.substr(at, listing.find('\n', at) - at);
}

class SaveFile : public Program {
 protected:
  fs::path save() const { return fs::path(data()) / "prefs.sqlite"; }
  // A player's save: 900 coins, route 4 open.
  void writeProgress() {
    // Coins and MusicVol are set away from the defaults the tests below expect (500 and 0.5), so a
    // key that fell back can be told from one that was kept.
    ASSERT_EQ(runCitybus({"--data-dir", data(), "--set-pref", "Coins=900", "--set-pref",
                          "LevelsUnlocked_s=4", "--set-pref", "MusicVol=0.25", "--prefs"}),
              0);
  }
  std::vector<std::string> dataFiles() const {
    std::vector<std::string> names;
    // The directory has to exist already, or the iterator throws. A backup or side file left next
    // to the save would appear in this list.
    for (const auto& e : fs::directory_iterator(data())) {
      // The services' event logs (analytics, reminders) are not save files.
      if (e.path().extension() == ".jsonl") continue;
      names.push_back(e.path().filename());
    }
    return names;
  }
};

}  // namespace

TEST_F(SaveFile, NewerVersionsSaveIsLeftByteIdenticalByALookAndByARun) {
  writeProgress();
  sql(save(), "PRAGMA user_version = 2");
  // Taken after the version is raised, so it is the edited file that has to stay identical.
  const std::string before = bytesOf(save());
  const auto filesBefore = dataFiles();

  auto look = runCitybusCaptured({"--data-dir", data(), "--prefs"});
  EXPECT_EQ(look.code, 0) << look.err;
  EXPECT_EQ(prefsLine(look.out, "Coins"), "Coins\tint\t900\tstored");
  EXPECT_NE(look.err.find("newer version"), std::string::npos) << look.err;
  EXPECT_EQ(bytesOf(save()), before);

  auto run = runCitybusCaptured(
      {"--headless", "--data-dir", data(), "--seconds", "1", "--report", file("r.json")});
  // The failed run still writes its report, which the checks below read.
  EXPECT_EQ(run.code, 1) << "progress that is not kept fails the run";
  EXPECT_NE(run.err.find("Progress could not be saved"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("newer version"), std::string::npos) << run.err;
  EXPECT_EQ(readJson(file("r.json"))["coins"], 900) << "the run played with the save's values";
  EXPECT_NE(readJson(file("r.json"))["save_error"], "");

  // Unlike the plain look above, which warns and exits 0, a change that cannot be stored has to
  // exit 1.
  auto setPref = runCitybusCaptured({"--data-dir", data(), "--set-pref", "Coins=5", "--prefs"});
  EXPECT_EQ(setPref.code, 1);
  EXPECT_NE(setPref.err.find("newer version"), std::string::npos) << setPref.err;

  EXPECT_EQ(bytesOf(save()), before);
  EXPECT_EQ(dataFiles(), filesBefore) << "nothing set aside, nothing added";
}

// One way of damaging the save made by writeProgress. The name becomes part of the test's name, so
// it has to be unique and hold only letters, digits or underscores.
struct BadEntry {
  const char* name;
  const char* sql;
  const char* key;       // the key that falls back to its default
  const char* default_;  // the --prefs value it then shows
};

const BadEntry kBadEntries[] = {
    {"MusicVolLoud", "UPDATE prefs SET value = 'loud' WHERE key = 'MusicVol'", "MusicVol", "0.5"},
    {"CoinsNull", "UPDATE prefs SET value = NULL WHERE key = 'Coins'", "Coins", "500"},
    {"CoinsText", "UPDATE prefs SET type = 'string', value = 'lots' WHERE key = 'Coins'", "Coins",
     "500"},
};

class BadEntrySave : public SaveFile, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(BadEntrySave, OnlyTheBadKeyFallsBackAndALookChangesNothing) {
  const BadEntry& c = GetParam();
  writeProgress();
  sql(save(), c.sql);
  const std::string before = bytesOf(save());

  auto look = runCitybusCaptured({"--data-dir", data(), "--prefs"});
  EXPECT_EQ(look.code, 0) << look.err;
  EXPECT_EQ(bytesOf(save()), before) << "--prefs never changes the file";
  EXPECT_NE(look.err.find(std::string("'") + c.key + "'"), std::string::npos) << look.err;
  // The keys are compared through std::string because == on two char pointers would compare
  // addresses. For CoinsText the expected line is "Coins\tint\t500\tdefault": the type shown is
  // int although the row now says string.
  EXPECT_EQ(prefsLine(look.out, c.key),
            std::string(c.key) + (c.key == std::string("Coins") ? "\tint\t" : "\tfloat\t") +
                c.default_ + "\tdefault");
  EXPECT_EQ(prefsLine(look.out, "LevelsUnlocked_s"), "LevelsUnlocked_s\tint\t4\tstored");
  if (c.key != std::string("Coins")) {
    EXPECT_EQ(prefsLine(look.out, "Coins"), "Coins\tint\t900\tstored");
  }

  // This run may write to the save, so the byte comparison comes before it and only single values
  // are checked after it.
  ASSERT_EQ(runCitybus({"--headless", "--data-dir", data(), "--seconds", "1"}), 0);
  EXPECT_EQ(dataFiles(), std::vector<std::string>{"prefs.sqlite"}) << "nothing set aside";
  // The program has exited by now, since runCitybus waits for it. With parentheses in place of the
  // braces this line would declare a function.
  platform::Preferences after{fs::path(data())};
  EXPECT_EQ(after.getInt("LevelsUnlocked_s"), 4);
  EXPECT_EQ(after.getInt("Coins"), c.key == std::string("Coins") ? 500 : 900)
      << "a bad Coins gets the first-run balance back; a good one is kept";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadEntrySave, ::testing::ValuesIn(kBadEntries),
                         [](const auto& info) { return std::string(info.param.name); });

// The first start writes "Traffic" among its sound defaults; a value set on a fresh save must
// not be overwritten by it (it once silently became 1).
TEST_F(SaveFile, SetPrefOnAFreshSaveOutlivesTheFirstStart) {
  ASSERT_EQ(runCitybus({"--data-dir", data(), "--set-pref", "Traffic=3", "--set-pref",
                        "AmbientVol=0.25", "--prefs"}),
            0);
  ASSERT_EQ(runCitybus({"--headless", "--data-dir", data(), "--seconds", "1"}), 0);
  platform::Preferences after{fs::path(data())};
  // The fallback of -1 tells a key missing from the save apart from one holding a default.
  EXPECT_EQ(after.getInt("Traffic", -1), 3);
  EXPECT_FLOAT_EQ(after.getFloat("AmbientVol", -1), 0.25f);
  EXPECT_FLOAT_EQ(after.getFloat("MusicVol", -1), 0.5f);  // the rest of that step
}

TEST_F(SaveFile, LookingAtADamagedFileLeavesItWhereItIs) {
  fs::create_directories(data());
  // The temporary stream closes at the end of the statement, so all 4096 bytes are on disk before
  // they are read back. They lack the header SQLite expects.
  std::ofstream(save(), std::ios::binary) << std::string(4096, 'Z');
  const std::string before = bytesOf(save());
  auto look = runCitybusCaptured({"--data-dir", data(), "--prefs"});
  EXPECT_EQ(look.code, 0);
  EXPECT_EQ(bytesOf(save()), before);
  EXPECT_EQ(dataFiles(), std::vector<std::string>{"prefs.sqlite"});
}

TEST_F(SaveFile, FullDiskShowsTheMessageAndFailsTheRun) {
  SmallDisk disk;
  if (!disk.ready()) GTEST_SKIP() << disk.skipReason();
  const std::string dataDir = disk.path().string();
  // The save has to be written while there is still room, as the later checks need the 620 coins
  // in it.
  ASSERT_EQ(runCitybus({"--data-dir", dataDir, "--set-pref", "Coins=620", "--prefs"}), 0);
  disk.fill();

  auto run = runCitybusCaptured({"--headless", "--data-dir", dataDir, "--route", "1", "--seconds",
                                 "2", "--report", file("r.json")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("Progress could not be saved: the disk is full"), std::string::npos)
      << run.err;
  nlohmann::json report = readJson(file("r.json"));
  EXPECT_NE(report["save_error"].get<std::string>().find("disk is full"), std::string::npos);

  disk.unfill();
  // With space back, the same save has to load and store normally. Reading 620 shows the failed
  // run did not damage the earlier value, and the separate report name keeps the first run's
  // report from being mistaken for this one.
  auto again = runCitybusCaptured(
      {"--headless", "--data-dir", dataDir, "--seconds", "1", "--report", file("r2.json")});
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(readJson(file("r2.json"))["save_error"], "");
  EXPECT_EQ(readJson(file("r2.json"))["coins"], 620);
}
