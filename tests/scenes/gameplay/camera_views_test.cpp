// The driving views on the real gameplay scene: chase or cab as the main view, the orbit view
// on the camera button, V switching the main view and keeping it for the next level.

#include <gtest/gtest.h>

#include "game/camera/cam_rot.h"
#include "game/camera/hood_cam.h"
#include "game/play/level_links.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "tests/scenes/gameplay/gameplay_fixture.h"

namespace gameplay_test {
namespace {

std::string view(GameplayWorld& w) {
  return w.gamePlay()->camera().cameraView();
}

TEST(CameraViews, TheCameraButtonAlternatesTheMainViewAndTheOrbitView) {
  for (bool cab : {false, true}) {
    SCOPED_TRACE(cab ? "cab" : "chase");
    LevelSetup setup;
    setup.cabView = cab;
    GameplayWorld w(setup);
    w.frames(2);
    const std::string main = cab ? "cab" : "chase";
    EXPECT_EQ(view(w), main);
    EXPECT_EQ(w.gamePlay()->camera().camIndex, 1);
    EXPECT_EQ(w.shown("HudPanel"), cab);  // the dashboard shows from the cab only
    ASSERT_TRUE(w.press("Camera"));
    w.frames(2);
    EXPECT_EQ(view(w), "orbit");
    EXPECT_FALSE(w.shown("HudPanel"));
    ASSERT_TRUE(w.press("Camera"));
    w.frames(2);
    EXPECT_EQ(view(w), main);
    EXPECT_EQ(w.gamePlay()->camera().camIndex, 1);
    // Exactly one camera draws the view.
    int drawing = 0;
    for (const char* name : {"MainCamera", "OrbitCamera", "CabCam"}) {
      platform::GameObject* o = w.object(name);
      auto* c = o ? o->getComponent<platform::Camera>() : nullptr;
      drawing += c && c->enabled() && o->activeInHierarchy() ? 1 : 0;
    }
    EXPECT_EQ(drawing, 1);
  }
}

TEST(CameraViews, VSwitchesTheMainViewFromAnyViewAndTheChoiceIsKept) {
  GameplayWorld w;
  w.frames(2);
  EXPECT_EQ(view(w), "chase");
  w.keyDown("V");
  w.frames(1);
  w.keyUp("V");
  w.frames(2);
  EXPECT_EQ(view(w), "cab");
  EXPECT_EQ(platform::Preferences::instance().getInt("MainView"), 1);

  ASSERT_TRUE(w.press("Camera"));  // to the orbit view; V brings the main view back
  w.frames(2);
  EXPECT_EQ(view(w), "orbit");
  w.keyDown("V");
  w.frames(1);
  w.keyUp("V");
  w.frames(2);
  EXPECT_EQ(view(w), "chase");
  EXPECT_EQ(platform::Preferences::instance().getInt("MainView"), 0);
}

TEST(CameraViews, TheCabViewLooksIntoTheBend) {
  LevelSetup setup;
  setup.cabView = true;
  GameplayWorld w(setup);
  w.frames(2);
  auto* hood = w.object("CabCam")->getComponent<HoodCam>();
  ASSERT_NE(hood, nullptr);
  w.keyDown("Right");
  w.run(3);
  EXPECT_GT(w.bus()->m_horizontalInput, 0.5f);
  EXPECT_GT(hood->rotation(), 7.0f);
  w.keyUp("Right");
  w.run(3);
  EXPECT_NEAR(hood->rotation(), 0.0f, 0.5f);
}

// The level's set-up points the orbit view at the bus it chose, through the setter the scene
// supplies; before the setter was supplied that call did nothing.
TEST(CameraViews, TheOrbitViewFollowsTheBusTheLevelChose) {
  GameplayWorld w;
  w.frames(2);
  auto* orbit = w.object("OrbitCam")->getComponentInChildren<CamRot>(true);
  ASSERT_NE(orbit, nullptr);
  SimpleCarController* car = w.gamePlay()->_currentCar.get();
  ASSERT_NE(car, nullptr);
  ASSERT_NE(orbit->target.get(), nullptr);
  EXPECT_EQ(orbit->target.get()->getComponentInChildren<SimpleCarController>(true), car);

  // Another bus handed over by the set-up is followed instead.
  platform::GameObject* other = w.engine.activeScene().createObject("OtherBus");
  level_links::setOrbitTarget(*w.object("OrbitCam"), *other);
  EXPECT_EQ(orbit->target.get(), other);
}

}  // namespace
}  // namespace gameplay_test
