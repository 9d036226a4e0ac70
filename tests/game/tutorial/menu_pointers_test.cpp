// The menu's beginner pointers, the "ParkingTut" steps they record, and the dark overlay that
// hides the top bar while it is shown.
#include <gtest/gtest.h>

#include "game/tutorial/tut_black_screen.h"
#include "game/tutorial/tutorial_ui.h"
#include "tutorial_fixture.h"

namespace tutorial_test {
namespace {

// Holds six pointer objects for one test. The constructor only creates them, so a test can switch
// some off or shorten the list before open() hands it to the component. Preferences and
// LevelsUnlocked that should count at start-up must be set before open() as well.
struct Pointers {
  Yard& yard;
  std::vector<platform::ObjectHandle> arrows;
  TutorialUI* ui = nullptr;

  explicit Pointers(Yard& y) : yard(y) { arrows = yard.objects("Pointer", 6); }
  void open() {
    // The object starts switched off so that arrowObject is filled before the component wakes; the
    // frame after setActive then lets it run once.
    auto* o = yard.hidden("Tutorial");
    ui = o->addComponent<TutorialUI>();
    ui->arrowObject = arrows;
    o->setActive(true);
    yard.frame();
  }
};

TEST(MenuPointers, TheFirstMenuRecordsWhereTheParkingTutorialStands) {
  struct Case {
    const char* what;
    int saved;     // "levelUnlocked"; 0 for absent
    int tutorial;  // "ParkingTut" before; -1 for absent
    int want;      // after; -1 for still absent
  };
  // The rows bracket the skip to 5: ten open levels do not reach it, eleven do. They also pin that
  // 4 may be raised to 5 while 6 is never lowered.
  const Case cases[] = {
      {"a new player starts it", 0, -1, 1},
      {"one open level starts it", 1, -1, 1},
      {"two open levels leave it alone", 2, -1, -1},
      {"ten open levels are not enough to skip", 10, -1, -1},
      {"twelve open levels skip it", 12, -1, 5},
      {"eleven with a level chosen skip it", 11, 4, 5},
      {"a chosen route is never undone", 12, 6, 6},
      {"a started tutorial goes on", 1, 4, 4},
  };
  for (const Case& c : cases) {
    Yard y;
    // Keeps the asset at one level, so the saved number decides each row; a row with 0 saves
    // nothing and runs on the asset's 1.
    LevelHandler::instance().LevelsUnlocked = 1;
    if (c.saved) y.store.setInt("levelUnlocked", c.saved);
    if (c.tutorial >= 0) y.store.setInt("ParkingTut", c.tutorial);
    Pointers p(y);
    p.open();
    // Absence is checked with hasKey because getInt returns a number in any case.
    if (c.want < 0) {
      EXPECT_FALSE(y.store.hasKey("ParkingTut")) << c.what;
    } else {
      EXPECT_EQ(y.store.getInt("ParkingTut"), c.want) << c.what;
    }
  }
}

TEST(MenuPointers, TheAssetCountsWhenItIsAheadOfTheSave) {
  // Back from a parking level the asset may hold more than was saved yet.
  Yard y;
  LevelHandler::instance().LevelsUnlocked = 12;
  Pointers p(y);
  p.open();
  EXPECT_EQ(y.store.getInt("ParkingTut"), 5);
  // Index 2 is left out because the route pointer follows ParkingTut, not the level count.
  for (int i : {0, 1, 3, 4, 5}) EXPECT_FALSE(shown(p.arrows[i])) << i;
}

TEST(MenuPointers, BeginnerPointersShowUntilASecondLevelOpens) {
  Yard y;
  LevelHandler::instance().LevelsUnlocked = 1;
  Pointers p(y);
  // Objects are created active, so all six are switched off first; a pointer shown afterwards must
  // have been switched on by the component.
  for (int i = 0; i < 6; ++i) p.arrows[i].get()->setActive(false);
  p.open();
  for (int i : {0, 1, 3, 4, 5}) EXPECT_TRUE(shown(p.arrows[i])) << i;
  EXPECT_FALSE(shown(p.arrows[2])) << "the route pointer keeps its scene state";
  // Nothing is reopened here: one more frame must be enough for the open menu to notice the second
  // level.
  LevelHandler::instance().LevelsUnlocked = 2;
  y.frame();
  for (int i : {0, 1, 3, 4, 5}) EXPECT_FALSE(shown(p.arrows[i])) << i;
}

TEST(MenuPointers, TheRoutePointerGoesOnceARouteIsChosen) {
  struct Case {
    int tutorial;
    bool routePointer;
  };
  for (Case c : {Case{1, true}, Case{4, true}, Case{5, true}, Case{6, false}}) {
    Yard y;
    // Three levels lie past the beginner range and below the skip at eleven, so ParkingTut keeps
    // the value the row gives it.
    LevelHandler::instance().LevelsUnlocked = 3;
    y.store.setInt("ParkingTut", c.tutorial);
    Pointers p(y);
    p.open();
    y.frame();
    EXPECT_EQ(shown(p.arrows[2]), c.routePointer) << c.tutorial;
  }
}

TEST(MenuPointers, AShortListOfPointersIsNotAFault) {
  Yard y;
  LevelHandler::instance().LevelsUnlocked = 1;
  Pointers p(y);
  // Only indices 0 and 1 remain, so the route pointer and the later beginner pointers have no
  // entry at all.
  p.arrows.resize(2);
  p.open();
  y.frame();
  EXPECT_TRUE(shown(p.arrows[1]));
}

TEST(BlackScreen, ShowingItHidesTheTopBarAndHidingItBringsTheBarBack) {
  Yard y;
  auto* top = y.object("TopPanel");
  top->setTag("TopPanel");
  auto* screen = y.object("Parking");
  auto* overlay = y.object("Overlay", screen);
  overlay->setActive(false);
  overlay->addComponent<TutBlackScreen>();
  y.frame();
  EXPECT_TRUE(top->activeSelf());
  // No frame runs between the switch and the check, so the bar must be hidden within setActive
  // itself.
  overlay->setActive(true);
  EXPECT_FALSE(top->activeSelf());
  // The screen under it closes: the overlay goes with it and the bar comes back.
  screen->setActive(false);
  // Only the parent was switched off; the overlay's own flag is still on, so the component must
  // react to its state in the hierarchy.
  EXPECT_TRUE(top->activeSelf());
  screen->setActive(true);
  EXPECT_FALSE(top->activeSelf()) << "shown again, it hides the bar again";
}

// The bar is already off when the overlay appears, so hiding the overlay must not switch on a bar
// it did not hide.
TEST(BlackScreen, ABarHiddenBySomethingElseStaysHidden) {
  Yard y;
  auto* top = y.object("TopPanel");
  top->setTag("TopPanel");
  top->setActive(false);
  auto* overlay = y.object("Overlay");
  overlay->addComponent<TutBlackScreen>();
  y.frame();
  overlay->setActive(false);
  EXPECT_FALSE(top->activeSelf());
}

TEST(BlackScreen, NoTopBarIsNoFault) {
  Yard y;
  auto* overlay = y.object("Overlay");
  overlay->addComponent<TutBlackScreen>();
  y.frame();
  overlay->setActive(false);
  overlay->setActive(true);
  // There is no value to compare; getting here through showing, hiding and showing again is the
  // result.
  SUCCEED();
}

}  // namespace
}  // namespace tutorial_test
