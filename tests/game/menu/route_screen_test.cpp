// The route screen: reading the routes on its first frame, the locks and the tinted button, the
// career-mode entry, choosing and quick-starting a route, unlocking and the progress bar.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/menu/route_manager.h"
#include "game/services/analytics.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

// Follows a route from the stored keys through the shared RouteHandler to the scene it loads. Keys
// the screen should find at its start go into the store before make(), which wires fifteen locks
// and buttons on a hidden object, shows it and runs one frame. Route numbers count from 1 while
// Locks and buttons count from 0, hence the route - 1 in the helpers. After a choice the tests
// read the store and the shared values at once, but run a frame before they read the scene name.
class RouteScreenTest : public ::testing::Test {
 protected:
  StartupWorld w{1};
  VelstraPkg::RouteManager* routes = nullptr;
  platform::GameObject* object = nullptr;
  platform::Text* careerCaption = nullptr;

  void make() {
    object = w.hiddenObject("Routes");
    routes = object->addComponent<VelstraPkg::RouteManager>();
    for (int i = 0; i < 15; ++i) {
      // The locks start shown, so one found hidden was opened by the screen.
      routes->Locks.push_back(
          w.engine.activeScene().createObject("Lock" + std::to_string(i))->handle());
      routes->buttons.push_back(
          platform::makeButton(*w.root, "Route" + std::to_string(i + 1), std::to_string(i + 1)));
    }
    routes->progressslider = platform::makeSlider(*w.root, "Progress", 0, 1, 0);
    platform::Button* career = platform::makeButton(*w.root, "CareerMode", "");
    // Closed to begin with, as the career test also sets it, so an open button is the screen's
    // doing.
    career->interactable = false;
    // makeButton's label is the first child: it carries the lock caption.
    careerCaption = career->gameObject().getComponentInChildren<platform::Text>();
    careerCaption->text = "Open 11 parking levels";
    routes->careerMode = career;
    object->setActive(true);
    w.frame();
  }
  platform::Color tint(int route) {
    return routes->buttons[route - 1]->gameObject().getComponent<platform::Image>()->color;
  }
  bool locked(int route) { return routes->Locks[route - 1].get()->activeSelf(); }
};

TEST_F(RouteScreenTest, NoStoredRouteStoresRouteOneAndTintsItsButton) {
  make();
  // The default route is written to the store as well, not just held in the shared asset.
  EXPECT_EQ(w.store.getInt("RouteData"), 1);
  EXPECT_EQ(RouteHandler::instance().CurrentRoute, 1);
  EXPECT_EQ(RouteHandler::instance().RoutesUnlocked, 1);
  EXPECT_EQ(tint(1), routes->overlayColor);
  EXPECT_EQ(tint(2), platform::Color(1, 1, 1));
  EXPECT_FALSE(locked(1));
  EXPECT_TRUE(locked(2));
}

TEST_F(RouteScreenTest, StoredRoutesComeBackIntoTheSharedAsset) {
  w.store.setInt("RouteData", 4);
  w.store.setInt("routeUnlocked", 6);
  make();
  EXPECT_EQ(RouteHandler::instance().CurrentRoute, 4);
  EXPECT_EQ(RouteHandler::instance().RoutesUnlocked, 6);
  EXPECT_EQ(tint(4), routes->overlayColor);
  EXPECT_EQ(tint(1), platform::Color(1, 1, 1));
  // Six unlocked covers routes 1 to 6: the lock at index 5 is hidden and the one at index 6 still
  // shows.
  EXPECT_FALSE(locked(6));
  EXPECT_TRUE(locked(7));
}

TEST_F(RouteScreenTest, CareerEntryOpensAboveTenParkingLevels) {
  struct Case {
    int levels;
    bool opens;
  };
  // 11 and 10 sit on either side of the limit, and 30 shows that the entry stays open well above
  // it.
  for (Case c : {Case{11, true}, Case{10, false}, Case{30, true}}) {
    // Each case needs its own world, because the level count has to be stored before the screen
    // starts. It lives inside the fixture's w and goes at the end of the pass.
    StartupWorld fresh{1};
    fresh.store.setInt("levelUnlocked", c.levels);
    auto* o = fresh.hiddenObject("Routes");
    auto* r = o->addComponent<VelstraPkg::RouteManager>();
    platform::Button* career = platform::makeButton(*fresh.root, "CareerMode", "locked");
    career->interactable = false;
    // Locks, buttons and the slider stay unset here, so the screen has to start with the career
    // button alone.
    r->careerMode = career;
    o->setActive(true);
    fresh.frame();
    EXPECT_EQ(career->interactable, c.opens) << c.levels;
    EXPECT_EQ(career->gameObject().getComponentInChildren<platform::Text>()->text,
              c.opens ? "" : "locked")
        << c.levels;
    EXPECT_EQ(r->newbool, c.opens) << c.levels;
  }
}

TEST_F(RouteScreenTest, ChoosingAnUnlockedRouteStartsItsLevel) {
  w.store.setInt("routeUnlocked", 5);
  make();
  // Set to another value first, so the 2 read below can only come from the choice.
  VelstraPkg::MyGlobalValues::lvlmode = 0;
  routes->OnRouteSelect(3);
  EXPECT_EQ(RouteHandler::instance().CurrentRoute, 3);
  EXPECT_EQ(w.store.getInt("PD_CurrentLevel"), 3);
  EXPECT_EQ(w.store.getInt("ParkingTut"), 6);
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 2);
  w.frame();
  EXPECT_EQ(w.sceneName(), "off");
}

TEST_F(RouteScreenTest, ALockedRouteLoadsNothingButEndsTheParkingTutorial) {
  w.store.setInt("routeUnlocked", 2);
  w.store.setInt("PD_CurrentLevel", 1);
  make();
  // Route 3 is one past the two unlocked. ParkingTut is written all the same, while the stored
  // level and the current route both keep their 1.
  routes->OnRouteSelect(3);
  EXPECT_EQ(w.store.getInt("ParkingTut"), 6);
  EXPECT_EQ(w.store.getInt("PD_CurrentLevel"), 1);
  EXPECT_EQ(RouteHandler::instance().CurrentRoute, 1);
  // A chosen route changes the scene within one frame, so three are enough for an unwanted load to
  // show.
  w.frames(3);
  EXPECT_EQ(w.sceneName(), "UI");
}

TEST_F(RouteScreenTest, RouteChoiceSendsItsAnalyticsEvent) {
  w.store.setInt("routeUnlocked", 5);
  auto* services = w.engine.persistentScene().createObject("Analytics");
  auto* analytics = services->addComponent<Analytics>();
  make();
  routes->OnRouteSelect(2);
  EXPECT_EQ(analytics->lastEvent(), "highway_level_start2");
}

TEST_F(RouteScreenTest, RouteThreeSendsItsNumberWithNoSeparatorToTheFile) {
  const auto dir = std::filesystem::temp_directory_path() / "citybus-route-start-event";
  // Cleared before the run as well as after it, since a run that stopped midway could leave a file
  // whose first line would be read here.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  w.store.setInt("routeUnlocked", 5);
  auto* services = w.engine.persistentScene().createObject("Analytics");
  // The directory has to be set before make(), as the frame in there starts the kit.
  services->addComponent<Analytics>()->setDataDirectory(dir);
  make();  // the kit starts on its first frame
  routes->OnRouteSelect(3);
  w.engine.shutdown();  // flushed on the way out
  std::ifstream in(dir / "analytics.jsonl");
  std::string line;
  // An ASSERT, because parsing an empty line would throw. Only the first line is read, so the
  // route event has to be the first one written.
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(nlohmann::json::parse(line)["name"], "highway_level_start3");
  std::filesystem::remove_all(dir);
}

TEST_F(RouteScreenTest, QuickStartPlaysTheStoredRouteAtNight) {
  // Only the route is stored, with no unlock count; QuickStart() takes the 7 without a button
  // being chosen.
  w.store.setInt("RouteData", 7);
  make();
  routes->QuickStart();
  EXPECT_EQ(RouteHandler::instance().CurrentRoute, 7);
  EXPECT_EQ(w.store.getInt("PD_CurrentLevel"), 7);
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 2);
  w.frame();
  EXPECT_EQ(w.sceneName(), "GamePlay Bake Night");
}

TEST_F(RouteScreenTest, UnlockRaisesTheAssetOnly) {
  w.store.setInt("routeUnlocked", 3);
  w.store.setInt("RouteData", 3);
  make();
  // The current route is the last unlocked one, 3 of 3, so the count goes up to 4. The store keeps
  // its 3 until something else writes it.
  routes->unlockRoute();
  EXPECT_EQ(RouteHandler::instance().RoutesUnlocked, 4);
  EXPECT_EQ(w.store.getInt("routeUnlocked"), 3);
  // With route 9 current and 4 unlocked the two no longer match, and the count stays.
  RouteHandler::instance().CurrentRoute = 9;
  routes->unlockRoute();
  EXPECT_EQ(RouteHandler::instance().RoutesUnlocked, 4);
}

TEST_F(RouteScreenTest, ProgressBarShowsTheShareOfFifteenRoutes) {
  w.store.setInt("routeUnlocked", 6);
  make();
  routes->Playanim();
  // Six unlocked routes of fifteen give 6 / 15 = 0.4 on a slider that runs from 0 to 1.
  EXPECT_NEAR(routes->progressslider->value(), 0.4f, 1e-6);
}

}  // namespace
}  // namespace startup_test
