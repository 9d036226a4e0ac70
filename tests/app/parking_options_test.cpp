// --parking N from the command line: its range and the options it does not combine with, and
// the report fields of a parking level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"
#include "run_citybus.h"

using apptest::Program;
using apptest::runCitybusCaptured;

TEST_F(Program, ParkingLevelOutsideOneToThirtyOrWithARouteIsRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // The fifth and sixth cases give the options in both orders, so the refusal must not depend on
  // which comes first. A bare --parking has no value to quote, so its expected text stops before
  // "got".
  const Case cases[] = {
      {{"--parking", "0"}, "from 1 to 30, got \"0\""},
      {{"--parking", "31"}, "from 1 to 30, got \"31\""},
      {{"--parking", "two"}, "from 1 to 30, got \"two\""},
      {{"--parking"}, "from 1 to 30"},
      {{"--parking", "3", "--route", "2"}, "--parking cannot be combined with --route or --mode"},
      {{"--mode", "free", "--parking", "3"}, "--parking cannot be combined with --route or --mode"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--data-dir", data()};
    // The case's arguments go last so that a bare --parking ends the line; with anything after it,
    // that word could be taken as its value.
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.back());
    auto r = runCitybusCaptured(args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
  }
}

TEST_F(Program, AParkingLevelReportsItsLevelTheBayAndTheOpenLevels) {
  // The unlocked count, 7, differs from the level played, 3, so a report that mixed up the two
  // fields would fail.
  auto r = runCitybusCaptured({"--headless", "--data-dir", data(), "--set-pref", "levelUnlocked=7",
                               "--parking", "3", "--frames", "30", "--report", file("r.json")});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto j = readJson(file("r.json"));
  EXPECT_EQ(j["scene"], "Vovariz Udav Odiz");
  EXPECT_EQ(j["parking_level"], 3);
  // No input is given, so after thirty frames the bus is still unparked and the level is
  // undecided.
  EXPECT_EQ(j["parked"], false);
  EXPECT_EQ(j["result"], "driving");
  EXPECT_EQ(j["levels_unlocked"], 7) << "read from the save, as the parking grid does";
}
