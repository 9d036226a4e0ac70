// The program run as a script would run it: a career route from the command line, driven by the
// autopilot until the level shows its result, with the report and the save and analytics files
// it leaves in its data directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../app/run_citybus.h"
#include "game/passengers/career_routes.h"
#include "platform/prefs/preferences.h"

namespace fs = std::filesystem;

namespace {

struct RouteRun {
  int exitCode = -1;
  nlohmann::json report;
  fs::path data;
  std::string analytics;  // the whole analytics.jsonl
};

class ProgramRoute : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("citybus-route-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  RouteRun drive(int route, int seed) {
    RouteRun run;
    // A fresh save for every run: a second run on the first one's save starts with its coins.
    const std::string name = std::to_string(route) + "-" + std::to_string(++runs_);
    run.data = dir_ / ("data" + name);
    const fs::path report = dir_ / ("r" + name + ".json");
    run.exitCode = apptest::runCitybus(
        // In heavy traffic (36 cars), the most a route meets; a new save's default is light.
        {"--headless", "--set-pref", "Traffic=3", "--route", std::to_string(route), "--autopilot",
         "--until-result", "--seconds", std::to_string(record(route).LevelTime + 60), "--seed",
         std::to_string(seed), "--report", report.string(), "--data-dir", run.data.string()});
    if (std::ifstream in{report}) run.report = nlohmann::json::parse(in, nullptr, false);
    if (std::ifstream in{run.data / "analytics.jsonl"}) {
      run.analytics.assign(std::istreambuf_iterator<char>(in), {});
    }
    return run;
  }

  static const CareerRouteRecord& record(int route) {
    static const CareerRouteFile file =
        loadCareerRoutes(fs::path(CITYBUS_SOURCE_DIR) / "assets" / "routes.json");
    return file.routes.at(static_cast<std::size_t>(route - 1));
  }

  // The level's own result with its pay: 500 first-run coins + fares + stop bonuses.
  static void expectCompletedAndPaid(const RouteRun& run, int route) {
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.report.is_object());
    const nlohmann::json& r = run.report;
    ASSERT_EQ(r.value("result", ""), "complete")
        << "route " << route << ": " << r.value("stops_served", -1) << " of "
        << r.value("stops_total", -1) << " stops, " << r.value("crashes", -1) << " crashes, "
        << r.value("game_time", 0.0) << " s";
    EXPECT_EQ(r["route"], route);
    EXPECT_EQ(r["stops_served"], r["stops_total"]);
    EXPECT_EQ(r["stops_total"], static_cast<int>(record(route).stops.size()));
    EXPECT_LE(r["game_time"].get<double>(), record(route).LevelTime + 2.0);
    EXPECT_EQ(r["passengers"], record(route).passengers());
    EXPECT_EQ(r["fares"], record(route).passengers() * record(route).LevelReward);
    EXPECT_EQ(r["coins"], 500 + r["fares"].get<int>() + r["stop_rewards"].get<int>());
    EXPECT_NE(run.analytics.find("highway_level_complete" + std::to_string(route)),
              std::string::npos);
  }

  fs::path dir_;
  int runs_ = 0;
};

}  // namespace

// In the city's traffic (the game always has it), seed 1. The routes' times are set from the
// autopilot's runs in traffic (scripts/route-times), so a route that no longer makes it here has
// become slower to drive, or its run has found a new way to get stuck.
TEST_F(ProgramRoute, RouteOneFinishesInTimeAndUnlocksTheSecond) {
  RouteRun run = drive(1, 1);
  expectCompletedAndPaid(run, 1);
  platform::Preferences prefs{run.data};
  EXPECT_EQ(prefs.getInt("LevelsUnlocked_s"), 2);
  EXPECT_EQ(prefs.getInt("routeUnlocked"), 2);
}

TEST_F(ProgramRoute, RouteFifteenFinishesInTimeAndUnlocksTheNightRoutes) {
  RouteRun run = drive(15, 1);
  expectCompletedAndPaid(run, 15);
  platform::Preferences prefs{run.data};
  EXPECT_EQ(prefs.getInt("NightWeather"), 1);
}

// The routes between, paid as they should be (the two above check the unlocks as well).
class ProgramRouteInTraffic : public ProgramRoute {};

TEST_P(ProgramRouteInTraffic, FinishesInTimeAndPays) {
  expectCompletedAndPaid(drive(GetParam(), 1), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Routes, ProgramRouteInTraffic, ::testing::Range(2, 15),
                         [](const auto& info) { return "Route" + std::to_string(info.param); });

TEST_F(ProgramRoute, TheSameSeedDrivesTheSameRun) {
  RouteRun a = drive(2, 5);
  RouteRun b = drive(2, 5);
  ASSERT_TRUE(a.report.is_object() && b.report.is_object());
  for (const char* key : {"result", "frames", "stops_served", "perfect", "good", "average", "fares",
                          "stop_rewards", "coins", "crashes"}) {
    EXPECT_EQ(a.report[key], b.report[key]) << key;
  }
}
