// Every career route driven by the autopilot in the gameplay scene, without traffic: it must
// serve every stop in order and finish within the route's time, and the level must pay the
// fares and stop bonuses on top of the balance it started with.
#include <gtest/gtest.h>

#include <cstdio>

#include "../scenes/gameplay/route_fixture.h"
#include "game/passengers/career_routes.h"

namespace {

const CareerRouteFile& routeFile() {
  static const CareerRouteFile file =
      loadCareerRoutes(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets" / "routes.json");
  return file;
}

class EveryRoute : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(EveryRoute, AutopilotFinishesItInTime) {
  const int route = GetParam();
  const CareerRouteRecord& record = routeFile().routes.at(static_cast<std::size_t>(route - 1));
  route_test::RouteWorld w(route_test::RouteSetup{.route = route, .seed = 7});
  ASSERT_NE(w.passengers(), nullptr);
  // Past the limit the level offers the revive; that is a miss here, not a result to wait for.
  auto reviveShown = [&] {
    auto* p = w.gamePlay() ? w.gamePlay()->RevivePanel.get() : nullptr;
    return p && p->activeInHierarchy();
  };
  w.runUntil([&] { return w.over() || reviveShown(); }, record.LevelTime + 30);
  ASSERT_EQ(w.result(), "complete") << record.name << ": " << w.passengers()->stopCompleted()
                                    << " of " << record.stops.size() << " stops served";
  EXPECT_EQ(w.passengers()->stopCompleted(), static_cast<int>(record.stops.size()));
  EXPECT_GE(w.gamePlay()->time, 1) << "finished on the last second";
  PassengerTicketSystem* t = w.tickets();
  ASSERT_NE(t, nullptr);
  // For the logs: how much of the clock the run left and how the stops graded.
  std::printf("%s: %d s of %d left; stops perfect %d, good %d, average %d\n", record.name.c_str(),
              w.gamePlay()->time, record.LevelTime, t->PerfectCount, t->GoodCount, t->AverageCount);
  EXPECT_EQ(t->TotalPassangerInTrip, record.passengers());
  EXPECT_EQ(t->TotalEarnedCoins, record.passengers() * record.LevelReward);
  EXPECT_EQ(t->PerfectCount + t->GoodCount + t->AverageCount, static_cast<int>(record.stops.size()))
      << "every stop graded inside its bay";
  EXPECT_GT(2 * t->PerfectCount, static_cast<int>(record.stops.size()))
      << "most stops come to rest on the bay's centre";
  EXPECT_EQ(w.prefs.getInt("Coins"), 500 + t->TotalEarnedCoins + t->TotalEarnedCoinsByParking);
  EXPECT_EQ(w.gamePlay()->CollisionAmountDone, 0);
}

INSTANTIATE_TEST_SUITE_P(Career, EveryRoute, ::testing::Range(1, 16),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Route" + std::to_string(i.param);
                         });
