// Double coins after a career route: the route's payout (fares and stop rewards) once more, once.

#include <gtest/gtest.h>

#include <climits>

#include "game/passengers/passenger_ticket_system.h"
#include "game/play/bus_contacts.h"
#include "game/state/pref_keys.h"
#include "play_fixture.h"

using play_test::PlayWorld;

namespace {

// A career route just finished with a bus that has its contacts and a ticket system that took
// `fares` and `stops` coins; the balance before the route was `balance`.
struct PaidRoute {
  PlayWorld w;
  BusContacts* contacts = nullptr;
  PassengerTicketSystem* tickets = nullptr;

  PaidRoute(int balance, int fares, int stops) {
    SimpleCarController* bus = w.addBus();
    contacts = bus->gameObject().addComponent<BusContacts>();
    tickets = w.object("Tickets")->addComponent<PassengerTicketSystem>();
    w.frames(1);
    tickets->TotalEarnedCoins = fares;
    tickets->TotalEarnedCoinsByParking = stops;
    w.store.setInt("Coins", balance);
    w.gp->FinishLevel();
  }
  int coins() { return w.prefInt("Coins"); }
  std::string shownTotal() { return w.gp->_TextMore->getComponent<platform::Text>()->text; }
  void watchAndTake() {
    w.gp->rewards().WatchRewardedForDoubleCash();
    w.gp->rewards().TakeReward_DoubleCash();
  }
};

TEST(DoubleCoins, PaysTheRoutesCoinsOnceMoreNotTheBalance) {
  struct Case {
    int balance, fares, stops;
    int afterRoute, afterDouble;
    const char* shown;  // the completion panel's coin total after the reward
  } cases[] = {
      {1200, 120, 30, 1350, 1500, "300"},
      {0, 80, 0, 80, 160, "160"},
      {500, 0, 0, 500, 500, "0"},  // a route that paid nothing has nothing to double
      // At the cap the balance stays there, both for the route and for its double.
      {kMaxCoins - 100, 120, 30, kMaxCoins, kMaxCoins, "300"},
      {kMaxCoins, 120, 30, kMaxCoins, kMaxCoins, "300"},
      {2'147'483'600, 120, 30, kMaxCoins, kMaxCoins, "300"},  // a stored balance past the cap
      {-100, 120, 30, 150, 300, "300"},                       // and one below zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    PaidRoute r(c.balance, c.fares, c.stops);
    EXPECT_EQ(r.contacts->RoutePayout, c.fares + c.stops);
    EXPECT_EQ(r.coins(), c.afterRoute);
    r.watchAndTake();
    EXPECT_EQ(r.coins(), c.afterDouble);
    EXPECT_EQ(r.shownTotal(), c.shown);
  }
}

TEST(DoubleCoins, IsSpentAfterOneRewardAndTheButtonGoesAway) {
  PaidRoute r(1000, 100, 50);
  ASSERT_EQ(r.coins(), 1150);
  r.w.store.setInt("AdTry", 2);
  r.watchAndTake();
  EXPECT_EQ(r.coins(), 1300);
  EXPECT_FALSE(r.w.gp->rewards().doubleBtn->interactable);
  EXPECT_FALSE(r.w.gp->rewards().doubleBtn->gameObject().activeSelf());
  // A second advert reward (a late callback, a second press wired by a scene) pays nothing
  // and spends no attempt.
  r.watchAndTake();
  r.w.gp->rewards().TakeReward_DoubleCash();
  EXPECT_EQ(r.coins(), 1300);
  EXPECT_EQ(r.w.prefInt("AdTry"), 1);
}

TEST(DoubleCoins, FaresAndStopsNearIntMaxDoNotWrap) {
  PaidRoute r(10, INT_MAX, INT_MAX);
  EXPECT_EQ(r.coins(), kMaxCoins);
  r.watchAndTake();
  EXPECT_EQ(r.coins(), kMaxCoins);
  EXPECT_EQ(r.shownTotal(), std::to_string(INT_MAX)) << "the shown total saturates too";
}

TEST(DoubleCoins, ChallengeRewardIsPaidOnceMoreOnlyOnce) {
  PlayWorld w;
  w.frames(1);
  w.store.setInt("Coins", kMaxCoins - 10);
  level_links::setChallengeRewardProvider([] { return std::optional<int>(250); });
  w.gp->rewards().Challange_TakeReward_DoubleCash();
  EXPECT_EQ(w.prefInt("Coins"), kMaxCoins);
  w.store.setInt("Coins", 100);
  w.gp->rewards().Challange_TakeReward_DoubleCash();
  EXPECT_EQ(w.prefInt("Coins"), 100);
  level_links::setChallengeRewardProvider(nullptr);
}

}  // namespace
