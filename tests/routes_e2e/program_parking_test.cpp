// Every parking course driven end to end by the program: --parking N --autopilot --until-result
// must park within kCourseLimit_s of game time, unlock the next level and report it. Course 1
// is also parked by a key script, the way a player with a keyboard would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../app/run_citybus.h"

namespace fs = std::filesystem;

namespace {

// Game seconds a course may take the autopilot. The longest (a turn and a reverse round a
// corner, and the gates after two bends) take about 65 s.
constexpr double kCourseLimit_s = 90;

class ProgramParking : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("citybus-parking-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  nlohmann::json run(std::vector<std::string> extra) {
    std::vector<std::string> args{
        "--headless", "--until-result",           "--seconds",  std::to_string(kCourseLimit_s + 10),
        "--report",   (dir_ / "r.json").string(), "--data-dir", (dir_ / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    exitCode_ = apptest::runCitybus(args);
    std::ifstream in(dir_ / "r.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string analytics() const {
    std::ifstream in(dir_ / "data" / "analytics.jsonl");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
  int exitCode_ = -1;
};

TEST_P(ProgramParking, TheAutopilotParksTheCourseInTime) {
  const int level = GetParam();
  // The save has this level open already, as if every course before it had been parked.
  const auto j = run({"--parking", std::to_string(level), "--autopilot", "--set-pref",
                      "levelUnlocked=" + std::to_string(level)});
  ASSERT_EQ(exitCode_, 0);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["parking_level"], level);
  EXPECT_EQ(j["result"], "complete") << "bus at " << j["bus_position"].dump();
  EXPECT_EQ(j["parked"], true);
  EXPECT_LT(j["game_time"].get<double>(), kCourseLimit_s);
  EXPECT_EQ(j["levels_unlocked"], level == 30 ? 30 : level + 1);
  const std::string events = analytics();
  EXPECT_NE(events.find("\"level_start" + std::to_string(level - 1) + "\""), std::string::npos);
  EXPECT_NE(events.find("\"level_complete" + std::to_string(level - 1) + "\""), std::string::npos);
  EXPECT_EQ(events.find("level_Failed"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryCourse, ProgramParking, ::testing::Range(1, 31));

class KeyboardParking : public ProgramParking {};

TEST_P(KeyboardParking, CourseOneParksWithTheArrowKeys) {
  {
    std::ofstream script(dir_ / "keys.txt");
    script << "# the first course: up the lane and stop in the bay\n"
              "0.5 key down Up\n"
              "11.7 key up Up\n"
              "12.3 key down Down\n";
  }
  const auto j = run({"--parking", "1", "--input-script", (dir_ / "keys.txt").string()});
  ASSERT_EQ(exitCode_, 0);
  EXPECT_EQ(j["result"], "complete") << "bus at " << j["bus_position"].dump();
  EXPECT_EQ(j["levels_unlocked"], 2);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardParking, ::testing::Values(1));

}  // namespace
