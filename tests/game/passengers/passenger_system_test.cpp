// The stop sequencer on a small career level: boarding, alighting, stop completion, guidance
// arrows, fares, fuel stops and the non-career modes.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/passengers/bus_passenger_helper.h"
#include "game/passengers/figure.h"
#include "game/play/career_levels.h"
#include "passenger_fixture.h"
#include "platform/core/time.h"

using pass_test::PassengerWorld;
using pass_test::PassengerWorldOptions;

namespace {

const std::string& poseOf(platform::GameObject* figure) {
  return figure->getComponent<FigureAnimator>()->state();
}

float distanceXZ(const platform::Vec3& a, const platform::Vec3& b) {
  return glm::length(platform::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

// Stop 1 picks 3; stop 2 picks 2 and drops 2; stop 3 drops 3. Riders a, b, c board at stop 1;
// at stop 2, d and e board while a and b leave; at stop 3, c, d and e leave and the level ends.
TEST(PassengerSystem, ThreeStopRouteBoardsAndDropsInBoardingOrder) {
  PassengerWorld w;
  w.seconds(0.5);
  EXPECT_FALSE(w.shown(&w.stops[0]->gameObject())) << "no stop before the start step";
  w.seconds(0.7);

  // Stop 1 is current: three figures wait at its spots, the arrows are not shown yet.
  ASSERT_TRUE(w.shown(&w.stops[0]->gameObject()));
  EXPECT_FALSE(w.shown(&w.stops[1]->gameObject()));
  EXPECT_FALSE(w.shown(w.arrows));
  ASSERT_EQ(w.system->riders().size(), 3u);
  EXPECT_EQ(w.tickets->TotalPassangerInTrip, 3);
  std::vector<int> first = w.system->riders();
  for (std::size_t k = 0; k < first.size(); ++k) {
    platform::GameObject* f = w.boarding[static_cast<std::size_t>(first[k])];
    EXPECT_TRUE(w.shown(f));
    EXPECT_TRUE(f->getComponent<Bus_Passenger_Helper>()->isPickup);
    EXPECT_LT(distanceXZ(f->transform().position(),
                         w.stops[0]->Positons[k].get()->transform().position()),
              1e-3f)
        << "rider " << k << " waits at spot " << k;
  }
  const int a = first[0], b = first[1], c = first[2];

  // The bus stops: 0.4 s later they walk in; the third to sit completes the stop.
  w.busStopsAtCurrentStop();
  w.seconds(0.3);
  EXPECT_EQ(poseOf(w.boarding[static_cast<std::size_t>(a)]), FigureAnimator::kIdle)
      << "nobody walks before the gate opens";
  ASSERT_TRUE(w.runUntil([&] { return w.system->stopCompleted() == 1; }));
  EXPECT_EQ(w.system->NoOfPassReached, 3);
  for (int r : {a, b, c}) {
    platform::GameObject* f = w.boarding[static_cast<std::size_t>(r)];
    EXPECT_EQ(f->transform().parent(), &w.busObject->transform()) << "rides along";
    EXPECT_EQ(poseOf(f), FigureAnimator::kSitting);
  }
  // Stop 2 is current now, with the arrows and its two new riders.
  EXPECT_TRUE(w.shown(&w.stops[1]->gameObject()));
  EXPECT_TRUE(w.shown(w.arrows)) << "arrows appear with the second stop";
  ASSERT_EQ(w.system->riders().size(), 5u);
  EXPECT_EQ(w.tickets->TotalPassangerInTrip, 5);
  const int d = w.system->riders()[3], e = w.system->riders()[4];

  // Stop 2: d and e board, a and b leave (4 arrivals).
  w.busStopsAtCurrentStop();
  w.seconds(0.5);
  EXPECT_FALSE(w.shown(w.boarding[static_cast<std::size_t>(a)])) << "a's seat figure goes";
  EXPECT_TRUE(w.shown(w.alighting[static_cast<std::size_t>(a)]));
  EXPECT_TRUE(w.shown(w.alighting[static_cast<std::size_t>(b)]));
  EXPECT_FALSE(w.shown(w.alighting[static_cast<std::size_t>(c)]));
  EXPECT_EQ(w.system->riders(), (std::vector<int>{c, d, e}));
  ASSERT_TRUE(w.runUntil([&] { return w.system->stopCompleted() == 2; }));
  EXPECT_EQ(w.system->NoOfPassReached, 4);
  for (int r : {a, b}) {
    platform::GameObject* off = w.alighting[static_cast<std::size_t>(r)];
    EXPECT_EQ(poseOf(off), FigureAnimator::kIdle);
    // Off at the door: the first waypoint of the path its rider walked in on.
    auto* f = off->getComponent<platform::PathFollower>();
    EXPECT_LT(distanceXZ(off->transform().position(), f->waypoint(0)), 0.05f);
  }
  EXPECT_TRUE(w.shown(&w.stops[2]->gameObject()));

  // Stop 3: c, d and e leave and the level finishes.
  w.busStopsAtCurrentStop();
  ASSERT_TRUE(w.runUntil([&] { return w.system->stopCompleted() == 3; }));
  EXPECT_TRUE(w.system->riders().empty());
  for (int r : {c, d, e}) EXPECT_TRUE(w.shown(w.alighting[static_cast<std::size_t>(r)]));
  EXPECT_EQ(w.tickets->TotalPassangerInTrip, 5);
  EXPECT_EQ(w.tickets->TotalEarnedCoins, 100) << "5 passengers at 20";
  EXPECT_EQ(w.engine.time().timeScale(), 0) << "GamePlay finished the level";
}

TEST(PassengerSystem, PublishesLevelRecordsAndLevelCount) {
  PassengerWorld w;
  w.frames(1);
  EXPECT_EQ(w.prefs.getInt("TotalLevels", -1), 2);
  CareerLevelRecord second = careerLevelRecord(1);
  EXPECT_EQ(second.LevelTime, 240);
  EXPECT_EQ(second.LevelReward, 35);
  EXPECT_EQ(second.CollisionChances, 3);
  EXPECT_EQ(w.gamePlay->LevelTime, 120) << "GamePlay read level 1's record on its first frame";
  EXPECT_EQ(w.gamePlay->CollisionAmountAllowed, 5);
  EXPECT_EQ(w.tickets->PricePerTicket, 20);
}

TEST(PassengerSystem, StopWithOnlyBoardingCompletesOnTheLastSeat) {
  PassengerWorldOptions o;
  o.stops = {{2, 0}, {0, 2}};
  PassengerWorld w(o);
  w.seconds(1.2);
  w.busStopsAtCurrentStop();
  int completedAt = -1;
  std::vector<int> riders = w.system->riders();
  ASSERT_TRUE(w.runUntil([&] {
    int seated = 0;
    for (int r : riders) {
      seated += poseOf(w.boarding[static_cast<std::size_t>(r)]) == FigureAnimator::kSitting;
    }
    if (w.system->stopCompleted() == 1 && completedAt < 0) completedAt = seated;
    return completedAt >= 0;
  }));
  EXPECT_EQ(completedAt, 2) << "completed exactly when the second figure sat";
  EXPECT_TRUE(w.shown(&w.stops[1]->gameObject()));
  EXPECT_EQ(w.engine.time().timeScale(), 1) << "not the last stop";
}

TEST(PassengerSystem, FuelStopPlacesNobodyAndCompletesOnlyByTheFuelCall) {
  PassengerWorldOptions o;
  o.stops = {{2, 0}, {0, 0, true}, {0, 2}};
  PassengerWorld w(o);
  w.seconds(1.2);
  w.busStopsAtCurrentStop();
  ASSERT_TRUE(w.runUntil([&] { return w.system->stopCompleted() == 1; }));
  EXPECT_EQ(w.system->riders().size(), 2u) << "the fuel stop placed nobody";
  EXPECT_EQ(w.tickets->TotalPassangerInTrip, 2);
  w.busStopsAtCurrentStop();
  w.seconds(3);
  EXPECT_EQ(w.system->stopCompleted(), 1) << "a stop at the pumps does not complete it";
  for (int r : w.system->riders()) {
    EXPECT_EQ(poseOf(w.boarding[static_cast<std::size_t>(r)]), FigureAnimator::kSitting)
        << "seated riders stay seated";
  }
  w.system->FuelMissionCompleted();
  EXPECT_EQ(w.system->stopCompleted(), 2);
  EXPECT_TRUE(w.shown(&w.stops[2]->gameObject()));
}

TEST(PassengerSystem, OtherModesKeepTheRecordsButRemoveTheObject) {
  for (int mode : {0, 1}) {
    PassengerWorldOptions o;
    o.lvlmode = mode;
    PassengerWorld w(o);
    w.frames(1);
    // Same first frame: the ticket system still read its price from the records.
    EXPECT_EQ(w.tickets->PricePerTicket, 20) << "mode " << mode;
    w.seconds(2);
    EXPECT_EQ(w.scene->findAny("PassengerSystem"), nullptr) << "mode " << mode;
    EXPECT_FALSE(w.shown(&w.stops[0]->gameObject()));
    for (auto* f : w.boarding) EXPECT_FALSE(w.shown(f));
    EXPECT_EQ(w.tickets->TotalPassangerInTrip, 0);
  }
}

TEST(PassengerSystem, FiguresAreNeverReusedWithinALevel) {
  PassengerWorldOptions o;
  o.stops = {{3, 0}, {3, 3}, {0, 3}};
  PassengerWorld w(o);
  w.seconds(1.2);
  std::vector<int> seen = w.system->riders();
  for (int stop = 0; stop < 2; ++stop) {
    w.busStopsAtCurrentStop();
    ASSERT_TRUE(w.runUntil([&] { return w.system->stopCompleted() == stop + 1; }));
    for (int r : w.system->riders()) {
      if (std::find(seen.begin(), seen.end(), r) == seen.end()) seen.push_back(r);
    }
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(w.system->availablePassengers().empty());
}
