// Career routes in the gameplay scene: the stops, figures and ticket system the scene wires, and
// the autopilot serving a route from the depot to the last stop.
#include <gtest/gtest.h>

#include "route_fixture.h"

using route_test::RouteSetup;
using route_test::RouteWorld;

TEST(CareerRouteDrive, AutopilotServesRouteOneAndTheLevelPaysFaresAndStopBonuses) {
  RouteWorld w(RouteSetup{.route = 1});
  ASSERT_NE(w.passengers(), nullptr);
  ASSERT_TRUE(w.runUntil([&] { return w.over(); }, 150));
  EXPECT_EQ(w.result(), "complete");
  auto* t = w.tickets();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(w.passengers()->stopCompleted(), 2);
  EXPECT_EQ(t->TotalPassangerInTrip, 3);
  EXPECT_EQ(t->TotalEarnedCoins, 3 * 20);
  EXPECT_EQ(w.prefs.getInt("Coins"), 500 + t->TotalEarnedCoins + t->TotalEarnedCoinsByParking);
}
