// The parking mode played from the menu with nothing but widget presses: the parking grid opens
// a level, the autopilot parks it, "Next" opens the next course, and ten parked courses open the
// route screen's career entry.
#include "game/modes/levels_parking.h"
#include "game/modes/triggering.h"
#include "game/vehicle/vehicle_controller.h"
#include "game_fixture.h"
#include "platform/ui/text.h"

namespace e2e {
namespace {

// The longest course takes the autopilot about 65 s of game time; the bound leaves room.
constexpr double kCourseLimit_s = 120;
// Compared exactly with the active scene's name, so it has to match the registered name letter for
// letter.
constexpr const char* kParkingScene = "Vovariz Udav Odiz";

class ParkingFromMenu : public GameRun {
 protected:
  // Stops at the grid so that each test picks its own level. The ASSERT macros need a void return
  // here.
  void toTheParkingGrid() {
    frame();
    ASSERT_TRUE(inScene("UI"));
    ASSERT_TRUE(pressWhenReady("PlayButton"));
    ASSERT_TRUE(pressWhenReady("ParkingMode"));
  }
  // Looked up afresh on each call, since loading a scene replaces its objects; null while there is
  // no course.
  LevelsParking* course() const {
    auto* o = object("LevelsParking");
    return o ? o->getComponent<LevelsParking>() : nullptr;
  }
  // Read from the component on the bus itself; "<no bus>" also covers a bus without that
  // component.
  std::string bayResult() const {
    VehicleController* bus = VehicleController::Instance;
    auto* bay = bus ? bus->gameObject().getComponent<Triggering>() : nullptr;
    return bay ? bay->result() : "<no bus>";
  }
  std::string levelTitle() const {
    auto* o = object("LevelTitle");
    auto* t = o ? o->getComponent<platform::Text>() : nullptr;
    return t ? t->text : "";
  }
};

TEST_F(ParkingFromMenu, LevelOneParksAndNextOpensLevelTwo) {
  toTheParkingGrid();
  ASSERT_TRUE(pressWhenReady("Parking1"));
  ASSERT_TRUE(inScene(kParkingScene));
  frame();
  frame();
  ASSERT_NE(course(), nullptr);
  // The index counts from 0 and the title from 1: Parking1 gives 0 and "LEVEL 1", Next gives 1 and
  // "LEVEL 2".
  EXPECT_EQ(course()->a, 0);
  EXPECT_EQ(levelTitle(), "LEVEL 1");
  EXPECT_EQ(store.getInt("ParkingTut"), 4) << "a parking level was chosen";

  // The panel ends the wait; how the parking went is checked separately below.
  ASSERT_TRUE(runUntil([&] { return shown("LevelPanel"); }, kCourseLimit_s)) << bayResult();
  EXPECT_EQ(bayResult(), "complete");
  EXPECT_EQ(store.getInt("levelUnlocked"), 2);
  EXPECT_EQ(LevelHandler::instance().LevelsUnlocked, 2);

  ASSERT_TRUE(pressWhenReady("Next"));
  // Both courses run under the same scene name, so inScene would hold at once; the index and title
  // tell the new course from the old. The null check covers frames without a course object.
  ASSERT_TRUE(
      runUntil([&] { return course() && course()->a == 1 && levelTitle() == "LEVEL 2"; }, 5));
  EXPECT_EQ(sceneName(), kParkingScene);
  EXPECT_EQ(LevelHandler::instance().CurrentLevel, 1);
  EXPECT_FALSE(shown("LevelPanel"));
  EXPECT_EQ(bayResult(), "driving");
  EXPECT_TRUE(shown("Course 2"));
  EXPECT_FALSE(shown("Course 1"));
}

TEST_F(ParkingFromMenu, TheTenthBayParkedOpensTheCareerEntry) {
  // Ten is the edge: the entry stays shut at 10 and opens at 11, which parking level 10 brings
  // about. Set before the first frame, so the menu starts with it.
  store.setInt("levelUnlocked", 10);
  frame();
  ASSERT_TRUE(inScene("UI"));
  ASSERT_TRUE(pressWhenReady("PlayButton"));
  ASSERT_TRUE(pressWhenReady("RoutesMode"));
  // A hidden entry is not pressable either, so the check below means something only once the entry
  // is shown.
  runUntil([&] { return shown("CareerEntry"); }, 3);
  frame();
  EXPECT_FALSE(pressable("CareerEntry")) << "ten open levels keep it shut";
  ASSERT_TRUE(pressWhenReady("RouteBack"));
  ASSERT_TRUE(pressWhenReady("ParkingMode"));
  ASSERT_TRUE(pressWhenReady("Parking10"));
  ASSERT_TRUE(inScene(kParkingScene));
  ASSERT_TRUE(runUntil([&] { return shown("LevelPanel"); }, kCourseLimit_s)) << bayResult();
  EXPECT_EQ(store.getInt("levelUnlocked"), 11);

  ASSERT_TRUE(pressWhenReady("Home"));
  ASSERT_TRUE(inScene("UI"));
  ASSERT_TRUE(pressWhenReady("PlayButton"));
  ASSERT_TRUE(pressWhenReady("RoutesMode"));
  // Polled, because the entry becomes pressable only after its screen has opened.
  EXPECT_TRUE(runUntil([&] { return pressable("CareerEntry"); }, 3)) << "more than ten open";
  ASSERT_TRUE(pressWhenReady("CareerEntry"));
}

}  // namespace
}  // namespace e2e
