// A new player's first minutes, end to end: a fresh save opens at the start-up scene, the menu
// points from PLAY to bay 1, and course 1's lessons come up one after the other while the bus
// is driven with the arrow keys alone, until it stands parked in the bay and bay 2 is open.
#include "game/tutorial/tutorial_ui.h"
#include "platform/ui/image.h"
#include "tutorial_scene_fixture.h"

namespace parking_tutorial_test {
namespace {

constexpr int kClipFrames = 30;  // a little more than the longest menu panel clip

TEST(FirstLesson, AFreshSaveGoesFromTheMenuThroughTheLessonsToAParkedBusByKeys) {
  Game g;
  g.openGame();
  ASSERT_TRUE(g.runUntil([&] { return g.sceneName() == "UI"; }, 15));
  g.frames(3);
  EXPECT_EQ(g.prefs.getInt("ParkingTut"), TutorialUI::kStarted);
  EXPECT_TRUE(g.shown("PlayPointer"));

  ASSERT_TRUE(g.press("PlayButton"));
  g.frames(kClipFrames);
  EXPECT_TRUE(g.shown("ParkingModePointer"));
  ASSERT_TRUE(g.press("ParkingMode"));
  g.frames(2);
  EXPECT_TRUE(g.shown("ParkingTutOverlay"));
  EXPECT_FALSE(g.shown("TopPanel"));
  ASSERT_TRUE(g.press("Parking1"));
  EXPECT_EQ(g.prefs.getInt("ParkingTut"), TutorialUI::kLevelChosen);
  ASSERT_TRUE(g.runUntil([&] { return g.sceneName() == "Vovariz Udav Odiz"; }, 5));
  g.frames(3);
  ASSERT_TRUE(g.shown("LessonOverlay"));

  // Up until the bay holds the bus; the lessons light on the way.
  g.keyDown("Up");
  bool brakeLesson = false, parkLesson = false, steerLessons = false;
  const bool parked = g.runUntil(
      [&] {
        brakeLesson = brakeLesson || GlobalValues::stop1;
        parkLesson = parkLesson || (GlobalValues::stop2 && g.shown("LessonPark"));
        steerLessons = steerLessons || g.shown("LessonSteerRight");
        return g.bay()->result() != "driving";
      },
      60);
  g.keyUp("Up");
  ASSERT_TRUE(parked) << "the bus never reached the bay";
  EXPECT_EQ(g.bay()->result(), "parked");
  EXPECT_TRUE(brakeLesson);
  EXPECT_TRUE(parkLesson);
  EXPECT_TRUE(steerLessons);

  ASSERT_TRUE(g.runUntil([&] { return g.shown("LevelPanel"); }, 5));
  EXPECT_TRUE(GlobalValues::stop3) << "the park hint stops blinking";
  EXPECT_EQ(g.prefs.getInt("levelUnlocked"), 2);
}

}  // namespace
}  // namespace parking_tutorial_test
