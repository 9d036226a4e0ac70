// The same first start through the citybus program itself: an input script presses the menu's
// widgets by name, and the run's report and save file show where the presses led.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/prefs/preferences.h"
#include "tests/app/run_citybus.h"

namespace {

namespace fs = std::filesystem;

using apptest::runCitybus;

class ScriptedStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("citybus-e2e-menu-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs citybus headless from its first frame with the script, for that many seconds.
  nlohmann::json run(const std::string& script, double seconds) {
    { std::ofstream(dir / "script.txt") << script; }
    int rc = runCitybus({"--headless", "--autopilot", "--seconds", std::to_string(seconds),
                         "--input-script", (dir / "script.txt").string(), "--data-dir",
                         (dir / "data").string(), "--report", (dir / "report.json").string()});
    EXPECT_EQ(rc, 0);
    std::ifstream in(dir / "report.json");
    return nlohmann::json::parse(in, nullptr, false);
  }

  fs::path dir;
};

// Each press waits out the panel clip the press before it started.
constexpr const char* kCareerRouteOne = R"(# start-up -> menu -> career -> route 1
0.5 click PlayButton
1.5 click CareerMode
2.5 click Level1
3.0 click LevelPlay
)";

TEST_F(ScriptedStart, MenuPressesLoadCareerRouteOneInTheMainGameplayScene) {
  nlohmann::json r = run(kCareerRouteOne, 6);
  ASSERT_FALSE(r.is_discarded());
  EXPECT_EQ(r.value("scene", ""), "GamePlay");
  EXPECT_EQ(r.value("level_mode", -1), 2);
  EXPECT_EQ(r.value("route", -1), 1);
  EXPECT_EQ(r.value("result", ""), "running");
  EXPECT_GT(r.value("speed_kmh", 0.0), 1.0);  // the autopilot has the bus moving
  platform::Preferences save(dir / "data");
  EXPECT_EQ(save.getInt("PD_CurrentLevel"), 1);
  EXPECT_EQ(save.getInt("GameStarted"), 1);
}

TEST_F(ScriptedStart, WithoutThePressesTheRunStaysOnTheMainMenu) {
  nlohmann::json r = run("# nothing pressed\n", 6);
  ASSERT_FALSE(r.is_discarded());
  EXPECT_EQ(r.value("scene", ""), "UI");
  EXPECT_EQ(r.value("level_mode", -1), 0);
  EXPECT_FALSE(r.contains("route"));
}

}  // namespace
