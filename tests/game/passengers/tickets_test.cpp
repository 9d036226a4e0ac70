// Fares and the stop-accuracy bonus.

#include <gtest/gtest.h>

#include "game/passengers/passenger_ticket_system.h"
#include "passenger_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

using pass_test::PassengerWorld;
using pass_test::PassengerWorldOptions;

// Checks the two sources of a trip's pay: fares, which are passengers placed times the ticket
// price, and the parking bonus built from graded stops. Grading and counting are called directly,
// while the fare tests run the fixture's level so that the passenger system does the placing.
// Fares are assigned but the bonus accumulates, so the number of calculation calls matters only
// for the bonus.
TEST(StopGrading, BothGroundAxesMustPassTheSameBound) {
  struct Case {
    float dx, dz;
    StopGrade grade;
  } cases[] = {
      {0.2f, 0.2f, StopGrade::Perfect}, {0.5f, -0.5f, StopGrade::Perfect},
      {1.0f, 0.2f, StopGrade::Good},    {0.2f, 1.0f, StopGrade::Good},
      {0.5f, 1.0f, StopGrade::Good},    {-1.5f, 1.5f, StopGrade::Good},
      {2.0f, 0.0f, StopGrade::Average}, {0.1f, -2.5f, StopGrade::Average},
      {2.6f, 0.0f, StopGrade::None},    {0.0f, -2.6f, StopGrade::None},
      {0.51f, 0.0f, StopGrade::Good},   {1.51f, 1.51f, StopGrade::Average},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gradeStop(c.dx, c.dz), c.grade) << c.dx << ", " << c.dz;
  }
}

TEST(Fares, PassengersPlacedTimesTheLevelsTicketPrice) {
  PassengerWorldOptions o;
  o.stops = {{3, 0}, {2, 2}, {0, 3}};
  o.levelReward = 20;
  PassengerWorld w(o);
  w.seconds(1.2);
  w.busStopsAtCurrentStop();
  // Completing stop 1 has already placed the two riders of stop 2, hence 3 + 2 = 5 and a fare of 5
  // * 20 = 100.
  ASSERT_TRUE(w.runUntil([&] { return w.system->stopCompleted() == 1; }));
  // Five placed; the fare counts them when placed, whatever they do afterwards.
  EXPECT_EQ(w.tickets->TotalPassangerInTrip, 5);
  w.tickets->CalculatePassengerReward();
  EXPECT_EQ(w.tickets->TotalEarnedCoins, 100);
  w.tickets->CalculatePassengerReward();
  EXPECT_EQ(w.tickets->TotalEarnedCoins, 100) << "an assignment, not a sum";
}

TEST(Fares, PriceComesFromTheCurrentLevelsRecord) {
  PassengerWorldOptions o;
  o.careerLevel = 2;  // the fixture's second record pays 35
  PassengerWorld w(o);
  w.frames(1);
  EXPECT_EQ(w.tickets->PricePerTicket, 35);
  EXPECT_EQ(w.tickets->currentLevelRead(), 2);
}

TEST(Fares, LevelWithoutARecordKeepsTheScenePrice) {
  // The fixture publishes two records, so 0 lies below the range and 9 above it.
  for (int level : {0, 9}) {
    PassengerWorldOptions o;
    o.careerLevel = level;
    PassengerWorld w(o);
    // 7 differs from both record prices, 20 and 35, so a wrongly read record would show.
    w.tickets->PricePerTicket = 7;
    w.frames(2);
    EXPECT_EQ(w.tickets->PricePerTicket, 7) << "PD_CurrentLevel " << level;
  }
}

TEST(ParkingBonus, GradedStopsPayTheirRewardAndAccumulate) {
  PassengerWorld w;
  w.frames(1);
  // Perfect, good and one stop not graded, with rewards 30 / 20 / 10.
  w.tickets->countGrade(gradeStop(0.1f, 0.3f));
  w.tickets->countGrade(gradeStop(0.5f, 1.0f));
  // 2.6 is past the widest bound, so the grade is None and no counter moves.
  w.tickets->countGrade(gradeStop(2.6f, 0.0f));
  EXPECT_EQ(w.tickets->PerfectCount, 1);
  EXPECT_EQ(w.tickets->GoodCount, 1);
  EXPECT_EQ(w.tickets->AverageCount, 0);
  w.tickets->CalculateParkingReward();
  // One perfect at 30 plus one good at 20.
  EXPECT_EQ(w.tickets->TotalEarnedCoinsByParking, 50);
  w.tickets->CalculateParkingReward();
  EXPECT_EQ(w.tickets->TotalEarnedCoinsByParking, 100) << "each call adds the counts again";
}

TEST(ParkingBonus, LastStopWorksOutBothTotals) {
  PassengerWorldOptions o;
  o.stops = {{2, 0}, {0, 2}};
  PassengerWorld w(o);
  w.frames(1);
  // Set by hand because this route has no graded bay; two average stops at 10 make the 20 expected
  // below.
  w.tickets->AverageCount = 2;
  w.seconds(1.2);
  for (int stop = 0; stop < 2; ++stop) {
    w.busStopsAtCurrentStop();
    ASSERT_TRUE(w.runUntil([&] { return w.system->stopCompleted() == stop + 1; }));
  }
  // The bonus adds up per call, so 20 and not 40 shows that it was worked out once.
  EXPECT_EQ(w.tickets->TotalEarnedCoinsByParking, 20);
  EXPECT_EQ(w.tickets->TotalEarnedCoins, 40);
}
