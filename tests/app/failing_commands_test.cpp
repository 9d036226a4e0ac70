// Commands that cannot do what they were asked say so: output files that cannot be written, a
// --set-pref that cannot be stored. And --prefs shows the whole key table.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/prefs/preferences.h"
#include "platform/prefs/sqlite_database.h"
#include "program_fixture.h"
#include "run_citybus.h"

namespace fs = std::filesystem;
using apptest::Program;
using apptest::runCitybus;
using apptest::runCitybusCaptured;

namespace {

struct OutputOption {
  const char* option;
  std::vector<std::string> display;  // what the option needs to produce its file
};

const OutputOption kOutputs[] = {
    {"--report", {"--headless"}},
    {"--dump-ui", {"--headless"}},
    {"--screenshot", {"--offscreen"}},
};

bool canWriteInto(const fs::path& folder) {
  fs::path probe = folder / "probe";
  bool ok = static_cast<bool>(std::ofstream(probe));
  fs::remove(probe);
  return ok;
}

}  // namespace

TEST_F(Program, OutputFileThatCannotBeWrittenFailsBeforeTheRunAndNamesThePath) {
  fs::create_directories(dir_ / "read-only");
  fs::permissions(dir_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
  writeFile("plain.txt", "a file, not a folder");
  struct Place {
    const char* what;
    std::string path;
  };
  std::vector<Place> places = {
      {"a folder that does not exist", file("no-such-folder/out")},
      {"a folder that is a file", file("plain.txt/out")},
      {"the path is a folder", dir_.string()},
      {"a system folder nobody writes into", "/proc/citybus-out"},
  };
  // Root writes into a read-only folder all the same, so that row only means something for
  // other users.
  if (!canWriteInto(dir_ / "read-only"))
    places.push_back({"a read-only folder", file("read-only/out")});

  for (const OutputOption& out : kOutputs) {
    for (const Place& place : places) {
      SCOPED_TRACE(std::string(out.option) + " into " + place.what);
      // A report that can be written beside the bad one shows whether the run happened.
      std::vector<std::string> args = out.display;
      args.insert(args.end(),
                  {"--route", "1", "--frames", "30", "--data-dir", data(), out.option, place.path});
      if (std::string(out.option) != "--report") {
        args.insert(args.end(), {"--report", file("good.json")});
      }
      auto r = runCitybusCaptured(args);
      EXPECT_EQ(r.code, 1);
      EXPECT_NE(r.err.find(out.option), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(place.path), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(file("good.json"))) << "the run went ahead";
    }
  }
}

TEST_F(Program, OutputFileWhoseWriteFailsAtTheEndFailsTheRun) {
  // /dev/full opens like any file and refuses every byte, as a full disk does.
  for (const OutputOption& out : kOutputs) {
    SCOPED_TRACE(out.option);
    std::vector<std::string> args = out.display;
    args.insert(args.end(), {"--frames", "5", "--data-dir", data(), out.option, "/dev/full"});
    auto r = runCitybusCaptured(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
  }
}

TEST_F(Program, ScreenshotOfAHeadlessRunIsRefusedAtOnce) {
  auto r =
      runCitybusCaptured({"--headless", "--data-dir", data(), "--screenshot", file("shot.png")});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << r.err;
}

TEST_F(Program, RefusedSetPrefNamesTheKeyAndStoresNothing) {
  struct Case {
    std::string assignment;
    const char* key;
    const char* range = "";  // the range the message names, for a value outside it
  };
  const Case cases[] = {
      {"NoSuchKey=1", "NoSuchKey"},         // not in the key table
      {"Coins=lots", "Coins"},              // not an int
      {"Steer=0.5.1", "Steer"},             // not a float
      {"Vehicle01=Unlocked", "Vehicle01"},  // no bus is written with a leading zero
      // Values outside the key's range.
      {"Coins=-1", "Coins", "from 0 to 999999999"},
      {"Coins=1000000000", "Coins", "from 0 to 999999999"},
      {"TorqueLevel0=2147483647", "TorqueLevel0", "from 0 to 5"},
      {"routeUnlocked=16", "routeUnlocked", "from 1 to 15"},
      {"Steer=1.01", "Steer", "from 0 to 1"},
      {"Vehicle2=Sold", "Vehicle2", "'Locked' or 'Unlocked'"},
      {"PlayerName=" + std::string(33, 'n'), "PlayerName", "at most 32 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    auto r = runCitybusCaptured(
        {"--data-dir", data(), "--set-pref", "Coins=9", "--set-pref", c.assignment, "--prefs"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.key), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.range), std::string::npos) << r.err;
  }
  platform::Preferences prefs{fs::path(data())};
  EXPECT_FALSE(prefs.hasKey("Coins"));
}

TEST_F(Program, SetPrefThatCannotReachTheSaveFileFailsAndNamesTheKey) {
  ASSERT_EQ(runCitybus({"--data-dir", data(), "--set-pref", "Coins=10", "--prefs"}), 0);
  // Another process holds the save: a write lock lets the program read but not commit; an
  // exclusive lock keeps it from even reading.
  for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
    SCOPED_TRACE(lock);
    platform::SqliteDatabase other(fs::path(data()) / "prefs.sqlite");
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(other.exec(lock));
    auto r = runCitybusCaptured({"--data-dir", data(), "--set-pref", "Coins=99", "--prefs"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Coins"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("prefs.sqlite"), std::string::npos) << r.err;
    other.exec("ROLLBACK");
  }
  platform::Preferences prefs{fs::path(data())};
  EXPECT_EQ(prefs.getInt("Coins"), 10);
}

namespace {

struct Listed {
  std::string type, value, state;
};

std::map<std::string, Listed> parseListing(const std::string& text) {
  std::map<std::string, Listed> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cols;
    std::istringstream fields(line);
    std::string col;
    while (std::getline(fields, col, '\t')) cols.push_back(col);
    if (cols.size() == 3) cols.push_back("");  // an empty string value
    EXPECT_EQ(cols.size(), 4u) << line;
    if (cols.size() == 4) rows[cols[0]] = {cols[1], cols[2], cols[3]};
  }
  return rows;
}

}  // namespace

TEST_F(Program, PrefsListsEveryKeyOfTheTableAsStoredOrDefault) {
  auto fresh = runCitybusCaptured({"--data-dir", data(), "--prefs"});
  ASSERT_EQ(fresh.code, 0) << fresh.err;
  auto rows = parseListing(fresh.out);
  // Nothing is stored before the first start: the first-run defaults where they exist, else
  // the key's default in the table (what a read of the absent key gives).
  struct Expect {
    const char* key;
    Listed row;
  };
  for (const Expect& e : {
           Expect{"Coins", {"int", "500", "default"}},
           Expect{"Steer", {"float", "1", "default"}},
           Expect{"MusicVol", {"float", "0.5", "default"}},
           Expect{"Vehicle0", {"string", "Unlocked", "default"}},
           Expect{"Vehicle1", {"string", "Locked", "default"}},
           Expect{"Cam", {"int", "1", "default"}},
           Expect{"PD_CurrentLevel", {"int", "1", "default"}},
           Expect{"Speed2", {"int", "0", "default"}},
           Expect{"CurrentChallenge", {"int", "0", "default"}},
           Expect{"PlayerName", {"string", "", "default"}},
       }) {
    SCOPED_TRACE(e.key);
    ASSERT_TRUE(rows.contains(e.key));
    EXPECT_EQ(rows[e.key].type, e.row.type);
    EXPECT_EQ(rows[e.key].value, e.row.value);
    EXPECT_EQ(rows[e.key].state, e.row.state);
  }

  auto set = runCitybusCaptured({"--data-dir", data(), "--set-pref", "Coins=77", "--set-pref",
                                 "PlayerName=Ada", "--set-pref", "Speed7=3", "--prefs"});
  ASSERT_EQ(set.code, 0) << set.err;
  auto after = parseListing(set.out);
  EXPECT_EQ(after.size(), rows.size() + 1) << "a bus beyond the garage shows once stored";
  EXPECT_EQ(after["Coins"].value, "77");
  EXPECT_EQ(after["Coins"].state, "stored");
  EXPECT_EQ(after["PlayerName"].value, "Ada");
  EXPECT_EQ(after["PlayerName"].state, "stored");
  EXPECT_EQ(after["Speed7"].state, "stored");
  EXPECT_EQ(after["Steer"].state, "default");

  {  // a key some other build wrote is shown too, marked as not the game's
    platform::Preferences prefs{fs::path(data())};
    prefs.setInt("OldKey", 4);
  }
  auto odd = parseListing(runCitybusCaptured({"--data-dir", data(), "--prefs"}).out);
  EXPECT_EQ(odd["OldKey"].state, "stored, not a game key");
}
