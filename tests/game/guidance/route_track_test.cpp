// The route behind the guidance on a small city: its turns read from the connector lanes, the
// bus's place along it, and the texts the driving display shows.
#include <gtest/gtest.h>

#include "../environment/city_fixture.h"
#include "game/guidance/route_track.h"

namespace {

using guidance::RouteTrack;
using world::Turn;

struct SmallCity : ::testing::Test {
  static const world::RoadNetwork& net() {
    static const world::RoadNetwork n =
        world::RoadNetwork::build(world::parseCityLayout(world::testing::kSmallCity, "small.json"));
    return n;
  }
  // From the depot (West St, northbound) to the bay on Centre Rd (eastbound): one right turn.
  static RouteTrack depotToBay() {
    const world::Pose& depot = net().depotStart();
    const world::Bay* bay = net().findBay("Corner Shop");
    auto route = net().planRouteToBay(depot.position, depot.headingDeg, bay->id);
    EXPECT_TRUE(route.has_value());
    return RouteTrack(net(), route.value_or(world::Route{}));
  }
};

TEST_F(SmallCity, TheTurnsOfARouteComeFromItsConnectors) {
  RouteTrack track = depotToBay();
  ASSERT_FALSE(track.empty());
  ASSERT_EQ(track.turns().size(), 1u);
  const guidance::RouteTurn& turn = track.turns()[0];
  EXPECT_EQ(turn.turn, Turn::Right);
  EXPECT_EQ(net().lanes()[static_cast<std::size_t>(turn.lane)].kind, world::LaneKind::Connector);
  // The depot is 30 m up a block of 80: the junction's curve begins some 40 m ahead and the
  // bay lies 40 m past the junction.
  EXPECT_GT(turn.startAlong_m, 30);
  EXPECT_LT(turn.startAlong_m, 50);
  EXPECT_GT(turn.endAlong_m, turn.startAlong_m);
  EXPECT_NEAR(track.path().pointAt(turn.startAlong_m).x,
              net().lanes()[static_cast<std::size_t>(turn.lane)].path.points().front().x, 0.5f);
  EXPECT_NEAR(track.remaining_m(), track.path().length(), 0.5f);
}

TEST_F(SmallCity, FollowingTheBusCountsTheTurnDownAndThenTheStop) {
  RouteTrack track = depotToBay();
  const float length = track.path().length();
  const float turnEnd = track.turns().at(0).endAlong_m;
  float last = -1;
  for (float s = 0; s <= length; s += 2) {
    // Half a lane to the side of the line, as a bus rarely keeps to it exactly.
    const glm::vec3 p =
        track.path().pointAt(s) + world::rightOf(track.path().directionAt(s)) * 1.5f;
    const float off = track.follow(p);
    EXPECT_NEAR(off, 1.5f, 0.6f) << "at " << s;
    EXPECT_GE(track.along(), last) << "at " << s;
    last = track.along();
    if (s < turnEnd - 3) {
      ASSERT_NE(track.nextTurn(), nullptr) << "at " << s;
    } else if (s > turnEnd + 3) {
      EXPECT_EQ(track.nextTurn(), nullptr) << "at " << s;
    }
  }
  EXPECT_LT(track.remaining_m(), 2.5f);
}

TEST_F(SmallCity, TheBusPlaceMovesOnlyWithinItsWindow) {
  RouteTrack track = depotToBay();
  // The bus shown right at the stop while the track still has it at the start: a route that
  // passes near itself must not make the guidance skip ahead.
  ASSERT_GT(track.path().length(), track.windowAhead_m + 20);
  const float off = track.follow(track.path().pointAt(track.path().length()));
  EXPECT_LE(track.along(), track.windowAhead_m + 0.01f);
  EXPECT_GT(off, 5.0f) << "it reads as off the route instead";
}

TEST(GuidanceTexts, DistancesAreRoundedAsTheDisplayShowsThem) {
  struct Case {
    Turn turn;
    float distance;
    const char* text;
  };
  const Case cues[] = {{Turn::Right, 83, "turn right in 80 m"},
                       {Turn::Left, 36, "turn left in 40 m"},
                       {Turn::Left, 150, "turn left in 150 m"},
                       {Turn::Right, 4.9f, "turn right now"},
                       {Turn::Right, -3, "turn right now"}};
  for (const Case& c : cues) EXPECT_EQ(guidance::turnCueText(c.turn, c.distance, 10), c.text);
  EXPECT_EQ(guidance::stopCueText(58, 10), "bus stop in 60 m");
  EXPECT_EQ(guidance::stopCueText(3, 10), "bus stop here");
  // The distance to the stop: by tens far off, to the metre close by.
  EXPECT_EQ(guidance::stopDistanceText(243, 100, 10), "STOP 240 m");
  EXPECT_EQ(guidance::stopDistanceText(100.4f, 100, 10), "STOP 100 m");
  EXPECT_EQ(guidance::stopDistanceText(57.4f, 100, 10), "STOP 57 m");
  EXPECT_EQ(guidance::stopDistanceText(0.3f, 100, 10), "STOP 0 m");
  EXPECT_EQ(guidance::roundedDistance(0, 10), 0);
}

}  // namespace
