// Mode and level selection: career level icons and play, the mode highlight, the route
// progress bar and the parking level grid.
#include <algorithm>

#include "game/menu/level_manager.h"
#include "game/menu/mode_selection.h"
#include "menu_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace menu_test {
namespace {

// The selection screens are tested from outside: store keys and the level and route singletons go
// in, and icon colours, visible objects, bar values and the active scene come out. Values are set
// before a component's object is shown, because that is when it reads them, and a chosen scene
// becomes active only on a later frame. MenuWorld puts the two singletons back when it is
// destroyed, so tests may change them freely.
TEST(CareerLevelList, IconsAreBlueWithTheCurrentLevelRed) {
  struct Case {
    int current;
    int red;  // -1 for none
  };
  // Levels count from 1 and icons from 0, so level 3 marks icon 2 and level 15 the last icon, 14.
  // Levels 0 and 16 lie just outside the fifteen icons and mark none.
  for (Case c : {Case{0, -1}, Case{3, 2}, Case{15, 14}, Case{16, -1}}) {
    MenuWorld w;
    w.store.setInt("PD_CurrentLevel", c.current);
    auto* o = w.hiddenObject("Levels");
    auto* list = o->addComponent<LevelSelection>();
    for (int i = 0; i < 15; ++i) list->blueIcon.push_back(w.image("Icon" + std::to_string(i)));
    o->setActive(true);
    w.frame();
    for (int i = 0; i < 15; ++i) {
      auto want = i == c.red ? LevelSelection::kCurrentRed : LevelSelection::kIconBlue;
      EXPECT_EQ(list->blueIcon[i]->color, want) << c.current << " icon " << i;
    }
  }
}

TEST(CareerLevelList, PlayShowsTheLoadingScreenAndLoadsTheGameplayScene) {
  MenuWorld w;
  auto* o = w.hiddenObject("Levels");
  auto* list = o->addComponent<LevelSelection>();
  list->LoadingSlider = w.slider("Bar");
  auto* loading = w.object("Loading");
  // Hidden beforehand, so that finding it active later proves the click showed it.
  loading->setActive(false);
  list->loading = loading->handle();
  o->setActive(true);
  w.frame();
  list->NextBtnClick();
  EXPECT_TRUE(loading->activeSelf());
  std::vector<float> bar;
  platform::Ref<platform::Slider> slider = list->LoadingSlider;  // reads missing once unloaded
  // The limit of 30 frames turns a load that never ends into a failed name check instead of a
  // hang.
  for (int i = 0; i < 30 && w.sceneName() == "UI"; ++i) {
    w.frame();
    // The slider goes away with the old scene, so in the frame of the change there is nothing to
    // read and no sample is taken.
    if (slider) bar.push_back(slider->value());
  }
  EXPECT_EQ(w.sceneName(), "GamePlay");
  // The bar fills with the load, a step per frame, and reads progress / 0.9.
  ASSERT_GE(bar.size(), 3u);
  EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
  EXPECT_GT(bar.back(), 0.5f);
}

TEST(ModeHighlight, AbsentIndexHighlightsTheThirdButton) {
  MenuWorld w;
  auto* o = w.hiddenObject("Modes");
  auto* modes = o->addComponent<UISelectedController>();
  for (int i = 0; i < 4; ++i) {
    modes->Btns.push_back({w.object("Sel" + std::to_string(i))->handle(),
                           w.object("Plain" + std::to_string(i))->handle()});
  }
  o->setActive(true);
  w.frame();
  // The default is also written to the store, not just shown; 2 is the third button counted from
  // 0.
  EXPECT_EQ(w.store.getInt("ModeSelectBtnIndex"), 2);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(shown(modes->Btns[i].selected), i == 2);
    EXPECT_EQ(shown(modes->Btns[i].unSelected), i != 2);
  }
  modes->SetSelectedBtns(9);  // beyond the buttons: every button plain
  // The index is stored as given, not cut down to the last button, 3.
  EXPECT_EQ(w.store.getInt("ModeSelectBtnIndex"), 9);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(shown(modes->Btns[i].selected));
}

TEST(RouteProgressBar, EasesTowardsTheUnlockedShare) {
  MenuWorld w;
  // Fifteen routes fill the whole bar, which is why the value ends at 1.0.
  RouteHandler::instance().RoutesUnlocked = 15;
  auto* o = w.hiddenObject("Progress");
  auto* bar = o->addComponent<SliderMethods>();
  bar->progressslider = w.slider("Bar");
  o->setActive(true);
  w.frame(0.1);
  EXPECT_NEAR(bar->a, 0.1f, 1e-5);
  float before = bar->a;
  // Ten seconds in steps of 0.1 s, enough for the easing to come within 0.001 of its goal.
  w.frames(100, 0.1);
  EXPECT_GT(bar->a, before);
  EXPECT_NEAR(bar->progressslider->value(), 1.0f, 1e-3);
}

class ParkingGridTest : public ::testing::Test {
 protected:
  MenuWorld w;
  LevelManager* grid = nullptr;
  platform::GameObject* o = nullptr;

  void make() {
    o = w.hiddenObject("Grid");
    grid = o->addComponent<LevelManager>();
    // Locks and buttons run in parallel, thirty of each, and position n stands for level n + 1.
    grid->Locks = w.objects("Lock", 30);
    for (int i = 0; i < 30; ++i) grid->buttons.push_back(w.button("Level" + std::to_string(i)));
    o->setActive(true);
    w.frame();
  }
};

TEST_F(ParkingGridTest, AbsentKeyOpensOnlyLevelOne) {
  make();
  EXPECT_EQ(LevelHandler::instance().LevelsUnlocked, 1);
  EXPECT_FALSE(shown(grid->Locks[0]));
  EXPECT_TRUE(shown(grid->Locks[1]));
  // Positions count from 0, so this is the second level, still locked: the menu stays, but the
  // tutorial key is moved to 4.
  grid->OnLevelSelect(1);
  w.frame();
  EXPECT_EQ(w.sceneName(), "UI");
  EXPECT_EQ(w.store.getInt("ParkingTut"), 4);
}

TEST_F(ParkingGridTest, ARouteChoiceKeepsTheTutorialFinished) {
  // A tutorial value of 6 is already past the 4 a choice would write, and it must not be lowered.
  w.store.setInt("ParkingTut", 6);
  make();
  grid->OnLevelSelect(5);
  EXPECT_EQ(w.store.getInt("ParkingTut"), 6);
}

TEST_F(ParkingGridTest, AnOpenLevelLoadsTheParkingScene) {
  w.store.setInt("levelUnlocked", 8);
  // Set before the grid is shown, since the tint on button 3 is put on at that time.
  LevelHandler::instance().CurrentLevel = 3;
  make();
  // With 8 levels unlocked, positions 0 to 7 are open and 8 is the first locked one.
  EXPECT_FALSE(shown(grid->Locks[7]));
  EXPECT_TRUE(shown(grid->Locks[8]));
  auto* tinted = grid->buttons[3]->gameObject().getComponent<platform::Image>();
  EXPECT_EQ(tinted->color, grid->colorOverlay);
  grid->OnLevelSelect(7);
  EXPECT_EQ(LevelHandler::instance().CurrentLevel, 7);
  w.frame();
  EXPECT_EQ(w.sceneName(), "Vovariz Udav Odiz");
}

TEST_F(ParkingGridTest, ShowingTheGridAgainRereadsTheKey) {
  make();
  w.store.setInt("levelUnlocked", 3);
  o->setActive(false);
  // No frame follows, so the key has to be read again within this call.
  o->setActive(true);
  EXPECT_EQ(LevelHandler::instance().LevelsUnlocked, 3);
  EXPECT_FALSE(shown(grid->Locks[2]));
}

TEST_F(ParkingGridTest, UnlockAndGearCounter) {
  make();
  // Starting from the first level with one level open, unlocking raises the count from 1 to 2. The
  // change stays in the handler and is not stored.
  LevelHandler::instance().CurrentLevel = 0;
  grid->unlockLevel();
  EXPECT_EQ(LevelHandler::instance().LevelsUnlocked, 2);
  EXPECT_FALSE(w.store.hasKey("levelUnlocked"));
  grid->gearCounterFunc(-1);
  EXPECT_EQ(LevelManager::gearCounter, -1);
  // This counter is static and not among the values MenuWorld restores, so it is set by hand for
  // the tests that follow.
  LevelManager::gearCounter = 1;
}

}  // namespace
}  // namespace menu_test
