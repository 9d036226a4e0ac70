// The revive offer end to end, as a player meets it: route 1 with a 10 s clock runs out, the
// offer's REVIVE button starts a rewarded advert, and an input script either watches it to the
// end (three more minutes) or closes it early (the level fails). Offline, the button says that no
// advert is available and the game plays on. Also the advert options on the command line.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <regex>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "program_fixture.h"
#include "run_citybus.h"

namespace {

using apptest::runCitybusCaptured;

class RevivePrograms : public apptest::Program {
 protected:
  void SetUp() override {
    Program::SetUp();
    // The shipped content, with route 1's clock cut to 10 s.
    const auto assets = dir_ / "assets";
    std::filesystem::copy(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets", assets,
                          std::filesystem::copy_options::recursive);
    std::stringstream routes;
    routes << std::ifstream(assets / "routes.json").rdbuf();
    std::string text = routes.str();
    // Route 1 is the first entry with a LevelTime, whatever its limit is now.
    std::smatch limit;
    ASSERT_TRUE(std::regex_search(text, limit, std::regex("\"LevelTime\":\\s*[0-9]+")))
        << "routes.json has no LevelTime";
    text.replace(static_cast<std::size_t>(limit.position(0)),
                 static_cast<std::size_t>(limit.length(0)), "\"LevelTime\": 10");
    std::ofstream(assets / "routes.json") << text;
    ::setenv("CITYBUS_ASSETS_DIR", assets.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("CITYBUS_ASSETS_DIR");
    Program::TearDown();
  }

  // Route 1 from a standing start (the control chooser already answered), with a script.
  apptest::RunResult play(const std::string& script, double seconds, bool offline = false,
                          const std::string& extra = "") {
    std::vector<std::string> args{"--headless",
                                  "--route",
                                  "1",
                                  "--set-pref",
                                  "FirstTime=1",
                                  "--data-dir",
                                  data(),
                                  "--input-script",
                                  writeFile("script.txt", script),
                                  "--seconds",
                                  std::to_string(seconds),
                                  "--report",
                                  file("report.json")};
    if (offline) args.push_back("--offline");
    if (!extra.empty()) {
      args.push_back("--dump-ui");
      args.push_back(file(extra.c_str()));
    }
    return runCitybusCaptured(args);
  }
};

// The widget named name in a --dump-ui tree.
const nlohmann::json* findWidget(const nlohmann::json& node, const std::string& name) {
  if (node.is_object() && node.value("name", "") == name) return &node;
  const nlohmann::json* children = nullptr;
  if (node.is_object() && node.contains("children")) children = &node["children"];
  if (node.is_object() && node.contains("canvases")) children = &node["canvases"];
  if (!children) return nullptr;
  for (const auto& c : *children) {
    if (auto* found = findWidget(c, name)) return found;
  }
  return nullptr;
}

// The clock runs out at about 10 s; the offer counts down 6 s.
TEST_F(RevivePrograms, AnAdvertWatchedToTheEndAddsThreeMinutes) {
  auto run = play("12.5 click Revive\n18 click AdClose\n", 22);
  ASSERT_EQ(run.code, 0) << run.err;
  auto r = readJson(file("report.json"));
  EXPECT_EQ(r["result"], "running");
  EXPECT_GT(r["time_left"].get<int>(), 170) << "180 s added when the advert ended";
  EXPECT_LE(r["time_left"].get<int>(), 180);
  EXPECT_EQ(r["ads_shown"]["rewarded"], 1);
  EXPECT_EQ(r["rewards_earned"], 1);
}

TEST_F(RevivePrograms, AnAdvertClosedEarlyRevivesNothing) {
  auto run = play("12.5 click Revive\n14.5 click AdClose\n", 30);
  ASSERT_EQ(run.code, 0) << run.err;
  auto r = readJson(file("report.json"));
  EXPECT_EQ(r["result"], "failed");
  EXPECT_LE(r["time_left"].get<int>(), 1) << "the clock stood at its end";
  EXPECT_EQ(r["ads_shown"]["rewarded"], 1);
  EXPECT_EQ(r["rewards_earned"], 0);
}

TEST_F(RevivePrograms, OfflineTheReviveButtonSaysNoAdvertIsAvailableAndPlayGoesOn) {
  {
    auto run = play("", 13, /*offline=*/true, "ui.json");
    ASSERT_EQ(run.code, 0) << run.err;
    auto ui = readJson(file("ui.json"));
    const nlohmann::json* revive = findWidget(ui, "Revive");
    ASSERT_NE(revive, nullptr);
    EXPECT_TRUE(revive->value("shown", false));
    EXPECT_FALSE(revive->value("interactable", true));
    const nlohmann::json* label = findWidget(*revive, "Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->value("text", ""), "NO VIDEO AVAILABLE");
  }
  // Pressed anyway it does nothing; the offer runs out into the fail panel, and Restart plays
  // the route again.
  auto run = play("12.5 click Revive\n19 click Restart\n", 23, /*offline=*/true);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("click 'Revive'"), std::string::npos) << "the press was refused";
  auto r = readJson(file("report.json"));
  EXPECT_EQ(r["result"], "running") << "the route started again";
  EXPECT_EQ(r["ads_shown"]["rewarded"], 0);
  EXPECT_GT(r["time_left"].get<int>(), 5) << "on a fresh clock";
}

TEST(AdvertOptions, AdFillIsRangeChecked) {
  for (const char* bad : {"-0.1", "1.5", "nan", "x", ""}) {
    std::vector<std::string> args{"--ad-fill"};
    if (*bad) args.push_back(bad);
    auto run = runCitybusCaptured(args);
    EXPECT_EQ(run.code, 2) << bad;
    EXPECT_NE(run.err.find("--ad-fill needs a fill rate from 0 to 1"), std::string::npos)
        << run.err;
  }
}

}  // namespace
