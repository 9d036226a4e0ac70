/*
 * Starts the citybus binary with various command lines and checks its exit code, then what it left
 * behind: the JSON report, or the save reopened through platform::Preferences. Runs within one
 * test share the fixture's data folder, so a later run sees what an earlier one saved, while other
 * tests start without it. A refused command line is expected to exit with 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/prefs/preferences.h"
#include "program_fixture.h"
#include "run_citybus.h"

namespace fs = std::filesystem;
using apptest::runCitybus;

using apptest::Program;

TEST_F(Program, HeadlessRunReportsFirstRunCoinsThenKeepsAChangedBalance) {
  ASSERT_EQ(runCitybus(
                {"--headless", "--frames", "10", "--report", file("r.json"), "--data-dir", data()}),
            0);
  auto r = readJson(file("r.json"));
  EXPECT_EQ(r["coins"], 500);
  EXPECT_EQ(r["frames"], 10);
  // A headless frame advances the clock by 1/60 s, so ten frames give about 0.1667 s.
  EXPECT_NEAR(r["game_time"].get<double>(), 10.0 / 60.0, 1e-9);
  EXPECT_TRUE(r["scene"].is_string());

  {  // change the balance in the save file itself, between two runs
    // The scope ends the Preferences object before the next process opens the same save.
    platform::Preferences prefs{fs::path(data())};
    prefs.setInt("Coins", 1234);
    prefs.save();
  }
  ASSERT_EQ(runCitybus({"--headless", "--frames", "10", "--report", file("r2.json"), "--data-dir",
                        data()}),
            0);
  EXPECT_EQ(readJson(file("r2.json"))["coins"], 1234);
}

TEST_F(Program, SecondsCountUnscaledFrameTime) {
  ASSERT_EQ(runCitybus({"--headless", "--seconds", "0.5", "--report", file("r.json"), "--data-dir",
                        data()}),
            0);
  // 0.5 s at 60 frames a second is 30 frames.
  EXPECT_EQ(readJson(file("r.json"))["frames"], 30);
}

TEST_F(Program, SetPrefIsTypedByTheKeyTableAndRefusesUnknownKeys) {
  EXPECT_EQ(runCitybus({"--data-dir", data(), "--set-pref", "Coins=77", "--set-pref", "Steer=0.25",
                        "--set-pref", "Vehicle3=Unlocked", "--prefs"}),
            0);
  {
    platform::Preferences prefs{fs::path(data())};
    EXPECT_EQ(prefs.getInt("Coins"), 77);
    EXPECT_FLOAT_EQ(prefs.getFloat("Steer"), 0.25f);
    EXPECT_EQ(prefs.getString("Vehicle3"), "Unlocked");
  }
  // A refused assignment changes nothing, not even the ones before it on the line.
  EXPECT_EQ(runCitybus({"--data-dir", data(), "--set-pref", "Coins=5", "--set-pref", "NoSuchKey=1",
                        "--prefs"}),
            2);
  // A known key is refused too when its value does not fit its type: "lots" is no int, so Coins is
  // still 77 below.
  EXPECT_EQ(runCitybus({"--data-dir", data(), "--set-pref", "Coins=lots", "--prefs"}), 2);
  platform::Preferences prefs{fs::path(data())};
  EXPECT_EQ(prefs.getInt("Coins"), 77);
}

TEST_F(Program, BadCommandLinesExitWithUsageError) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},         {"--frames", "-3"},   {"--seconds", "abc"}, {"--route", "16"},
      {"--mode", "racing"}, {"--no-such-option"}, {"--set-pref", "=1"},
  };
  for (auto& args : bad) {
    EXPECT_EQ(runCitybus(args), 2) << args[0];
  }
  EXPECT_EQ(runCitybus({"--help"}), 0);
}

TEST_F(Program, GarbageSaveFileIsSetAsideAndTheGameStartsFresh) {
  fs::create_directories(data());
  {
    // The inner scope flushes and closes the stream, so the program finds the whole text on disk.
    std::ofstream junk(fs::path(data()) / "prefs.sqlite", std::ios::binary);
    junk << "this is not a database, just some words the player's disk happened to hold";
  }
  ASSERT_EQ(
      runCitybus({"--headless", "--frames", "2", "--report", file("r.json"), "--data-dir", data()}),
      0);
  EXPECT_EQ(readJson(file("r.json"))["coins"], 500);
  int setAside = 0;
  for (auto& e : fs::directory_iterator(data())) {
    if (e.path().filename().string().find("damaged") != std::string::npos) ++setAside;
  }
  // The unreadable file is kept under a name containing "damaged", and exactly once, while the run
  // goes on with the first-run 500 coins.
  EXPECT_EQ(setAside, 1);
}
