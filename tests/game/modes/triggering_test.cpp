// The parking bay on a small yard with real trigger zones: which covering of the two halves
// parks the bus, when the level completes and its panel opens, what each level unlocks, and
// what fails a level.

#include <gtest/gtest.h>

#include "tests/game/modes/parking_yard_fixture.h"

namespace {

using parking_test::Yard;

constexpr float kOnlyEnd1 = 9;   // the shell covers the +z half only
constexpr float kOnlyEnd2 = -9;  // the -z half only
constexpr float kAway = 40;

TEST(ParkingBay, OneHalfEnteredLeftAndTheOtherEnteredDoesNothing) {
  Yard y;
  y.busAt(kOnlyEnd1);
  EXPECT_EQ(y.triggering().colliderCount(), 1);
  y.busAt(kAway);
  EXPECT_EQ(y.triggering().colliderCount(), 0);
  y.busAt(kOnlyEnd2);
  EXPECT_EQ(y.triggering().colliderCount(), 1);
  y.seconds(4);
  EXPECT_EQ(y.triggering().state(), Triggering::State::Driving);
  EXPECT_FALSE(y.levelPanel->activeSelf());
  EXPECT_FALSE(y.body->isKinematic());
  EXPECT_FALSE(y.camera->check);
}

TEST(ParkingBay, BothHalvesParkAtOnceAndThePanelOpensThreeSecondsLater) {
  Yard y;
  y.busAt(kOnlyEnd1);
  y.bus->transform().setPosition({0, 0.05f, 0});  // slide on to cover both
  y.frames(1);
  ASSERT_EQ(y.triggering().colliderCount(), 2);
  EXPECT_EQ(y.triggering().state(), Triggering::State::Parked);
  EXPECT_TRUE(y.body->isKinematic()) << "held where it stands";
  EXPECT_TRUE(y.camera->check) << "the level-end shot starts";
  EXPECT_TRUE(y.controller->held);

  y.seconds(1.9);
  EXPECT_EQ(y.triggering().state(), Triggering::State::Parked) << "completes at 2 s";
  EXPECT_EQ(y.count("level_complete0"), 0);
  y.seconds(0.2);
  EXPECT_EQ(y.triggering().state(), Triggering::State::Complete);
  EXPECT_TRUE(GlobalValues::stop3);
  EXPECT_EQ(y.count("level_complete0"), 1);
  EXPECT_FALSE(y.levelPanel->activeSelf()) << "the panel waits 1 s more";
  y.seconds(0.85);
  EXPECT_FALSE(y.levelPanel->activeSelf());
  y.seconds(0.2);
  EXPECT_TRUE(y.levelPanel->activeSelf()) << "3 s after the second half was entered";
  EXPECT_EQ(y.triggering().result(), "complete");
  EXPECT_FALSE(y.bay->activeSelf()) << "the bay is taken away under the parked bus";
  EXPECT_EQ(y.triggering().colliderCount(), 0);
  EXPECT_EQ(y.prefs.getInt("Count"), 8);
}

TEST(ParkingBay, ABusAcrossTheBayIsNotParked) {
  Yard y;
  y.bus->transform().setRotation(platform::math::euler(0, 90, 0));
  y.busAt(0);
  EXPECT_EQ(y.triggering().colliderCount(), 0) << "only lengthwise does it reach both halves";
  y.seconds(3.5);
  EXPECT_EQ(y.triggering().state(), Triggering::State::Driving);
}

TEST(ParkingBay, PointersAreHiddenAsTheBusDrivesIntoThem) {
  Yard y;
  y.busAt(40);
  EXPECT_FALSE(y.pointer->activeSelf());
  EXPECT_EQ(y.triggering().state(), Triggering::State::Driving);
}

struct LevelCase {
  int level;     // 0-based
  int unlocked;  // before
  int unlockedAfter;
  bool win;  // Win instead of the level panel
  int ratingPrompts;
};

class ParkingBayLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ParkingBayLevels, CompletingUnlocksShowsAndAsksAsTheLevelSays) {
  const LevelCase c = GetParam();
  Yard y(c.level, c.unlocked);
  y.seconds(8.5);  // the store's rating prompt is ready 8 s after the start
  y.busAt(0);
  y.seconds(3.2);
  EXPECT_EQ(LevelHandler::instance().LevelsUnlocked, c.unlockedAfter);
  EXPECT_EQ(y.prefs.getInt("levelUnlocked"), c.unlockedAfter);
  EXPECT_EQ(y.win->activeSelf(), c.win);
  EXPECT_EQ(y.levelPanel->activeSelf(), !c.win);
  EXPECT_EQ(y.ads->rateUsPrompts, c.ratingPrompts);
  EXPECT_EQ(y.count("level_complete" + std::to_string(c.level)), 1)
      << "every completion is reported";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParkingBayLevels,
    ::testing::Values(LevelCase{0, 1, 2, false, 0},    // the newest level opens the next
                      LevelCase{3, 10, 10, false, 0},  // an older level unlocks nothing
                      LevelCase{9, 10, 11, false, 0},  // the tenth opens the eleventh
                      LevelCase{6, 7, 8, false, 1},    // level index 6 asks for a rating
                      LevelCase{29, 30, 30, true, 0}   // the last shows Win, unlocks nothing
                      ));

TEST(ParkingBay, ALevelReachedPastTheGridNeverLowersTheSave) {
  // The grid loads the open count as it opens; a level opened another way (the command line)
  // finds it at its start-of-run 1 while the save holds 12.
  Yard y(2, 1, 12);
  EXPECT_EQ(LevelHandler::instance().LevelsUnlocked, 12);
  y.busAt(0);
  y.seconds(3.2);
  EXPECT_EQ(y.prefs.getInt("levelUnlocked"), 12);
}

TEST(ParkingBay, AnEnemyFailsAtOnceAndAWallDoesNot) {
  Yard y(4, 5);
  // Half a metre from each, rolling at it (the bus slides to a halt within about a metre).
  y.busAt(-5, -27.75f);  // beside the wall, clear of the bay
  y.body->setIsKinematic(false);
  y.body->setVelocity({-6, 0, 0});
  y.seconds(2);
  EXPECT_EQ(y.triggering().state(), Triggering::State::Driving) << "walls are only in the way";

  y.busAt(-5, 28.0f);
  y.body->setVelocity({6, 0, 0});
  y.seconds(2);
  EXPECT_EQ(y.triggering().state(), Triggering::State::Failed)
      << "bus at x " << y.bus->transform().position().x;
  EXPECT_TRUE(y.lose->activeSelf());
  EXPECT_TRUE(y.body->isKinematic());
  EXPECT_EQ(y.count("level_Failed4"), 1);
  EXPECT_EQ(LevelHandler::instance().LevelsUnlocked, 5);

  y.busAt(0);  // a held, failed bus in the bay is not parked afterwards
  y.seconds(3.5);
  EXPECT_FALSE(y.levelPanel->activeSelf());
  EXPECT_EQ(y.triggering().result(), "failed");
}

}  // namespace
