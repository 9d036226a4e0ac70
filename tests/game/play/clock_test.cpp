// The level clock: read-outs, the last-ten-seconds warning, time-out, revive and pause.

#include <gtest/gtest.h>

#include "game/play/career_levels.h"
#include "game/play/drive_controls.h"
#include "game/services/primary_ad_controller.h"
#include "platform/render/render_settings.h"
#include "platform/services/advert_network.h"
#include "play_fixture.h"

using play_test::PlayWorld;

namespace {

// A career level whose record gives 90 s and 5 crashes (the fallback record).
struct ClockTest : ::testing::Test {
  // Each test gets a fresh world of its own, so clock, crash count and panels start anew.
  PlayWorld w;
  // The first frame has to run before the checks, since the level sets its mode and time on start.
  // A failed ASSERT here makes gtest skip the test body, so the tests can count down from 90
  // without checking it again.
  void SetUp() override {
    w.frames(1);  // awake and start
    ASSERT_EQ(w.gp->mode, 2);
    ASSERT_EQ(w.gp->time, 90);
  }
  // Advances to the moment just after the next n ticks.
  void ticks(int n) { w.seconds(n); }
};

// The steps add up to the whole limit: 1 + 29 + 1 + 49 + 1 + 8 + 1 = 90 ticks. Changing one step
// shifts each read-out after it.
TEST_F(ClockTest, ReadOutsFollowTheSecondsLeft) {
  EXPECT_EQ(w.clock(), "01:30") << "the whole limit before the first tick";
  ticks(1);
  EXPECT_EQ(w.clock(), "01:29");
  ticks(29);
  EXPECT_EQ(w.gp->time, 60);
  EXPECT_EQ(w.clock(), "01:00");
  ticks(1);
  EXPECT_EQ(w.clock(), "00:59");
  EXPECT_FALSE(w.shown(w.gp->CountDownTime));
  ticks(49);
  EXPECT_EQ(w.clock(), "00:10");
  EXPECT_FALSE(w.shown(w.gp->CountDownTime)) << "the warning waits until below ten seconds";
  ticks(1);
  EXPECT_EQ(w.clock(), "00:09");
  EXPECT_TRUE(w.shown(w.gp->CountDownTime));
  ticks(8);
  EXPECT_EQ(w.clock(), "00:01");
  EXPECT_EQ(w.gp->levelResult(), "running");
  // The ninetieth tick ends the level instead of counting on: the text shows 00:00 and the warning
  // goes away, but the time field stays at 1, which the revive sum depends on.
  ticks(1);
  EXPECT_EQ(w.clock(), "00:00");
  EXPECT_FALSE(w.shown(w.gp->CountDownTime));
  EXPECT_FALSE(w.gp->clockRunning());
  // ReviveChancetoSpawn 1, none taken: the revive is offered.
  EXPECT_EQ(w.gp->levelResult(), "revive offered");
}

TEST(ClockText, Formats) {
  // The zero in front of the minutes is a fixed prefix, not padding to two digits, so 600 s gives
  // 010:00. Seconds are padded: 254 = 4 * 60 + 14 gives 04:14, and 9 gives 00:09.
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{125, "02:05"}, {9, "00:09"},   {60, "01:00"},  {59, "00:59"},
               {0, "00:00"},   {254, "04:14"}, {600, "010:00"}};
  for (const auto& c : cases) EXPECT_EQ(GamePlay::clockText(c.seconds), c.text) << c.seconds;
}

TEST_F(ClockTest, TimeOutWithNoReviveLeftFailsAndSendsNothingMore) {
  // With no chance left, the time-out skips the offer and goes straight to failure, so this must
  // be set before the clock runs down.
  w.gp->ReviveChancetoSpawn = 0;
  RouteHandler::instance().CurrentRoute = 3;
  ticks(90);
  EXPECT_EQ(w.gp->levelResult(), "failed");
  EXPECT_FALSE(w.shown(w.gp->GamePlayCanvas));
  EXPECT_FALSE(w.shown(w.gp->RevivePanel));
}

TEST_F(ClockTest, ReviveAfterTimeOutRestartsTheClockWithThreeMinutes) {
  ticks(90);
  ASSERT_EQ(w.gp->levelResult(), "revive offered");
  ASSERT_EQ(w.gp->time, 1);
  w.gp->TakeReward_Revive();
  // A revive adds 180 s to what the field holds, and a time-out leaves 1 there, hence 181. The
  // next tick brings it to 180, shown as 03:00.
  EXPECT_EQ(w.gp->time, 181);
  EXPECT_FALSE(w.shown(w.gp->RevivePanel));
  EXPECT_TRUE(w.gp->clockRunning());
  ticks(1);
  EXPECT_EQ(w.clock(), "03:00");
  EXPECT_EQ(w.gp->levelResult(), "running");
}

TEST_F(ClockTest, ReviveOfferedByLastCrashAddsToTheRunningClock) {
  // 75 s left, fifth crash of five: the bus's crash handling opens the offer.
  ticks(15);
  ASSERT_EQ(w.gp->time, 75);
  // The count is set by hand, and CrashOccur shows it as 4/5. The revive then takes one crash off,
  // giving 3/5.
  w.gp->CollisionAmountDone = 4;
  w.gp->CrashOccur();
  EXPECT_EQ(w.gp->Crash->text, "4/5");
  // The panel is opened by hand because the bus that would normally do it plays no part here. The
  // clock is still running when the revive is taken.
  w.gp->RevivePanel->setActive(true);
  w.gp->TakeReward_Revive();
  EXPECT_EQ(w.gp->time, 255);
  EXPECT_EQ(w.gp->Crash->text, "3/5");
  // From 75 + 180 = 255, one tick must leave 254, or 04:14. A second clock started by the revive
  // would take off two a second and show 04:13 already.
  ticks(1);
  EXPECT_EQ(w.clock(), "04:14") << "one clock only: the running one was not restarted";
  ticks(1);
  EXPECT_EQ(w.clock(), "04:13");
}

TEST_F(ClockTest, RevivingNeverTakesTheCrashCountBelowZero) {
  w.gp->CollisionAmountDone = 0;
  w.gp->TakeReward_Revive();
  EXPECT_EQ(w.gp->CollisionAmountDone, 0);
  EXPECT_EQ(w.gp->Crash->text, "0/5");
}

TEST_F(ClockTest, ReviveThroughTheButtonCountsTwice) {
  // Two chances are needed to show the double count: the one advert watched below brings OnceSpawn
  // to 2, which uses up both, so the next time-out fails the level.
  w.gp->ReviveChancetoSpawn = 2;
  ticks(90);
  ASSERT_EQ(w.gp->levelResult(), "revive offered");
  // The first network alone, quick to load.
  auto* services = w.engine.persistentScene().createObject("Services");
  auto* network = services->addComponent<platform::LocalAdNetwork>();
  network->settings.loadDelay_s = 0.3;  // after the 0.2 s the manager waits to listen
  services->addComponent<PrimaryAdController>()->network = network;
  MyPkgManager* ads = services->addComponent<MyPkgManager>();
  // These frames let the manager begin listening and the advert finish loading before the button
  // is pressed.
  w.frames(30);
  w.gp->WatchRewardedVideo();
  EXPECT_EQ(ads->rewardedShown, 1);
  EXPECT_EQ(w.gp->levelResult(), "revive offered") << "paid only once watched to the end";
  w.frames(400);  // the countdown and the end card, in real time
  EXPECT_EQ(network->rewardsEarned(), 1);
  EXPECT_EQ(w.gp->OnceSpawn, 2);
  EXPECT_TRUE(w.gp->ReviveBtn->interactable);
  EXPECT_EQ(w.gp->levelResult(), "running");
  // 181 s on the clock: 180 ticks down to 1, the next one times out and finds no revive left.
  ticks(180);
  EXPECT_EQ(w.gp->levelResult(), "running");
  ticks(1);
  EXPECT_EQ(w.gp->levelResult(), "failed");
}

TEST_F(ClockTest, NoAdvertReadyLeavesTheOfferToRunOutIntoFailure) {
  ticks(90);
  MyPkgManager* ads = w.object("Ads")->addComponent<MyPkgManager>();
  w.frames(1);
  // With no advert to show, the press disables the button and adds no seconds, yet OnceSpawn still
  // stands at 1. The offer stays open until it is declined or runs out.
  ads->rewardedAvailable = false;
  w.gp->WatchRewardedVideo();
  EXPECT_FALSE(w.gp->ReviveBtn->interactable);
  EXPECT_EQ(w.gp->OnceSpawn, 1);
  EXPECT_EQ(w.gp->time, 1);
  EXPECT_EQ(w.gp->levelResult(), "revive offered");
  // Called directly to stand for the offer ending without a revive.
  w.gp->HideRevivefunction();
  EXPECT_EQ(w.gp->levelResult(), "failed");
  EXPECT_FALSE(w.shown(w.gp->RevivePanel));
}

TEST_F(ClockTest, ShownResultBlocksLaterTimeOutsAndDeclines) {
  // The result must be showing before the clock runs out. After that neither the time-out nor the
  // declined offer may open a panel over it.
  w.gp->CompletePanel->setActive(true);
  ticks(90);
  EXPECT_FALSE(w.shown(w.gp->RevivePanel));
  EXPECT_FALSE(w.shown(w.gp->Fail_Panel));
  w.gp->HideRevivefunction();
  EXPECT_FALSE(w.shown(w.gp->Fail_Panel));
  EXPECT_EQ(w.gp->levelResult(), "complete");
}

TEST_F(ClockTest, PauseStopsTheClockAndResumeReleasesAHeldBrake) {
  ticks(10);
  ASSERT_EQ(w.gp->time, 80);
  // Both pedals are held going into the pause, so the checks after Resume prove that it lets go of
  // each.
  w.gp->drive().toggleBrake(true);
  w.gp->drive().toggleAccelerate(true);
  w.gp->pause().Pause();
  EXPECT_EQ(w.engine.time().timeScale(), 0);
  EXPECT_TRUE(w.shown(w.gp->pause().Pause_Panel));
  EXPECT_FALSE(w.shown(w.gp->GamePlayCanvas));
  EXPECT_TRUE(w.shown(w.gp->env)) << "the city stays drawn behind the panel";
  // The time scale is 0, so these twenty seconds bring no tick.
  ticks(20);
  EXPECT_EQ(w.gp->time, 80) << "the clock waits in game time";
  // Hidden by hand so that the later check can pass only if Resume shows it again.
  w.gp->PauseOn[1]->setActive(false);
  w.gp->pause().Resume();
  EXPECT_EQ(w.engine.time().timeScale(), 1);
  EXPECT_FALSE(w.gp->drive().Brake);
  EXPECT_FALSE(w.gp->drive().Accelerate);
  EXPECT_FALSE(w.shown(w.gp->pause().Pause_Panel));
  EXPECT_TRUE(w.shown(w.gp->GamePlayCanvas));
  EXPECT_TRUE(w.shown(w.gp->env));
  EXPECT_TRUE(w.shown(w.gp->PauseOn[1]));
  ticks(1);
  EXPECT_EQ(w.gp->time, 79);
}

TEST(FreeDriveClock, NoClockUntilAReviveStartsAThreeMinuteOne) {
  PlayWorld::Options o;
  // The mode has to be in the options before the world is built from them.
  o.lvlmode = static_cast<int>(LevelMode::FreeDrive);
  PlayWorld w(o);
  w.frames(1);
  EXPECT_EQ(w.gp->mode, 1);
  EXPECT_EQ(w.gp->Crash->text, "0/5");
  EXPECT_FALSE(w.gp->clockRunning());
  EXPECT_FLOAT_EQ(w.gp->FuelBar->value(), 1);
  w.gp->TakeReward_Revive();
  // Free drive has no seconds left to add to, so the revive gives 180 here, not the 181 seen after
  // a career time-out.
  EXPECT_EQ(w.gp->time, 180);
  ASSERT_TRUE(w.gp->clockRunning());
  w.seconds(180);
  EXPECT_EQ(w.gp->OnceSpawn, 1);
  EXPECT_EQ(w.gp->levelResult(), "failed") << "one revive allowed, one taken";
}

TEST(CareerStart, RecordFromTheProviderAndFuelAndFogByLevel) {
  // The provider is shared by all worlds, so it is set before the first one is built. An empty
  // result selects the fallback record.
  setCareerLevelProvider([](int index) -> std::optional<CareerLevelRecord> {
    if (index == 1) return CareerLevelRecord{120, 300, 3};
    return std::nullopt;
  });
  {
    PlayWorld::Options o;
    // Career levels count from one here but the record index counts from zero, so 2 asks for index
    // 1 and gets 120 s and 3 crashes.
    o.careerLevel = 2;
    PlayWorld w(o);
    w.frames(1);
    EXPECT_EQ(w.gp->level, 1);
    EXPECT_EQ(w.gp->LevelTime, 120);
    EXPECT_EQ(w.gp->time, 120);
    EXPECT_EQ(w.gp->Crash->text, "0/3");
    EXPECT_FLOAT_EQ(w.gp->FuelBar->value(), 5);
    EXPECT_TRUE(platform::RenderSettings::of(*w.scene).fog);
  }
  {
    PlayWorld w;  // level 1: not in the table, so the fallback record
    w.frames(1);
    EXPECT_EQ(w.gp->time, 90);
    EXPECT_EQ(w.gp->CollisionAmountAllowed, 5);
    EXPECT_FLOAT_EQ(w.gp->FuelBar->value(), 1);
    EXPECT_FALSE(platform::RenderSettings::of(*w.scene).fog);
  }
  // Puts the shared provider back for the tests that rely on the fallback record. The checks above
  // are all EXPECTs, so a failed one does not stop this line from running.
  setCareerLevelProvider(nullptr);
}

}  // namespace

TEST(ControlChooser, HoldsTheClockUntilAnsweredEvenAcrossAPause) {
  play_test::PlayOptions o;
  // Building is put off so that the stored key can be removed first; the level looks for it as it
  // starts.
  o.build = false;
  PlayWorld w(o);
  w.store.deleteKey("FirstTime");  // the first level ever
  w.buildGamePlay();
  w.frames(1);
  ASSERT_TRUE(w.shown(w.gp->SelectControllerPanel));
  EXPECT_EQ(w.engine.time().timeScale(), 0);
  w.seconds(5);
  EXPECT_EQ(w.gp->time, 90) << "no tick before the scheme is chosen";

  // Paused and resumed from the keyboard over the chooser: it still holds play.
  w.gp->pause().Pause();
  w.gp->pause().Resume();
  EXPECT_EQ(w.engine.time().timeScale(), 0);
  w.seconds(2);
  EXPECT_EQ(w.gp->time, 90);

  w.gp->drive().toggleAccelerate(true);
  // Choosing 1 selects steering, stores it under Sett and lets time run again. The seven seconds
  // waited so far cost nothing, so the next tick leaves 89.
  w.gp->pause().ChooseControls(1);
  EXPECT_FALSE(w.shown(w.gp->SelectControllerPanel));
  EXPECT_EQ(w.gp->drive().AssignedControl, SteerScheme::Steering);
  EXPECT_EQ(w.prefInt("Sett"), 1);
  EXPECT_EQ(w.engine.time().timeScale(), 1);
  EXPECT_FALSE(w.gp->drive().Accelerate)
      << "a pedal pressed behind the chooser does not carry over";
  w.seconds(1);
  EXPECT_EQ(w.gp->time, 89);
}
