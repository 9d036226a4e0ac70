// The tutorials in the real parking scene: the lessons of course 1 in the order the course
// meets them, the held bus of level 3 and the slow-down of level 4 at their checks, and a
// player past the beginner levels who gets legends instead of lessons.
#include <cmath>

#include "game/tutorial/tutorial_manager2.h"
#include "platform/ui/image.h"
#include "platform/ui/steering_wheel.h"
#include "tutorial_scene_fixture.h"

namespace parking_tutorial_test {
namespace {

// runUntil turns this into a frame budget, so 90 s at 60 frames a second is about 5400 frames,
// however long they take to compute.
constexpr double kCourseLimit_s = 90;  // real seconds a guided course may take here

// False also when the object or its Image is missing, so a negative check on a hint does not prove
// that the hint exists.
bool outlined(Game& g, const std::string& hint) {
  auto* image = g.component<platform::Image>(hint);
  return image && image->outlineThickness > 0;
}

TEST(ParkingLessons, TheFirstCourseTeachesGoBrakeParkAndSteerInTurn) {
  Game g(/*autopilot=*/true);
  g.openLevel(1, 1);
  EXPECT_TRUE(g.shown("LessonOverlay"));
  EXPECT_TRUE(g.shown("LessonMarks"));
  EXPECT_TRUE(outlined(g, "LessonGo")) << "the bus starts in T1";
  EXPECT_FALSE(g.shown("LessonPark"));

  // Watch the lessons come up as the autopilot drives the course.
  int frame = 0, brakeAt = -1, parkAt = -1, steerAt = -1, steer2At = -1;
  bool parked = g.runUntil(
      [&] {
        // The predicate runs before each frame, so the first poll is number 1 and -1 can only mean
        // "never seen". Each lesson keeps the number of the first poll that saw it, even if its
        // hint is hidden again later.
        ++frame;
        if (brakeAt < 0 && GlobalValues::stop1) brakeAt = frame;
        if (parkAt < 0 && GlobalValues::stop2) parkAt = frame;
        if (steerAt < 0 && g.shown("LessonSteerLeft")) steerAt = frame;
        if (steer2At < 0 && g.shown("LessonSteerRight")) steer2At = frame;
        return g.bay()->result() == "complete";
      },
      kCourseLimit_s);
  ASSERT_TRUE(parked) << g.bay()->result();
  EXPECT_GT(brakeAt, 0);
  // Strictly greater, so two lessons that first appear in the same poll fail. A lesson that never
  // came up fails too: its -1 cannot exceed the positive number before it.
  EXPECT_GT(parkAt, brakeAt);
  EXPECT_GT(steerAt, parkAt);
  EXPECT_GT(steer2At, steerAt);
  EXPECT_TRUE(g.shown("LessonPark"));
  EXPECT_FALSE(outlined(g, "LessonBrake")) << "the brake lesson settled at T3";
  EXPECT_FALSE(g.shown("LessonSteerLeft"));
  EXPECT_TRUE(GlobalValues::stop3);
  EXPECT_EQ(g.prefs.getInt("levelUnlocked"), 2);
  // Level 1 of the guide: the GO tag and its arrow all the way.
  EXPECT_TRUE(g.shown("GuideGo"));
  EXPECT_TRUE(g.shown("GuideGoArrow"));
}

TEST(ParkingLessons, PastTheBeginnerLevelsThereAreLegendsAndNoLessons) {
  struct Case {
    int level, open;
  };
  // The number of open levels decides, not the level being played: course 1 gets no lessons once 5
  // levels are open. Each case builds its own Game, whose constructor clears the stop flags that
  // the checks below read.
  for (Case c : {Case{1, 5}, Case{1, 30}, Case{7, 12}}) {
    Game g(/*autopilot=*/true);
    g.openLevel(c.level, c.open);
    EXPECT_FALSE(g.shown("LessonOverlay")) << c.open;
    EXPECT_FALSE(g.shown("LessonMarks")) << c.open;
    for (const char* legend : {"GuideGo", "GuideDirection", "GuideSteer", "GuideBrake"}) {
      EXPECT_TRUE(g.shown(legend)) << legend << " with " << c.open;
    }
    // Ten seconds of driving, so that a lesson or slow-down triggered along the course would show
    // up, not just one present at the start.
    g.frames(600);
    EXPECT_FALSE(GlobalValues::stop1);
    EXPECT_FALSE(GlobalValues::stop2);
    EXPECT_FLOAT_EQ(g.timeScale(), 1);
  }
}

TEST(ParkingLessons, FourOpenLevelsStillGuideButTeachNoLessons) {
  Game g;
  // The last count before the full legends: with 4 open GuideBrake stays hidden, with 5 it is
  // shown.
  g.openLevel(1, 4);
  EXPECT_FALSE(g.shown("LessonOverlay"));
  EXPECT_TRUE(g.shown("GuideGo"));
  EXPECT_FALSE(g.shown("GuideBrake"));
}

TEST(ParkingLessons, TheHelpButtonShowsEveryLegend) {
  Game g;
  g.openLevel(2, 2);
  // Hidden beforehand, so its appearance after the press is down to the button.
  ASSERT_FALSE(g.shown("GuideBrake"));
  ASSERT_TRUE(g.press("TutorialHelp"));
  EXPECT_TRUE(g.shown("GuideBrake"));
  EXPECT_TRUE(g.shown("GuideSteer"));
}

TEST(GuidedParking, LevelTwoPointsAtTheDirectionButtonWhileDrivingForwards) {
  Game g;
  g.openLevel(2, 2);
  EXPECT_TRUE(g.shown("GuideDirection"));
  EXPECT_TRUE(g.shown("GuideDirectionArrow"));
  EXPECT_FALSE(g.shown("GuideGo"));
  ASSERT_TRUE(g.press("Forward"));  // D becomes R
  g.frame();
  EXPECT_FALSE(g.shown("GuideDirection"));
  EXPECT_TRUE(g.shown("GuideGo"));
  EXPECT_TRUE(g.shown("GuideGoArrow"));
}

TEST(GuidedParking, LevelThreeHoldsTheBusAtItsCheckUntilThePlayerSteers) {
  Game g;
  g.openLevel(3, 3);
  // The bus approaches with rising z, so the hold must fall between this line and 1.5 units past
  // it.
  const float checkZ = g.object("Course 3")->transform().find("Checks")->child(0)->position().z;
  ASSERT_TRUE(g.hold("Accelerate"));
  // The hold shows as a kinematic body, which forces no longer move; that is why GO can stay
  // pressed without effect.
  ASSERT_TRUE(g.runUntil([&] { return g.body()->isKinematic(); }, 30)) << "never held";
  const platform::Vec3 heldAt = g.bus()->transform().position();
  EXPECT_GT(heldAt.z, checkZ);
  EXPECT_LT(heldAt.z, checkZ + 1.5f) << "held right at the line";
  EXPECT_TRUE(g.shown("GuideSteer"));
  EXPECT_TRUE(g.shown("GuideSteerArrow"));
  EXPECT_FALSE(g.shown("GuideGo"));
  g.frames(90);  // GO held all along: the bus stays
  EXPECT_TRUE(g.body()->isKinematic());
  EXPECT_LT(platform::math::distance(g.bus()->transform().position(), heldAt), 0.01f);
  ASSERT_TRUE(g.hold("SteerLeft"));
  g.frames(2);
  EXPECT_FALSE(g.body()->isKinematic());
  EXPECT_TRUE(g.shown("GuideGo"));
  EXPECT_FALSE(g.shown("GuideSteerArrow"));
  g.release("SteerLeft");
  // Accelerate was never released, so one second is enough to show the bus pulling away again.
  g.frames(60);
  EXPECT_GT(g.bus()->transform().position().z, heldAt.z + 0.2f) << "on its way again";
}

TEST(GuidedParking, TheWheelReleasesTheBusOnceTurnedSixtyDegrees) {
  Game g;
  // Set before openLevel, because that call loads the scene the wheel is then looked up in.
  g.prefs.setInt("Sett", 1);
  g.openLevel(3, 3);
  auto* wheel = g.component<platform::SteeringWheel>("SteeringWheel");
  ASSERT_NE(wheel, nullptr);
  ASSERT_TRUE(g.hold("Accelerate"));
  ASSERT_TRUE(g.runUntil([&] { return g.body()->isKinematic(); }, 30));
  wheel->returnSpeed = 0;  // held where it is turned, as under a thumb
  wheel->setAngle(45);
  g.frames(5);
  EXPECT_TRUE(g.body()->isKinematic()) << "45 degrees is not enough";
  // Turned the other way this time: 62 degrees passes the limit by its size, whatever its sign.
  wheel->setAngle(-62);
  g.frames(2);
  EXPECT_FALSE(g.body()->isKinematic());
}

TEST(GuidedParking, LevelFourSlowsTheGameForEightTenthsOfASecondAtItsCheck) {
  Game g(/*autopilot=*/true);
  g.openLevel(4, 4);
  ASSERT_TRUE(g.runUntil([&] { return g.timeScale() < 1; }, 60)) << "never slowed";
  EXPECT_FLOAT_EQ(g.timeScale(), 0.3f);
  EXPECT_TRUE(g.shown("GuideBrake"));
  EXPECT_TRUE(g.shown("GuideBrakeArrow"));
  const double gameStart = g.engine.time().time();
  // At scale 0.3, 0.8 s of game time lasts about 2.7 s of real time, or 160 frames, well within
  // the 5 s allowed. The scale has to return to exactly 1.
  ASSERT_TRUE(g.runUntil([&] { return g.timeScale() == 1; }, 5));
  EXPECT_NEAR(g.engine.time().time() - gameStart, 0.8, 0.03);
  EXPECT_FALSE(g.shown("GuideBrakeArrow"));
  EXPECT_TRUE(g.shown("GuideGo"));
  // The signal beside the lane lifts its arm, and the course is still finished.
  platform::Transform* arm = g.object("GuideSignal")->transform().child(1);
  ASSERT_TRUE(g.runUntil([&] { return g.bay()->result() == "complete"; }, kCourseLimit_s));
  EXPECT_GT(arm->localEulerAngles().x, 30);
  EXPECT_LT(arm->localEulerAngles().x, 71);
  EXPECT_FLOAT_EQ(g.timeScale(), 1);
}

TEST(GuidedParking, TheAutopilotAnswersTheHoldAndParksLevelThree) {
  Game g(/*autopilot=*/true);
  g.openLevel(3, 3);
  bool held = false;
  ASSERT_TRUE(g.runUntil(
      [&] {
        // Remembered across polls, since the flag need not still be set when the course completes.
        // The instance is tested for null on each poll.
        if (auto* t = TutorialManager2::instance; t && t->check4) held = true;
        return g.bay()->result() == "complete";
      },
      kCourseLimit_s));
  // Without this, a run that parked without ever being held would pass.
  EXPECT_TRUE(held) << "the bus passed the line";
}

}  // namespace
}  // namespace parking_tutorial_test
