// The guided parking levels 1 to 4: the hints by level, the held bus of level 3 and the
// slow-down of level 4, and a player past the beginner levels.
#include <gtest/gtest.h>

#include <cmath>

#include "game/tutorial/tutorial_manager2.h"
#include "platform/core/time.h"
#include "platform/ui/steering_wheel.h"
#include "tutorial_fixture.h"

namespace tutorial_test {
namespace {

// Drives a bus across marker lines in a small yard and checks what the guide does in answer: which
// panels and arrows show, whether the bus is held kinematic, how fast game time runs and where the
// gate arm stands. A test builds a Yard, then a Guide on it, which puts the bus and the level
// numbers in place before the guide component is switched on. From there it moves the bus along
// the course or changes the steering inputs, runs frames and reads the results back through the
// yard and the guide.
constexpr platform::Vec3 kEastOfTheSlowLine{-120, 0.5f, 0};

// The guide component keeps lambdas that capture this struct's address, so a Guide must stay where
// it was built while the component lives. It also refers to the Yard, which has to be declared
// first.
struct Guide {
  Yard& yard;
  TutorialManager2* guide = nullptr;
  std::vector<platform::ObjectHandle> ui, arrows;
  platform::SteeringWheel* wheel = nullptr;
  platform::GameObject* gate = nullptr;
  int direction = 1;
  bool paddles = false;

  // level is the grid's number (1 to 30).
  // The bus waits at `start`; level 4's line lies west of it, level 3's east.
  Guide(Yard& y, int level, int open, platform::Vec3 start = {-200, 0.5f, 0}) : yard(y) {
    yard.bus->transform().setPosition(start);
    // CurrentLevel counts from 0, so level 3 is stored as 2, while LevelsUnlocked takes the count
    // of open levels as it is.
    LevelHandler::instance().CurrentLevel = level - 1;
    LevelHandler::instance().LevelsUnlocked = open;
    ui = yard.objects("Panel", 4);
    arrows = yard.objects("Arrow", 4);
    wheel = platform::makeSteeringWheel(*yard.canvas, "Wheel");
    wheel->returnSpeed = 0;  // stays where the test turns it, as under a holding thumb
    gate = yard.scene().createObject("Gate");
    // The order of creation matters: Post becomes child 0 and Arm child 1, the one armAngle()
    // reads.
    yard.scene().createObject("Post", &gate->transform());
    auto* arm = yard.scene().createObject("Arm", &gate->transform());
    // 20 degrees is neither upright (0) nor the end of the swing (70), so a test can tell an
    // untouched arm from a moved one.
    arm->transform().setLocalEulerAngles({20, 0, 0});
    auto* o = yard.hidden("Guide");
    guide = o->addComponent<TutorialManager2>();
    guide->UI = ui;
    guide->Arrows = arrows;
    guide->steer = wheel;
    guide->Player = yard.bus->handle();
    guide->obj = gate->handle();
    // Both inputs are read through the struct at call time, so a test changes direction or paddles
    // and runs a frame.
    guide->drivingDirection = [this] { return direction; };
    guide->steeringRequested = [this] { return paddles; };
    // Switched on last, with every field filled in; the frame after it lets the set-up run before
    // a test looks.
    o->setActive(true);
    yard.frame();
  }
  float armAngle() {
    // Brings an angle above 180 back below zero, 350 to -10, so that an arm a hair under upright
    // still compares as near 0.
    float x = gate->transform().child(1)->localEulerAngles().x;
    return x > 180 ? x - 360 : x;
  }
};

TEST(GuidedLevels, PastTheBeginnerLevelsEveryPanelShowsAndNothingIsGuided) {
  // Levels 1, 3 and 4 do have lessons for a beginner; with five levels open the same levels must
  // stay quiet.
  for (int level : {1, 3, 4, 12}) {
    Yard y;
    Guide g(y, level, 5);
    for (const auto& p : g.ui) EXPECT_TRUE(shown(p)) << "level " << level;
    y.moveBus({-100, 0.5f, 0});  // past level 3's line
    y.moveBus({-180, 0.5f, 0});  // and level 4's
    // Shorter than the 0.8 s slow-down, so a time scale of 0.3 would still be there to see.
    y.run(0.5);
    EXPECT_FALSE(y.body->isKinematic());
    EXPECT_FLOAT_EQ(y.timeScale(), 1);
    EXPECT_NEAR(g.armAngle(), 20, 0.01) << "the gate keeps its scene pose";
  }
}

TEST(GuidedLevels, ABeginnerStartsWithThePanelsHiddenAndTheGateUpright) {
  Yard y;
  // Four open levels still count as a beginner; the test above shows that five do not.
  Guide g(y, 5, 4);  // level 5 is not guided, but the set-up still runs
  for (const auto& p : g.ui) EXPECT_FALSE(shown(p));
  EXPECT_NEAR(g.armAngle(), 0, 0.01);
}

TEST(GuidedLevels, LevelOnePointsAtGo) {
  Yard y;
  Guide g(y, 1, 1);
  EXPECT_TRUE(shown(g.ui[0]));
  EXPECT_TRUE(shown(g.arrows[0]));
  EXPECT_FALSE(shown(g.ui[1]));
}

TEST(GuidedLevels, LevelTwoFollowsTheDrivingDirection) {
  Yard y;
  Guide g(y, 2, 2);
  struct Case {
    int direction;
    bool directionHint;
  };
  // Going back to 1 at the end shows that the hints follow the direction both ways and do not just
  // switch once.
  for (Case c : {Case{1, true}, Case{-1, false}, Case{1, true}}) {
    g.direction = c.direction;
    y.frame();
    EXPECT_EQ(shown(g.ui[1]), c.directionHint) << c.direction;
    EXPECT_EQ(shown(g.arrows[1]), c.directionHint);
    EXPECT_EQ(shown(g.ui[0]), !c.directionHint);
    EXPECT_EQ(shown(g.arrows[0]), !c.directionHint);
  }
}

TEST(GuidedLevels, LevelThreeHoldsTheBusPastTheLineUntilThePlayerSteers) {
  struct Case {
    const char* how;
    float wheel;
    bool paddles;
    bool freed;
  };
  // The angles put the release point somewhere between 40 and 60 degrees, to either side, since
  // -75 frees the bus as well.
  for (Case c : {Case{"wheel at 60", 60, false, true}, Case{"wheel at -75", -75, false, true},
                 Case{"wheel at 40", 40, false, false}, Case{"paddle held", 0, true, true},
                 Case{"nothing", 0, false, false}}) {
    Yard y;
    Guide g(y, 3, 3);
    EXPECT_TRUE(shown(g.ui[0]));
    y.moveBus({-170, 0.5f, 0});
    EXPECT_FALSE(y.body->isKinematic()) << "before the line";
    // The line lies between the last two positions, -170 and -160, and is crossed going east.
    y.moveBus({-160, 0.5f, 0});
    EXPECT_TRUE(y.body->isKinematic()) << c.how;
    EXPECT_TRUE(shown(g.ui[2]));
    EXPECT_TRUE(shown(g.arrows[2]));
    EXPECT_FALSE(shown(g.ui[0]));
    EXPECT_FALSE(shown(g.arrows[0]));
    y.run(0.5);
    EXPECT_TRUE(y.body->isKinematic()) << "held while the player waits";
    g.wheel->setAngle(c.wheel);
    g.paddles = c.paddles;
    y.frame();
    EXPECT_EQ(!y.body->isKinematic(), c.freed) << c.how;
    EXPECT_EQ(shown(g.ui[0]), c.freed) << c.how;
    EXPECT_EQ(shown(g.arrows[0]), c.freed) << c.how;
  }
}

TEST(GuidedLevels, TheHoldComesOnceAndNeverFreesABusTheBayFroze) {
  Yard y;
  Guide g(y, 3, 3);
  y.moveBus({-160, 0.5f, 0});
  g.paddles = true;
  y.frame();
  ASSERT_FALSE(y.body->isKinematic());
  // With the paddle let go, a second hold would last and be seen by the check below.
  g.paddles = false;
  y.moveBus({-170, 0.5f, 0});
  y.moveBus({-150, 0.5f, 0});
  EXPECT_FALSE(y.body->isKinematic()) << "a second crossing holds nothing";
  y.body->setIsKinematic(true);  // parked in the bay
  g.paddles = true;
  y.run(0.2);
  EXPECT_TRUE(y.body->isKinematic());
}

TEST(GuidedLevels, ABusAlreadyFrozenIsNotLetGoByTheLesson) {
  Yard y;
  Guide g(y, 3, 3);
  // Frozen before the crossing, so the guide has to tell a hold of its own from somebody else's
  // when the player steers.
  y.body->setIsKinematic(true);
  y.moveBus({-160, 0.5f, 0});
  g.paddles = true;
  y.frame();
  EXPECT_TRUE(y.body->isKinematic());
}

TEST(GuidedLevels, LevelFourSlowsTheGameOnceForEightTenthsOfASecond) {
  Yard y;
  // Level 4's line is crossed going west between -150 and -156, so the default start at -200 would
  // already be past it.
  Guide g(y, 4, 4, kEastOfTheSlowLine);
  y.moveBus({-150, 0.5f, 0});
  EXPECT_TRUE(shown(g.ui[0]));
  EXPECT_FLOAT_EQ(y.timeScale(), 1);
  y.moveBus({-156, 0.5f, 0});
  EXPECT_FLOAT_EQ(y.timeScale(), 0.3f);
  EXPECT_TRUE(shown(g.ui[3]));
  EXPECT_TRUE(shown(g.arrows[3]));
  EXPECT_FALSE(shown(g.ui[0]));
  // 0.8 s of game time at 0.3 is about 2.67 s of real time.
  const double start = y.engine.time().time();
  // Real time also bounds the loop below: if the scale never came back, it would end after 5 s,
  // well over the 2.67 s expected.
  const double startReal = y.engine.time().unscaledTime();
  while (y.timeScale() < 1 && y.engine.time().unscaledTime() - startReal < 5) y.frame();
  EXPECT_FLOAT_EQ(y.timeScale(), 1);
  EXPECT_NEAR(y.engine.time().time() - start, 0.8, 0.02);
  EXPECT_NEAR(y.engine.time().unscaledTime() - startReal, 0.8 / 0.3, 0.05);
  EXPECT_TRUE(shown(g.ui[0]));
  EXPECT_FALSE(shown(g.arrows[3]));
  // The arrow goes with the slow-down, but its panel stays.
  EXPECT_TRUE(shown(g.ui[3]));
  // Once only.
  y.moveBus({-150, 0.5f, 0});
  y.moveBus({-160, 0.5f, 0});
  EXPECT_FLOAT_EQ(y.timeScale(), 1);
}

TEST(GuidedLevels, AfterTheSlowDownTheGateSwingsTowardsSeventyDegrees) {
  Yard y;
  Guide g(y, 4, 4, kEastOfTheSlowLine);
  y.moveBus({-160, 0.5f, 0});
  float last = g.armAngle();
  EXPECT_LT(last, 1.5f) << "a swing step is a small share of the way";
  y.run(0.2);
  EXPECT_GT(g.armAngle(), last);
  // A swing that takes a share of the way slows down near its end, hence the long run and the
  // tolerance of a degree.
  y.run(30);
  EXPECT_NEAR(g.armAngle(), 70, 1);
}

TEST(GuidedLevels, LeavingDuringTheSlowDownPutsTheTimeScaleBack) {
  Yard y;
  Guide g(y, 4, 4, kEastOfTheSlowLine);
  y.moveBus({-160, 0.5f, 0});
  ASSERT_FLOAT_EQ(y.timeScale(), 0.3f);
  // The time scale belongs to the engine and outlives the guide, so without clean-up the game
  // would go on at 0.3.
  y.scene().destroy(&g.guide->gameObject());
  y.frame();
  EXPECT_FLOAT_EQ(y.timeScale(), 1);
}

TEST(GuidedLevels, LevelFourStartsAtFullSpeedWhateverCameBefore) {
  Yard y;
  // Set before the guide exists, so its start-up has to undo it.
  y.engine.time().setTimeScale(0.3f);
  Guide g(y, 4, 4, kEastOfTheSlowLine);
  EXPECT_FLOAT_EQ(y.timeScale(), 1);
}

TEST(GuidedLevels, TheLinesArePointsAndDirectionsOnTheCourse) {
  // A course laid out along z: the level-3 line is crossed going north past z = 40.
  Yard y;
  Guide g(y, 3, 3);
  // A point on the line and the direction of crossing. Along z the bus starts 40 short of the
  // point, is 10 short at z = 30 and 1 past it at z = 41.
  g.guide->holdLine = {{0, 0, 40}, {0, 0, 1}};
  y.moveBus({-300, 0.5f, 30});
  EXPECT_FALSE(y.body->isKinematic()) << "x means nothing to this course";
  y.moveBus({-300, 0.5f, 41});
  EXPECT_TRUE(y.body->isKinematic());
}

}  // namespace
}  // namespace tutorial_test
