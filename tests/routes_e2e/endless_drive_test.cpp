// The endless highway driven for a long time: twenty minutes of the highway pilot in one
// process (distance, the scene's object count, memory), and the program itself driven by a key
// script as a player would drive it, with the report it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../app/run_citybus.h"
#include "game/traffic/traffic_pool.h"
#include "tests/scenes/endless/endless_fixture.h"

namespace fs = std::filesystem;

namespace {

// Resident memory of this process, bytes (Linux).
long long residentBytes() {
  // The first two fields of statm are total and resident size, both counted in pages. The first is
  // read only to get past it, and the second is multiplied by the page size to give bytes. A file
  // that can't be opened or parsed gives 0.
  long long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * static_cast<long long>(::sysconf(_SC_PAGESIZE));
}

TEST(EndlessDrive, TwentyMinutesOfThePilotCoverFifteenKilometresWithNothingPilingUp) {
  endless_test::EndlessRun r(true);
  // The baseline is taken after a minute of driving, so what the start of the scene creates and
  // allocates is not counted as growth.
  r.run(60);
  const std::size_t objects = r.scene().objects().size();
  const long long memory = residentBytes();
  const float firstMinute_m = EndlessDistance::Instance->distance_m();
  r.run(19 * 60);
  ASSERT_NE(EndlessDistance::Instance, nullptr);
  const float driven_m = EndlessDistance::Instance->distance_m();
  // 20 minutes is 1200 s, so 15000 m asks for an average of 12.5 m/s, or 45 km/h.
  EXPECT_GE(driven_m, 15000) << "first minute " << firstMinute_m << " m";
  EXPECT_EQ(GamePlay::instance->levelResult(), "running");
  // The count must match exactly, as the road goes on by moving its sections round and the cars
  // come from a pool.
  EXPECT_EQ(r.scene().objects().size(), objects) << "objects made while driving";
  const long long grown = residentBytes() - memory;
  // 16ll << 20 is 16 MiB, compared with the growth since the first minute and not with the total.
  EXPECT_LT(grown, 16ll << 20) << "memory grew by " << grown / 1024 << " KiB";
  ASSERT_NE(TrafficPool::Instance, nullptr);
  EXPECT_EQ(TrafficPool::Instance->checkInvariant(), "");
  // At 100 m a section, 15 km passes 150 of them, so 140 leaves some slack.
  EXPECT_GT(HighwaySections::Instance->sectionsMoved(), 140);
  // The best distance is saved in whole metres, cut and not rounded: 15234.8 m is stored as 15234.
  EXPECT_EQ(r.prefs.getInt("EndlessBestDistance"), static_cast<int>(driven_m));
  std::printf(
      "endless drive: %.2f km in 20 min, %d sections moved, %d cars sent back, "
      "memory %+lld KiB\n",
      driven_m / 1000, HighwaySections::Instance->sectionsMoved(),
      HighwaySections::Instance->carsReturned(), grown / 1024);
}

class EndlessProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directory; the
    // removal below clears leftovers under a reused id.
    dir_ = fs::temp_directory_path() / ("citybus-endless-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(EndlessProgram, APlayerHoldsTheAcceleratorPausesAndDrivesOnAndTheReportSaysHowFar) {
  const fs::path script = dir_ / "drive.txt";
  // The unnamed stream closes at the end of this statement, so the script is fully written before
  // the program reads it.
  std::ofstream(script) << "# the highway, foot down, one pause on the way\n"
                           "0.2 click ChooseButtons  # a new save asks how to steer first\n"
                           "0.5 key down Up\n"
                           "40 key up Up\n"
                           "40.2 click Pause\n"
                           "43 click Resume\n"
                           "43.5 key down Up\n"
                           "80 key up Up\n";
  const fs::path report = dir_ / "report.json";
  const int code = apptest::runCitybus({"--headless", "--mode", "endless", "--seconds", "82",
                                        "--input-script", script.string(), "--report",
                                        report.string(), "--data-dir", (dir_ / "data").string()});
  ASSERT_EQ(code, 0);
  std::ifstream in{report};
  // With exceptions off, a report that is missing or malformed parses to a discarded value, which
  // the is_object check turns into a test failure.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j.value("scene", ""), "Endless");
  EXPECT_EQ(j.value("level_mode", -1), 0);
  const double km = j.value("distance_km", 0.0);
  // The key is down from 0.5 to 40 and from 43.5 to 80, 76 s in all, so 0.8 km needs about 10.5
  // m/s on average.
  EXPECT_GT(km, 0.8) << "about 75 s with the foot down";
  EXPECT_NEAR(j.value("best_distance_km", 0.0), km, 0.001);
  // The bus starts 120 m along the road and a section is 100 m long: after 0.95 km it is at 1070
  // m, in section 10.
  EXPECT_EQ(j.value("section", -1), static_cast<int>((120 + km * 1000) / 100));
  EXPECT_EQ(j.value("result", ""), "running");

  // A second, shorter run keeps the first one's best.
  const fs::path report2 = dir_ / "report2.json";
  // The data directory is the first run's, so its save carries over, and with no key script the
  // bus hardly moves.
  ASSERT_EQ(apptest::runCitybus({"--headless", "--mode", "endless", "--seconds", "5", "--report",
                                 report2.string(), "--data-dir", (dir_ / "data").string()}),
            0);
  std::ifstream in2{report2};
  const nlohmann::json j2 = nlohmann::json::parse(in2, nullptr, false);
  // The default of 1.0 makes a report without a distance fail here.
  EXPECT_LT(j2.value("distance_km", 1.0), 0.05);
  EXPECT_NEAR(j2.value("best_distance_km", 0.0), km, 0.001);
}

}  // namespace
