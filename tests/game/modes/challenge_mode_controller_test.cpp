// The challenge controller on a small scene: the clock, the distance, how each objective is
// decided against its condition, the reward, the unlock and the failure path.
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "game/play/level_links.h"

namespace {

using modes_test::ChallengeWorld;
using modes_test::Kind;
using modes_test::mission;

// ---- time objectives -------------------------------------------------------------------------

TEST(ChallengeTime, ThreeMinutesWithOneCrashOfTwoAllowedCompletes) {
  // The objective's value is in minutes, so 3 means 180 s. The checks at 179 s and 181 s stand a
  // second either side, which leaves room for the clock running a frame late.
  ChallengeWorld w({mission(Kind::Time, 3, Kind::Collision, 2, 400)});
  EXPECT_EQ(w.gp->CollisionAmountAllowed, 2);  // the condition is the level's crash allowance
  w.gp->CollisionAmountDone = 1;
  w.drive(30, 179);
  EXPECT_EQ(w.result(), "running");
  w.drive(30, 2);
  EXPECT_EQ(w.result(), "complete");
  EXPECT_EQ(w.prefInt("Coins", 0), 400);
  // The fixture plays challenge 1 by default, so completing it stores 2, the next one to open.
  EXPECT_EQ(w.prefInt("CompleteChallenges"), 2);
}

TEST(ChallengeTime, ThreeMinutesWithTwoCrashesFailsIntoTheReviveOffer) {
  ChallengeWorld w({mission(Kind::Time, 3, Kind::Collision, 2)});
  // The allowance is itself a losing count: two crashes with a value of 2 fail, where one crash
  // passes.
  w.gp->CollisionAmountDone = 2;
  w.drive(30, 181);
  EXPECT_EQ(w.result(), "revive offered");
  EXPECT_EQ(w.prefInt("Coins", 0), 0);
  // No revive left: the fail panel.
  w.gp->HideRevivefunction();
  EXPECT_EQ(w.result(), "failed");
}

TEST(ChallengeTime, NoReviveLeftFailsAtOnce) {
  ChallengeWorld w({mission(Kind::Time, 1, Kind::Collision, 1)});
  // Setting the used count equal to the limit spends the revives beforehand, so the loss goes
  // straight to the failed state with no offer between.
  w.gp->OnceSpawn = w.gp->ReviveChancetoSpawn;
  w.gp->CollisionAmountDone = 1;
  w.drive(40, 61);
  EXPECT_EQ(w.result(), "failed");
  EXPECT_FALSE(w.shown(w.gp->GamePlayCanvas));
}

TEST(ChallengeTime, StandingStillAndPausingStopTheClock) {
  ChallengeWorld w({mission(Kind::Time, 2, Kind::JustTime, 0)});
  // The extra half second keeps the reading at 00:10 even when one 0.25 s step is lost or gained
  // at a change of speed.
  w.drive(20, 10.5);  // the clock reads the speed of the frame before
  EXPECT_EQ(w.timerShown(), "00:10");
  w.drive(0, 30);  // standing
  EXPECT_EQ(w.timerShown(), "00:10");
  // The speed is raised before the pause, so a clock that stands still now is held by the pause
  // and not by a stationary bus.
  w.bus->CurrentSpeed = 20;
  w.gp->pause().Pause();
  w.seconds(30, 0.25);
  EXPECT_EQ(w.timerShown(), "00:10");
  w.gp->pause().Resume();
  // Ten seconds and a fraction from before plus 55 more gives 65, shown as 01:05. Neither the 30 s
  // standing nor the 30 s paused is in it.
  w.drive(20, 55);
  EXPECT_EQ(w.timerShown(), "01:05");
  EXPECT_EQ(w.result(), "running");
}

TEST(ChallengeTime, ASpeedConditionRunsTheClockOnlyAboveIt) {
  ChallengeWorld w({mission(Kind::Time, 1, Kind::Speed_Limited, 30)});
  // Time under the threshold is neither counted nor punished: these 40 s leave the clock at zero,
  // and the full 60 s must still be driven above 30.
  w.drive(25, 40);  // below the threshold
  EXPECT_EQ(w.timerShown(), "00:00");
  w.drive(45, 59);
  EXPECT_EQ(w.result(), "running");
  w.drive(45, 2);
  EXPECT_EQ(w.result(), "complete");  // Speed_Limited itself never fails
}

TEST(ChallengeTime, OvertakesMustExceedTheValue) {
  // Overtakes are a minimum to beat, unlike crashes, which are a limit to stay under. With a value
  // of 3, three overtakes still lose and the fourth wins.
  for (auto [done, expected] : {std::pair{3, "revive offered"}, std::pair{4, "complete"}}) {
    ChallengeWorld w({mission(Kind::Time, 1, Kind::Overtakes, 3)});
    w.gp->OverTakeAmountDone = done;
    w.drive(40, 61);
    EXPECT_EQ(w.result(), expected) << done << " overtakes";
  }
}

// ---- distance objectives ---------------------------------------------------------------------

TEST(ChallengeDistance, FiveKilometresWithElevenOvertakesCompletesWithTenFails) {
  for (auto [done, expected] : {std::pair{11, "complete"}, std::pair{10, "revive offered"}}) {
    ChallengeWorld w({mission(Kind::Distance, 5, Kind::Overtakes, 10)});
    w.gp->OverTakeAmountDone = done;
    // 180 km/h is 0.05 km a second, so 99 s stops just short of the 5 km and the 2 s driven below
    // add 0.1 km to cross it. The overtakes are judged only then.
    w.drive(180, 99);  // 180 km/h: 4.95 km
    EXPECT_EQ(w.result(), "running") << done;
    EXPECT_NEAR(w.controller->CoveredDistance, 4.9f, 0.06f);
    w.drive(180, 2);
    EXPECT_EQ(w.result(), expected) << done << " overtakes";
  }
}

TEST(ChallengeDistance, WithJustTimeReachingTheDistanceCompletesNothing) {
  ChallengeWorld w({mission(Kind::Distance, 1, Kind::JustTime, 0)});
  w.drive(120, 60);  // 2 km
  EXPECT_GE(w.controller->CoveredDistance, 1.0f);
  EXPECT_EQ(w.result(), "running");
  EXPECT_EQ(w.prefInt("Coins", 0), 0);
  // The distance stops counting once reached.
  const float at = w.controller->CoveredDistance;
  // Another 30 s at this speed would add 1 km, so an unchanged value shows that counting has
  // stopped.
  w.drive(120, 30);
  EXPECT_EQ(w.controller->CoveredDistance, at);
}

TEST(ChallengeDistance, TheReportDistanceIsTheChallengeDistance) {
  ChallengeWorld w({mission(Kind::Distance, 3, Kind::Collision, 3)});
  w.drive(72, 50);  // 1 km
  // An ASSERT, because the next line dereferences the optional and must not run when it is empty.
  ASSERT_TRUE(level_links::distanceKm().has_value());
  EXPECT_NEAR(*level_links::distanceKm(), 1.0f, 0.03f);
}

// ---- rule breaks -----------------------------------------------------------------------------

TEST(ChallengeRules, BreaksReachingTheAllowanceLoseAtOnceAndAReviveForgivesOne) {
  ChallengeWorld w({mission(Kind::Distance, 2, Kind::Traffic_Rules, 2)});
  // The whole test drives about 6 s at 40 km/h, under 0.1 km of the 2 km objective, so its losses
  // come from the break count and not from reaching the distance.
  w.drive(40, 5);
  w.gp->trafficRulesBreakAmountDone = 1;
  w.drive(40, 1);
  EXPECT_EQ(w.result(), "running");
  w.gp->trafficRulesBreakAmountDone = 2;
  w.frames(1);
  EXPECT_EQ(w.result(), "revive offered");
  // Taking the revive lowers the count from 2 to 1, below the allowance again. Without that the
  // next frame would lose once more.
  w.gp->TakeReward_Revive();
  w.frames(2);
  EXPECT_EQ(w.result(), "running");
  EXPECT_EQ(w.gp->trafficRulesBreakAmountDone, 1);
  // The same break allowance again, no revive left: failed.
  w.gp->trafficRulesBreakAmountDone = 2;
  w.frames(1);
  EXPECT_EQ(w.result(), "failed");
}

// ---- rewards and unlocks ---------------------------------------------------------------------

TEST(ChallengeReward, CompletingThreeStoresFourAndAReplayOfTwoKeepsIt) {
  // The three rewards differ, so the coins paid also show which mission was played.
  std::vector<Mission> list = {mission(Kind::Time, 1, Kind::JustTime, 0, 100),
                               mission(Kind::Time, 1, Kind::JustTime, 0, 200),
                               mission(Kind::Time, 1, Kind::JustTime, 0, 300)};
  {
    ChallengeWorld w(list, 3);
    // Written after the fixture has run its first frame but before the minute is up, so the value
    // is in place when the completion updates it.
    w.store.setInt("CompleteChallenges", 3);
    w.drive(30, 61);
    EXPECT_EQ(w.result(), "complete");
    EXPECT_EQ(w.prefInt("CompleteChallenges"), 4);
    EXPECT_EQ(w.prefInt("Coins"), 300);
    // Paid once: a second completion changes nothing.
    w.controller->CompleteChallenge();
    w.controller->IsTimeMissionComplete();
    EXPECT_EQ(w.prefInt("Coins"), 300);
    // The double-coins reward pays the challenge's reward once more, once.
    w.gp->rewards().Challange_TakeReward_DoubleCash();
    w.gp->rewards().Challange_TakeReward_DoubleCash();
    EXPECT_EQ(w.prefInt("Coins"), 600);
  }
  {
    ChallengeWorld w(list, 2);
    w.store.setInt("CompleteChallenges", 4);
    w.drive(30, 61);
    EXPECT_EQ(w.result(), "complete");
    // Completing challenge 2 would open 3, but 4 is already stored and progress must not go
    // backwards. The coins are still paid, since this world starts with its own empty store.
    EXPECT_EQ(w.prefInt("CompleteChallenges"), 4);
    EXPECT_EQ(w.prefInt("Coins"), 200);
  }
}

TEST(ChallengeReward, TheCompletionPanelShowsTheChallengeRow) {
  ChallengeWorld w({mission(Kind::Time, 1, Kind::JustTime, 0, 750)});
  w.drive(30, 61);
  EXPECT_EQ(w.gp->CompletePaneLTitle->text, "CHALLENGE COMPLETE");
  EXPECT_TRUE(w.shown(w.gp->_challengeReward));
  EXPECT_FALSE(w.shown(w.gp->_TripReward));
  EXPECT_FALSE(w.shown(w.gp->_ParkingReward));
  // Child 1 is the Amount text, because the fixture adds Label to the row first. Changing that
  // order would break this lookup.
  EXPECT_EQ(w.gp->_challengeReward.get()
                ->transform()
                .child(1)
                ->gameObject()
                .getComponent<platform::Text>()
                ->text,
            "750");
  // The clock stands behind the card.
  EXPECT_EQ(w.engine.time().timeScale(), 0);
}

TEST(ChallengeSetUp, OutsideChallengeModeTheControllerIsIdle) {
  play_test::PlayWorld w(play_test::PlayOptions{static_cast<int>(LevelMode::FreeDrive)});
  // The panel starts active, unlike the fixture's, so finding it hidden shows that the idle
  // controller switched it off. A mission is supplied too, which leaves the mode as the reason for
  // idling.
  auto* panel = w.object("ChallengePanel");
  auto* c = w.object("ChallengeModeController")->addComponent<ChallengeModeController>();
  c->Missions = {mission(Kind::Time, 1, Kind::JustTime, 0)};
  c->ChallengePanel = panel->handle();
  w.frames(1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(c->running());
  EXPECT_FALSE(level_links::challengeReward().has_value());
}

TEST(ChallengeSetUp, AStoredChallengeOutsideTheListPlaysTheNearest) {
  ChallengeWorld w({mission(Kind::Time, 1, Kind::JustTime, 0, 100),
                    mission(Kind::Distance, 1, Kind::Collision, 2, 200)},
                   9);
  // The index is 1-based: a stored 9 with two missions becomes 2. That mission has a distance
  // objective, so its readout is switched on while the timer stays hidden.
  EXPECT_EQ(w.controller->currentMissionIndex, 2);
  EXPECT_TRUE(w.distance->activeSelf());
  EXPECT_FALSE(w.timer->activeSelf());
}

}  // namespace
