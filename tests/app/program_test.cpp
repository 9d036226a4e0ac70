/*
 * Runs the program with different command lines and checks its exit code, its JSON report and the
 * save it leaves behind. Tests that need several runs pass the same data folder to each, so a
 * later run sees what an earlier one stored. Some open that save directly between or after runs,
 * to change a value or to read what was really written. Exit code 0 means the run succeeded and 2
 * that the command line was refused.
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
  // Ten frames at a fixed 1/60 s each give about 0.1667 s of game time; the tight tolerance would
  // show any use of the real clock.
  EXPECT_NEAR(r["game_time"].get<double>(), 10.0 / 60.0, 1e-9);
  EXPECT_TRUE(r["scene"].is_string());

  {  // change the balance in the save file itself, between two runs
    // The inner scope closes this handle on the save before the next run opens the same file.
    platform::Preferences prefs{fs::path(data())};
    prefs.setInt("Coins", 1234);
    prefs.save();
  }
  ASSERT_EQ(runCitybus({"--headless", "--frames", "10", "--report", file("r2.json"), "--data-dir",
                        data()}),
            0);
  // The first-run 500 must not be granted again over an existing balance.
  EXPECT_EQ(readJson(file("r2.json"))["coins"], 1234);
}

TEST_F(Program, SecondsCountUnscaledFrameTime) {
  ASSERT_EQ(runCitybus({"--headless", "--seconds", "0.5", "--report", file("r.json"), "--data-dir",
                        data()}),
            0);
  // Half a second at 60 frames a second is 30 frames.
  EXPECT_EQ(readJson(file("r.json"))["frames"], 30);
}

TEST_F(Program, SetPrefIsTypedByTheKeyTableAndRefusesUnknownKeys) {
  EXPECT_EQ(runCitybus({"--data-dir", data(), "--set-pref", "Coins=77", "--set-pref", "Steer=0.25",
                        "--set-pref", "Vehicle3=Unlocked", "--prefs"}),
            0);
  {
    // Each value is read back through the getter of its own type, which shows that the text from
    // the command line was stored as an int, a float and a string.
    platform::Preferences prefs{fs::path(data())};
    EXPECT_EQ(prefs.getInt("Coins"), 77);
    EXPECT_FLOAT_EQ(prefs.getFloat("Steer"), 0.25f);
    EXPECT_EQ(prefs.getString("Vehicle3"), "Unlocked");
  }
  // A refused assignment changes nothing, not even the ones before it on the line.
  EXPECT_EQ(runCitybus({"--data-dir", data(), "--set-pref", "Coins=5", "--set-pref", "NoSuchKey=1",
                        "--prefs"}),
            2);
  EXPECT_EQ(runCitybus({"--data-dir", data(), "--set-pref", "Coins=lots", "--prefs"}), 2);
  platform::Preferences prefs{fs::path(data())};
  // Still 77 from the first run: neither the valid Coins=5 that came before the unknown key nor
  // the unparsable "lots" reached the save.
  EXPECT_EQ(prefs.getInt("Coins"), 77);
}

TEST_F(Program, BadCommandLinesExitWithUsageError) {
  // Covers a missing value, a negative count, text where a number belongs, a route just past the
  // last one, an unknown mode, an unknown option and an assignment without a key.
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
  // The folder has to exist first, because opening an output stream creates the file but not its
  // parent folders.
  fs::create_directories(data());
  {
    // The stream closes at the end of this scope, so the junk is flushed to disk before the
    // program looks at it.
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
  // Exactly one file is renamed: the bad save is kept for the player, not deleted, and is not set
  // aside twice.
  EXPECT_EQ(setAside, 1);
}

TEST_F(Program, TheSavedGraphicsSettingsAreAppliedAtStartAndTheCommandLineHoldsForOneRun) {
  auto first = apptest::runCitybusCaptured(
      {"--headless", "--data-dir", data(), "--frames", "2", "--set-pref", "UiScale=125",
       "--set-pref", "QualityLevel=2", "--set-pref", "Resolution=1600x900", "--set-pref",
       "ColourBlind=1", "--report", file("a.json")});
  ASSERT_EQ(first.code, 0) << first.err;
  const auto g = readJson(file("a.json"))["graphics"];
  EXPECT_EQ(g["ui_scale_percent"], 125);
  EXPECT_EQ(g["quality_level"], 2);
  EXPECT_EQ(g["resolution"], "1600x900");
  EXPECT_EQ(g["colour_blind"], true);
  // Neither setting was given, so these are the defaults, and the next run's switches flip both of
  // them.
  EXPECT_EQ(g["fullscreen"], false);
  EXPECT_EQ(g["vsync"], true);

  // --fullscreen and --no-vsync for this run; the save keeps what the player chose.
  auto second =
      apptest::runCitybusCaptured({"--headless", "--data-dir", data(), "--frames", "2",
                                   "--fullscreen", "--no-vsync", "--report", file("b.json")});
  ASSERT_EQ(second.code, 0) << second.err;
  const auto h = readJson(file("b.json"))["graphics"];
  EXPECT_EQ(h["fullscreen"], true);
  EXPECT_EQ(h["vsync"], false);
  // The saved scale still applies beside the switches, so they override only their own settings.
  EXPECT_EQ(h["ui_scale_percent"], 125);
  auto third = apptest::runCitybusCaptured(
      {"--headless", "--data-dir", data(), "--frames", "2", "--report", file("c.json")});
  ASSERT_EQ(third.code, 0) << third.err;
  // This run has no switches, so a true here would mean that --fullscreen had leaked into the
  // save.
  EXPECT_EQ(readJson(file("c.json"))["graphics"]["fullscreen"], false);

  // A damaged value reads as its default and the run goes on.
  auto damaged = apptest::runCitybusCaptured({"--headless", "--data-dir", data(), "--frames", "2",
                                              "--set-pref", "Resolution=huge", "--set-pref",
                                              "UiScale=90", "--report", file("d.json")});
  // Both assignments are accepted on the command line and replace the good values saved earlier;
  // the fallback happens when the settings are read. So 1600x900 and 125 do not come back: the
  // report shows the defaults, 1280x800 and 100.
  ASSERT_EQ(damaged.code, 0) << damaged.err;
  EXPECT_EQ(readJson(file("d.json"))["graphics"]["resolution"], "1280x800");
  EXPECT_EQ(readJson(file("d.json"))["graphics"]["ui_scale_percent"], 100);
}
