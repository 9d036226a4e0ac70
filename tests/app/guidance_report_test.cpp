// The report carries what the route guidance shows: the distance to the next stop and the cue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "run_citybus.h"

namespace fs = std::filesystem;

TEST(ProgramReport, ACareerRunReportsTheDistanceToTheStopAndTheTurnCue) {
  const fs::path dir =
      fs::temp_directory_path() / ("citybus-guidance-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path report = dir / "r.json";
  // Standing at the depot: route 1's first stop lies beyond a right turn up the street. The
  // first drive's steering choice holds play (and the first stop) until answered, so the run
  // starts as a player who has chosen before.
  ASSERT_EQ(apptest::runCitybus({"--headless", "--route", "1", "--seconds", "3", "--set-pref",
                                 "FirstTime=1", "--report", report.string(), "--data-dir",
                                 (dir / "data").string()}),
            0);
  std::ifstream in(report);
  const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(r.is_object());
  ASSERT_TRUE(r["next_stop_distance_m"].is_number()) << r.dump();
  EXPECT_GT(r["next_stop_distance_m"].get<double>(), 100);
  EXPECT_LT(r["next_stop_distance_m"].get<double>(), 250);
  ASSERT_TRUE(r["turn_cue"].is_string());
  EXPECT_EQ(r["turn_cue"].get<std::string>().rfind("turn right in ", 0), 0u) << r["turn_cue"];
  fs::remove_all(dir);
}
