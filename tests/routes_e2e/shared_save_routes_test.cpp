// Two copies of the game on one save, each driving route 1 to its end at the same time: the
// save ends with the sum of both games' earnings, not with whichever saved last.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include <nlohmann/json.hpp>

#include "../app/run_citybus.h"
#include "platform/prefs/preferences.h"

namespace fs = std::filesystem;

namespace {

// Runs two headless games at once on one data directory and checks that the final coin balance
// holds the pay of both. The test first seeds the save, each run then fills a Game with its exit
// code and parsed report, and the reported earnings are added up to compare with the stored
// balance.
struct Game {
  int exitCode = -1;
  nlohmann::json report;
};

TEST(SharedSaveRoutes, TwoGamesFinishingRouteOneTogetherKeepTheSumOfTheirEarnings) {
  const fs::path dir = fs::temp_directory_path() / ("citybus-shared-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string data = (dir / "data").string();
  ASSERT_EQ(apptest::runCitybus({"--data-dir", data, "--set-pref", "Coins=620", "--prefs"}), 0);

  // The seed also names the report, so the two runs write r1.json and r2.json side by side while
  // sharing only the save.
  auto play = [&](int seed) {
    const fs::path report = dir / ("r" + std::to_string(seed) + ".json");
    Game game;
    game.exitCode = apptest::runCitybus(
        {"--headless", "--route", "1", "--autopilot", "--until-result", "--seconds", "400",
         "--seed", std::to_string(seed), "--report", report.string(), "--data-dir", data});
    if (std::ifstream in{report}) game.report = nlohmann::json::parse(in, nullptr, false);
    return game;
  };
  // The explicit async policy gives each run its own thread; the default one may defer both until
  // get(), which would play them in turn.
  auto first = std::async(std::launch::async, play, 1);
  auto second = std::async(std::launch::async, play, 2);
  const Game a = first.get();
  const Game b = second.get();

  int earned = 0;
  for (const Game* g : {&a, &b}) {
    ASSERT_EQ(g->exitCode, 0);
    ASSERT_EQ(g->report.value("result", ""), "complete");
    EXPECT_EQ(g->report["save_error"], "");
    earned += g->report["fares"].get<int>() + g->report["stop_rewards"].get<int>();
  }
  EXPECT_GT(earned, 0);
  // Read after both runs have ended. With earnings of 300 and 320 the balance must be 1240; a save
  // where the last writer wins would show 920 or 940.
  EXPECT_EQ(platform::Preferences(fs::path(data)).getInt("Coins"), 620 + earned);
  fs::remove_all(dir);
}

}  // namespace
