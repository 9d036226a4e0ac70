// The beginner's way through the real menu: the pointers a new player follows from PLAY to
// bay 1, the parking grid's overlay over the top bar, the "ParkingTut" steps, and a player
// past the beginner levels who sees none of it.
#include "menu_scene_fixture.h"
#include "platform/ui/rect_transform.h"

namespace menu_scene_test {
namespace {

constexpr int kClipFrames = 30;  // a little more than the longest panel clip

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class MenuTutorialTest : public MenuSceneTest {
 protected:
  platform::Rect pixels(const std::string& name) {
    ui->layout();
    return object(name)->getComponent<platform::RectTransform>()->pixelRect();
  }
  // The rects of the overlay's dark pieces that cover the widget.
  int veilPiecesOver(const std::string& name) {
    int n = 0;
    for (const char* piece : {"VeilLeft", "VeilRight", "VeilTop", "VeilBottom"}) {
      if (overlaps(pixels(piece), pixels(name))) ++n;
    }
    return n;
  }
  void openParkingGrid() {
    ASSERT_TRUE(press("PlayButton"));
    frames(kClipFrames);
    ASSERT_TRUE(press("ParkingMode"));
    frames(2);
    ASSERT_TRUE(shown("ParkingPanel"));
  }
};

TEST_F(MenuTutorialTest, ANewPlayerIsPointedFromPlayToBayOne) {
  openMenu();
  EXPECT_EQ(store->getInt("ParkingTut"), 1);
  EXPECT_TRUE(shown("PlayPointer"));
  EXPECT_TRUE(shown("TopPanel"));

  ASSERT_TRUE(press("PlayButton"));
  frames(kClipFrames);
  EXPECT_TRUE(shown("ParkingModePointer"));
  EXPECT_TRUE(shown("ParkingTutCaption"));
  EXPECT_TRUE(shown("TopPanel")) << "the mode screen keeps the top bar";

  ASSERT_TRUE(press("ParkingMode"));
  frames(2);
  EXPECT_TRUE(shown("ParkingTutOverlay"));
  EXPECT_TRUE(shown("Parking1Pointer"));
  EXPECT_FALSE(shown("TopPanel")) << "the overlay hides the top bar";
  // Only bay 1 is left lit, and its ring too.
  EXPECT_EQ(veilPiecesOver("Parking1"), 0);
  EXPECT_EQ(veilPiecesOver("Parking1Pointer"), 0);
  EXPECT_GE(veilPiecesOver("Parking2"), 1);
  EXPECT_GE(veilPiecesOver("Parking11"), 1);

  tapAt("Parking1");  // a finger: the overlay does not take the touch
  EXPECT_EQ(store->getInt("ParkingTut"), 4);
  EXPECT_EQ(LevelHandler::instance().CurrentLevel, 0);
  EXPECT_TRUE(runUntilScene("Vovariz Udav Odiz"));
}

TEST_F(MenuTutorialTest, LeavingTheGridUnderTheOverlayBringsTheTopBarBack) {
  openMenu();
  openParkingGrid();
  ASSERT_FALSE(shown("TopPanel"));
  tapAt("ParkingBack");  // under the overlay, still pressable
  frames(kClipFrames);
  EXPECT_TRUE(shown("ModeSelectionPanel"));
  EXPECT_TRUE(shown("TopPanel"));
  ASSERT_TRUE(press("ModeBack"));
  frames(kClipFrames);
  EXPECT_TRUE(shown("MainMenuPanel"));
  EXPECT_TRUE(shown("TopPanel"));
}

TEST_F(MenuTutorialTest, APlayerWithTwelveBaysSeesNoPointersAndSkipsTheTutorial) {
  store->setInt("levelUnlocked", 12);
  openMenu();
  EXPECT_EQ(store->getInt("ParkingTut"), 5);
  EXPECT_FALSE(shown("PlayPointer"));
  openParkingGrid();
  EXPECT_FALSE(shown("ParkingTutOverlay"));
  EXPECT_FALSE(shown("Parking1Pointer"));
  EXPECT_TRUE(shown("TopPanel"));
}

TEST_F(MenuTutorialTest, TheRoutePointerStaysUntilARouteIsChosen) {
  store->setInt("levelUnlocked", 3);
  store->setInt("ParkingTut", 4);
  openMenu();
  EXPECT_FALSE(shown("PlayPointer")) << "three bays open: past the first lesson";
  ASSERT_TRUE(press("PlayButton"));
  frames(kClipFrames);
  ASSERT_TRUE(press("RoutesMode"));
  frames(2);
  EXPECT_TRUE(shown("Route1Pointer"));
  ASSERT_TRUE(press("Route1"));
  EXPECT_EQ(store->getInt("ParkingTut"), 6);
  EXPECT_TRUE(runUntilScene("off"));
  startEngine();  // the game started again, on the same save
  openMenu();
  ASSERT_TRUE(press("PlayButton"));
  frames(kClipFrames);
  ASSERT_TRUE(press("RoutesMode"));
  frames(2);
  EXPECT_FALSE(shown("Route1Pointer"));
  EXPECT_EQ(store->getInt("ParkingTut"), 6);
}

}  // namespace
}  // namespace menu_scene_test
