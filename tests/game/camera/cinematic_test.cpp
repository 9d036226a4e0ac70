// The opening shot: what it hides and shows, its length, the skip by key, click or touch, and
// a pause that holds it, on a tiny scene.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/camera/cinematic.h"
#include "game/camera/follow_cam.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct ShotScene {
  platform::Engine engine;
  platform::Input* input = engine.addModule(std::make_unique<platform::Input>());
  platform::GameObject* ui = nullptr;
  platform::GameObject* cam = nullptr;
  platform::GameObject* bus = nullptr;
  Cinematic* shot = nullptr;

  platform::GameObject* cam2 = nullptr;  // only with a second camera

  explicit ShotScene(bool secondCamera = false) {
    engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, "off", 1));
    platform::Scene& scene = engine.activeScene();
    bus = scene.createObject("Bus");
    bus->setTag("PlayerFollow");
    bus->transform().setPosition({100, 0, 50});
    ui = scene.createObject("GamePlayCanvas");
    cam = scene.createObject("OpeningShotCamera");
    cam->setActive(false);
    shot = scene.createObject("Cinematic")->addComponent<Cinematic>();
    shot->cam = cam->handle();
    shot->UI = ui->handle();
    if (secondCamera) {
      cam2 = scene.createObject("OpeningShotCamera2");
      auto* follow = cam2->addComponent<FollowCam>();
      follow->offset = {7, 2, 15};
      follow->followSpeed = 2;
      cam2->setActive(false);
      shot->cam2 = cam2->handle();
    }
    frames(2);
  }
  ~ShotScene() { engine.shutdown(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  bool playingAsShown() const { return shot->playing() && cam->activeSelf() && !ui->activeSelf(); }
  bool overAsShown() const {
    return !shot->playing() && !cam->activeSelf() && ui->activeSelf() &&
           !(cam2 && cam2->activeSelf());
  }
  bool secondAsShown() const {
    return shot->playing() && !cam->activeSelf() && cam2->activeSelf() && !ui->activeSelf();
  }
};

TEST(Cinematic, HidesTheDisplayForSixSecondsFromNearTheBus) {
  ShotScene s;
  EXPECT_EQ(Cinematic::instance, s.shot);
  EXPECT_TRUE(s.playingAsShown());
  const platform::Vec3 offset = s.cam->transform().position() - s.bus->transform().position();
  EXPECT_NEAR(glm::length(offset), glm::length(s.shot->startOffset), 0.01f);
  s.frames(5 * 60);
  EXPECT_TRUE(s.playingAsShown());
  s.frames(62);
  EXPECT_TRUE(s.overAsShown());
}

TEST(Cinematic, AnyKeyPadButtonClickOrTouchSkipsIt) {
  struct Case {
    const char* name;
    std::function<void(platform::Input&)> press;
  };
  const Case cases[] = {
      {"a key", [](platform::Input& in) { in.scriptKeyDown("Up"); }},
      {"a pad button", [](platform::Input& in) { in.gamepadButtonEvent("a", true); }},
      {"a click",
       [](platform::Input& in) {
         in.touchDownEvent(platform::Input::kMouseTouchId, {640, 400});
       }},
      {"a touch",
       [](platform::Input& in) {
         in.touchDownEvent(3, {200, 700});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShotScene s;
    s.frames(30);
    ASSERT_TRUE(s.playingAsShown());
    c.press(*s.input);
    s.frames(1);
    EXPECT_TRUE(s.overAsShown());
    s.frames(7 * 60);  // the cancelled end call does not come back to show anything
    EXPECT_TRUE(s.overAsShown());
  }
}

TEST(Cinematic, APauseHoldsTheShotAndIgnoresKeys) {
  ShotScene s;
  s.engine.time().setTimeScale(0);
  s.input->scriptKeyDown("Escape");
  s.frames(10 * 60);
  EXPECT_TRUE(s.playingAsShown());
  s.input->scriptKeyUp("Escape");
  s.frames(2);
  s.engine.time().setTimeScale(1);
  s.frames(6 * 60 + 5);
  EXPECT_TRUE(s.overAsShown());
}

TEST(Cinematic, TheSecondCameraTakesOverForTwoHalvesAndThenTheDisplayReturns) {
  ShotScene s(true);
  s.frames(5 * 60);
  EXPECT_TRUE(s.playingAsShown());
  EXPECT_FALSE(s.cam2->activeSelf());
  const platform::Vec3 firstAt = s.cam->transform().position();
  s.frames(62);  // 6 s: the first camera goes, the second takes over from where it was
  ASSERT_TRUE(s.secondAsShown());
  auto* follow = s.cam2->getComponent<FollowCam>();
  // A frame or two into its glide, it is still near where the first camera stood.
  EXPECT_LT(glm::distance(s.cam2->transform().position(), firstAt),
            0.2f * glm::distance(follow->wantedPosition(), firstAt));
  EXPECT_FALSE(s.shot->a);
  s.frames(5 * 60);  // the first half: the second camera settles in front of the bus
  EXPECT_TRUE(s.secondAsShown());
  EXPECT_TRUE(s.shot->a);
  EXPECT_EQ(follow->objectToFollow.get(), s.bus) << "the shot hands its bus to the follow";
  EXPECT_LT(glm::distance(s.cam2->transform().position(), follow->wantedPosition()), 0.5f);
  s.frames(4 * 60 + 50);
  EXPECT_TRUE(s.secondAsShown());
  s.frames(12);  // 16 s: the second half is over too
  EXPECT_TRUE(s.overAsShown());
}

TEST(Cinematic, ASkipDuringEitherCameraEndsTheWholeShot) {
  for (double at_s : {1.0, 8.0, 13.0}) {
    SCOPED_TRACE(at_s);
    ShotScene s(true);
    s.frames(int(at_s * 60));
    ASSERT_TRUE(s.shot->playing());
    s.input->scriptKeyDown("Space");
    s.frames(1);
    EXPECT_TRUE(s.overAsShown());
    s.input->scriptKeyUp("Space");
    s.frames(18 * 60);  // no cancelled call of either camera comes back
    EXPECT_TRUE(s.overAsShown());
  }
}

}  // namespace
