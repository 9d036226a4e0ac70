// Input scripts played through the program: script time is unscaled, so a paused game does
// not freeze the script that has to press Resume.

#include <gtest/gtest.h>

#include "program_fixture.h"
#include "run_citybus.h"

using apptest::Program;
using apptest::runCitybusCaptured;

TEST_F(Program, ScriptPausesAndResumesTheGame) {
  std::string script = writeFile("pause.txt",
                                 "1 click Pause\n"
                                 "2 click Resume\n");
  auto r = runCitybusCaptured({"--headless", "--route", "1", "--seconds", "4", "--data-dir", data(),
                               "--set-pref", "FirstTime=1", "--input-script", script, "--report",
                               file("r.json")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("skipped"), std::string::npos) << "a press missed its widget:\n" << r.err;
  auto report = readJson(file("r.json"));
  // Four seconds ran, one of them paused: game time stood still for that second and then ran
  // on at full speed.
  EXPECT_NEAR(report["game_time"].get<double>(), 3.0, 0.05);
  EXPECT_EQ(report["result"], "running");
}
