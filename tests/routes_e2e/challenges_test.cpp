// Every shipped challenge driven by the program's autopilot from the command line, each paying
// its reward once; one lost on purpose by a key script; challenge 1 played from keys as a person.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../app/run_citybus.h"
#include "game/modes/challenge.h"
#include "platform/prefs/preferences.h"

namespace fs = std::filesystem;

namespace {

const std::vector<Mission>& shipped() {
  static const std::vector<Mission> list =
      loadChallenges(fs::path(CITYBUS_SOURCE_DIR) / "assets" / "challenges.json");
  return list;
}

class ChallengeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("citybus-challenge-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One run on a fresh save; the report it wrote.
  nlohmann::json run(std::vector<std::string> args, const std::string& script = "") {
    const fs::path report = dir_ / ("r" + std::to_string(++runs_) + ".json");
    data_ = dir_ / ("data" + std::to_string(runs_));
    args.insert(args.end(),
                {"--headless", "--report", report.string(), "--data-dir", data_.string()});
    if (!script.empty()) {
      const fs::path file = dir_ / ("s" + std::to_string(runs_) + ".txt");
      std::ofstream(file) << script;
      args.insert(args.end(), {"--input-script", file.string()});
    }
    exitCode_ = apptest::runCitybus(args);
    std::ifstream in{report};
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }

  fs::path dir_, data_;
  int runs_ = 0;
  int exitCode_ = -1;
};

class EveryChallenge : public ChallengeRun, public ::testing::WithParamInterface<int> {};

// Completed, with exactly its reward on top of the 500 first-run coins, the next one opened.
// Where the challenge judges the rules the autopilot stops at the signals and breaks none.
TEST_P(EveryChallenge, CompletedByTheAutopilotAndPaidOnce) {
  const int n = GetParam();
  const Mission& m = shipped()[static_cast<std::size_t>(n - 1)];
  nlohmann::json r =
      run({"--challenge", std::to_string(n), "--autopilot", "--until-result", "--seconds", "1500"});
  ASSERT_EQ(exitCode_, 0);
  ASSERT_TRUE(r.is_object());
  ASSERT_EQ(r.value("result", ""), "complete")
      << "challenge " << n << ": clock " << r.value("challenge_clock", 0.0) << " s, "
      << r.value("distance_km", 0.0) << " km, " << r.value("crashes", -1) << " crashes, "
      << r.value("overtakes", -1) << " overtakes, " << r.value("rule_breaks", -1) << " breaks ("
      << r.value("last_rule_break", "") << ")";
  EXPECT_EQ(r["challenge"], n);
  EXPECT_EQ(r["challenge_result"], "complete");
  EXPECT_EQ(r["coins"], 500 + m.Reward);
  EXPECT_EQ(r["complete_challenges"], n + 1);
  if (m.objective().state == Challenge::Cmodes::Distance) {
    EXPECT_GE(r["distance_km"].get<double>(), m.objective().Value);
  } else {
    EXPECT_GE(r["challenge_clock"].get<double>(), 60.0 * m.objective().Value);
  }
  if (m.condition().state == Challenge::Cmodes::Traffic_Rules) {
    EXPECT_EQ(r["rule_breaks"], 0);
  }
  platform::Preferences prefs{data_};
  EXPECT_EQ(prefs.getInt("Coins"), 500 + m.Reward);
  EXPECT_EQ(prefs.getInt("CompleteChallenges"), n + 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryChallenge,
                         ::testing::Range(1, static_cast<int>(shipped().size()) + 1),
                         [](const auto& info) { return "Challenge" + std::to_string(info.param); });

// "Model citizen" (no rule breaks): straight at the first junction, whose light is red when the
// bus gets there. The break loses the challenge at once: the revive offer, then, when it runs out
// unanswered, the fail panel.
TEST_F(ChallengeRun, RunningARedLightLosesARulesChallengeIntoTheReviveOffer) {
  const int n = 6;
  ASSERT_EQ(shipped()[n - 1].condition().state, Challenge::Cmodes::Traffic_Rules);
  const std::string script = "0.3 click ChooseButtons\n15 key down Up\n";
  nlohmann::json offered = run({"--challenge", std::to_string(n), "--seconds", "26"}, script);
  ASSERT_EQ(exitCode_, 0);
  EXPECT_EQ(offered["result"], "revive offered");
  EXPECT_EQ(offered["challenge_result"], "failed");
  EXPECT_EQ(offered["rule_breaks"], 1);
  EXPECT_EQ(offered["last_rule_break"], "red_light");
  nlohmann::json failed = run({"--challenge", std::to_string(n), "--seconds", "36"}, script);
  EXPECT_EQ(failed["result"], "failed");
  EXPECT_EQ(failed["coins"], 500);
  EXPECT_EQ(failed["complete_challenges"], 1);
}

// A person's first challenge: the paddles chosen, the accelerator pressed in bursts along Harbour
// Road and out on the highway, a minute of driving. Nobody steers, so the minute must be driven
// before the highway's first bend: bursts of 2.5 s brought the bus there at 58-60 s of the
// clock, and whether it made the minute hung on how the traffic happened to move.
TEST_F(ChallengeRun, ChallengeOnePlayedFromKeys) {
  std::string script = "0.3 click ChooseButtons\n";
  for (double t = 0.5; t < 110; t += 6) {
    script += std::to_string(t) + " key down Up\n" + std::to_string(t + 1.8) + " key up Up\n";
  }
  nlohmann::json r = run({"--challenge", "1", "--until-result", "--seconds", "120"}, script);
  ASSERT_EQ(exitCode_, 0);
  EXPECT_EQ(r["result"], "complete");
  EXPECT_EQ(r["coins"], 600);
  EXPECT_EQ(r["complete_challenges"], 2);
  EXPECT_NEAR(r["challenge_clock"].get<double>(), 60, 1);
}

TEST_F(ChallengeRun, AChallengeTheListDoesNotHaveIsRefused) {
  run({"--challenge", std::to_string(shipped().size() + 1), "--frames", "5"});
  EXPECT_EQ(exitCode_, 1);
}

TEST_F(ChallengeRun, ModeChallengeOpensTheFurthestOpenChallenge) {
  nlohmann::json r =
      run({"--set-pref", "CompleteChallenges=4", "--mode", "challenge", "--frames", "30"});
  ASSERT_EQ(exitCode_, 0);
  EXPECT_EQ(r["challenge"], 4);
  EXPECT_EQ(r["level_mode"], 1);
}

}  // namespace
