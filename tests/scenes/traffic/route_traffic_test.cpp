// Traffic on career route 1 at the busiest density, the autopilot driving: every car stays on
// the asphalt and above it, no two cars stay inside each other, none stands in one place for
// good, each spawn burst puts its cars ahead of the bus, the pool's free-car queue stays sound,
// and the route is still served.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/scenes/traffic/traffic_route_world.h"

namespace traffic_route_test {
namespace {

// Ten minutes of game time; sanitizer builds run a shorter soak (set at configure time), and
// CITYBUS_TRAFFIC_SOAK_SECONDS overrides either.
#ifndef CITYBUS_TRAFFIC_SOAK_SECONDS
#define CITYBUS_TRAFFIC_SOAK_SECONDS 600
#endif

double soakSeconds() {
  if (const char* v = std::getenv("CITYBUS_TRAFFIC_SOAK_SECONDS")) {
    char* end = nullptr;
    const double s = std::strtod(v, &end);
    if (end != v && s > 0) return s;
  }
  return CITYBUS_TRAFFIC_SOAK_SECONDS;
}

// CITYBUS_TRAFFIC_SOAK_SEED runs every seed's soak on that seed instead.
std::uint64_t soakSeed(std::uint64_t fallback) {
  if (const char* v = std::getenv("CITYBUS_TRAFFIC_SOAK_SEED")) {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v, &end, 10);
    if (end != v) return n;
  }
  return fallback;
}

// Every car a burst shows must be ahead of the bus: within 90 degrees of its heading.
void expectBurstsAhead(const RouteTrafficWorld& w) {
  for (const Burst& b : w.bursts) {
    for (const auto& [position, forward] : b.cars) {
      EXPECT_LT(bearingFromHeading(b.busPosition, b.busForward, position), 90.0f)
          << "burst at zone " << b.zone << " (t=" << b.time << " s, bus at "
          << describe(b.busPosition) << ") showed a car behind the bus at " << describe(position);
    }
  }
}

TEST(RouteTraffic, FirstBurstOnTheWayOutOfTheDepotShowsCarsAheadOfTheBus) {
  RouteTrafficWorld w;
  ASSERT_NE(w.pool(), nullptr);
  ASSERT_NE(w.bus(), nullptr);
  EXPECT_EQ(w.pool()->checkInvariant(), "");
  EXPECT_EQ(w.pool()->CarsInPool.size(), 36u);

  // Until a burst has shown cars (a burst may find every car already out on the road).
  for (int i = 0; i < 60 * 60; ++i) {
    w.step();
    bool showedCars = false;
    for (const Burst& b : w.bursts) showedCars = showedCars || !b.cars.empty();
    if (showedCars) break;
  }
  ASSERT_FALSE(w.bursts.empty()) << "the bus crossed no spawn zone in a minute";
  expectBurstsAhead(w);
  // Density 3 releases up to 18 cars at once; one burst shows at least a few when the pool has
  // them.
  std::size_t most = 0;
  for (const Burst& b : w.bursts) most = std::max(most, b.cars.size());
  EXPECT_GE(most, 3u);
  // Some of them share the bus's heading (its own lanes), not only the oncoming ones.
  int sameWay = 0;
  for (const Burst& b : w.bursts) {
    for (const auto& car : b.cars) sameWay += glm::dot(car.second, b.busForward) > 0 ? 1 : 0;
  }
  EXPECT_GT(sameWay, 0);
  EXPECT_EQ(w.pool()->checkInvariant(), "");
}

// The long run, on seeds 1 to 8: career route 1 served again and again until the soak time of
// game time has passed. Every level that ends must end complete; the first must end within the
// soak. No car may leave the asphalt, and none may stand in one place longer than 30 s (longer
// than a signal's whole cycle) unless it waits on the bus.
class RouteTrafficSoak : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(RouteTrafficSoak, RouteOneAtDensityThreeForTenMinutes) {
  const double soak = soakSeconds();
  RouteTrafficWorld w(RouteTrafficSetup{.seed = soakSeed(GetParam())});
  w.stallLimit_s = 30;
  ASSERT_NE(w.pool(), nullptr);

  double played = 0;  // game time of the levels already over
  double levelStart = w.gameTime();
  std::vector<double> levelTimes;
  std::vector<std::string> endings, endingsDetail;
  int burstsAtLevelStart = 0;
  std::vector<int> burstsPerLevel;
  int revives = 0, revivesThisLevel = 0;
  while (played + (w.gameTime() - levelStart) < soak) {
    w.step();
    const std::string r = w.result();
    if (r == "running") continue;
    // Traffic costs the autopilot more than the route clock's margin (it finishes with about
    // 20 s to spare on empty roads), so the clock may run out first: the one revive the level
    // offers is taken, as a player would, and the route must be served within it.
    if (r == "revive offered" && revivesThisLevel == 0) {
      ++revivesThisLevel;
      ++revives;
      ASSERT_TRUE(w.press("Revive"));
      continue;
    }
    // The level is over (or offers a revive): the clock stops with it.
    levelTimes.push_back(w.gameTime() - levelStart);
    endings.push_back(r + (revivesThisLevel ? " after a revive" : ""));
    revivesThisLevel = 0;
    if (GamePlay* gp = w.gamePlay()) {
      endingsDetail.push_back("clock " + std::to_string(gp->time) + " s left, crashes " +
                              std::to_string(gp->CollisionAmountDone) + "/" +
                              std::to_string(gp->CollisionAmountAllowed) + ", bus at " +
                              describe(w.bus() ? w.bus()->transform().position() : Vec3(0)));
    } else {
      endingsDetail.emplace_back();
    }
    burstsPerLevel.push_back(static_cast<int>(w.bursts.size()) - burstsAtLevelStart);
    played += w.gameTime() - levelStart;
    if (r != "complete") break;
    w.loadLevel();
    ASSERT_NE(w.pool(), nullptr) << "no pool after reloading the level";
    levelStart = w.gameTime();
    burstsAtLevelStart = static_cast<int>(w.bursts.size());
  }
  played += w.result() == "running" ? w.gameTime() - levelStart : 0;

  std::string summary = "levels:";
  for (std::size_t i = 0; i < endings.size(); ++i) {
    summary += " " + endings[i] + " in " + std::to_string(static_cast<int>(levelTimes[i])) +
               " s (" + std::to_string(burstsPerLevel[i]) + " bursts, " + endingsDetail[i] + ");";
  }
  RecordProperty("levels", summary);
  RecordProperty("gameSeconds", static_cast<int>(played));
  RecordProperty("revives", revives);
  RecordProperty("bursts", static_cast<int>(w.bursts.size()));
  RecordProperty("mostCarsShown", w.mostShown);
  RecordProperty("longestOverlap_ms", static_cast<int>(w.longestOverlap_s * 1000));
  RecordProperty("longestStand_s", static_cast<int>(w.longestStand_s));
  std::cout << summary << "\n  game time " << played << " s, " << w.bursts.size()
            << " bursts, at most " << w.mostShown << " cars shown, " << w.carFrames
            << " car-frames, longest overlap " << w.longestOverlap_s << " s, longest off road "
            << w.longestOffRoad_s << " s, longest stand " << w.longestStand_s << " s\n";

  ASSERT_FALSE(endings.empty()) << "route 1 did not finish in " << soak << " s of game time";
  for (std::size_t i = 0; i < endings.size(); ++i) {
    EXPECT_EQ(endings[i].rfind("complete", 0), 0u)
        << endings[i] << ": level " << i + 1 << " after " << levelTimes[i] << " s";
  }
  EXPECT_GE(played, soak - 1);
  for (int n : burstsPerLevel) EXPECT_GT(n, 0) << "a level in which the bus released no burst";
  EXPECT_GT(w.mostShown, 5) << "the roads never got busy";

  EXPECT_TRUE(w.offRoad.empty()) << w.offRoad.size() << " cars left the road:" << listed(w.offRoad);
  EXPECT_TRUE(w.fellThrough.empty()) << "cars fell through the road:" << listed(w.fellThrough);
  EXPECT_TRUE(w.stuck.empty()) << "cars stuck inside each other:" << listed(w.stuck);
  EXPECT_TRUE(w.stalled.empty()) << "cars standing in one place for good:" << listed(w.stalled);
  EXPECT_TRUE(w.poolFaults.empty()) << "pool queue broken:" << listed(w.poolFaults);
  expectBurstsAhead(w);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RouteTrafficSoak, ::testing::Range<std::uint64_t>(1, 9),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

}  // namespace
}  // namespace traffic_route_test
