// Inputs that must not exhaust the game: every number option has a finite range, and an input
// script is bounded in size and line length. Each refusal is a bad command line (exit 2) whose
// message names the limit, told before the run starts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "program_fixture.h"
#include "run_citybus.h"

using apptest::Program;
using apptest::runCitybusCaptured;

// Runs the program once per row with a single bad option. The message must name the allowed range
// and also quote the value as typed.
TEST_F(Program, NumberOptionsOutsideTheirRangeAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // The rows pick values that slip past simple checks. nan compares false against both limits,
  // 1e309 overflows a double, 0x10 is a number to strtod, and 18446744073709551616 is one past the
  // largest 64-bit value, so wrapping would turn it into 0.
  const Case cases[] = {
      {{"--seconds", "nan"}, "from 0 to 1000000"},
      {{"--seconds", "inf"}, "from 0 to 1000000"},
      {{"--seconds", "-inf"}, "from 0 to 1000000"},
      {{"--seconds", "1e309"}, "from 0 to 1000000"},
      {{"--seconds", "-1"}, "from 0 to 1000000"},
      {{"--seconds", "1000001"}, "from 0 to 1000000"},
      {{"--seconds", "0x10"}, "from 0 to 1000000"},
      {{"--frames", "100000001"}, "from 0 to 100000000"},
      {{"--frames", "-1"}, "from 0 to 100000000"},
      {{"--frames", "99999999999999999999"}, "from 0 to 100000000"},
      {{"--seed", "-1"}, "from 0 to 18446744073709551615"},
      {{"--seed", "18446744073709551616"}, "from 0 to 18446744073709551615"},
      {{"--route", "16"}, "from 1 to 15"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--data-dir", data()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    auto r = runCitybusCaptured(args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.args[1]), std::string::npos) << "the value is not quoted:\n" << r.err;
  }
}

// Frames and seed sit exactly on their upper limits, which shows the limits themselves are
// allowed. The small --seconds value keeps the run short.
TEST_F(Program, NumberOptionsAtTheEndsOfTheirRangesRun) {
  auto r = runCitybusCaptured({"--headless", "--data-dir", data(), "--seconds", "0.05", "--frames",
                               "100000000", "--seed", "18446744073709551615"});
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(Program, InputScriptsOverTheLimitsAreRefusedBeforeTheRun) {
  // 5007 bytes before the newline: over the line limit, yet far below 4 MiB, so the size limit
  // cannot be what refuses it.
  std::string longLine = writeFile("long.txt", "0 type " + std::string(5000, 'x') + "\n");
  std::filesystem::create_directories(dir_ / "scripts");
  struct Case {
    const char* what;
    std::string path;
    const char* mentions;
  };
  // /dev/zero never ends and holds no newline, so a reader without a cap on the bytes it takes in
  // would not return.
  const Case cases[] = {
      {"an endless stream", "/dev/zero", "larger than the limit of 4 MiB"},
      {"an over-long line", longLine, "line 1 is longer than the limit of 4096 bytes"},
      {"a folder", (dir_ / "scripts").string(), "is a folder"},
      {"a missing file", file("none.txt"), "cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = runCitybusCaptured({"--headless", "--seconds", "1", "--data-dir", data(),
                                 "--input-script", c.path, "--report", file("r.json")});
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("--input-script " + c.path), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    // The report doubles as a witness: if it exists, the program got past the script check and
    // ran.
    EXPECT_FALSE(std::filesystem::exists(file("r.json"))) << "the run went ahead";
  }
}

TEST_F(Program, BadScriptBytesReachTheLogEscaped) {
  // The explicit length of 13 counts the escape, the bell and the newline as one byte each.
  std::string script = writeFile("bytes.txt", std::string("0 \x1b[31mjump\x07\n", 13));
  auto r = runCitybusCaptured(
      {"--headless", "--seconds", "0.1", "--data-dir", data(), "--input-script", script});
  // An unknown command is logged but does not fail the run.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("unknown command '\\x1B[31mjump\\x07'"), std::string::npos) << r.err;
  // The escaped text above does not rule out a raw copy elsewhere, which a terminal would act on
  // as a colour change.
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a raw escape reached the log";
}

// Settings.json is checked with the rest of the content at start-up: a broken record stops the
// run with the file and the entry named, and the save is left as it was.
TEST_F(Program, BrokenSettingsRecordStopsTheRunNamingTheFileAndEntry) {
  // Works on a copy, so the broken record does not touch the source tree's assets.
  std::filesystem::path assets = dir_ / "assets";
  std::filesystem::copy(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets", assets,
                        std::filesystem::copy_options::recursive);
  // Text stands where a number belongs. The temporary stream closes at the end of this statement,
  // so the file is complete before the program reads it.
  std::ofstream(assets / "Settings.json") << "{ \"TotalLevels\": \"fifteen\" }";
  ::setenv("CITYBUS_ASSETS_DIR", assets.c_str(), 1);
  // The variable is set for this call alone and removed before the checks, so later tests in the
  // process do not inherit it.
  auto r = runCitybusCaptured({"--headless", "--seconds", "0.1", "--data-dir", data()});
  ::unsetenv("CITYBUS_ASSETS_DIR");
  // Broken content exits with 1, unlike the 2 of a bad command line.
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("Settings.json: entry 'TotalLevels'"), std::string::npos) << r.err;
}
