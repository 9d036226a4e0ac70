// The opening shot: what it hides and shows, its length, the skip by key, click or touch, and
// a pause that holds it, on a tiny scene.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/camera/cinematic.h"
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

  ShotScene() {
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
    frames(2);
  }
  ~ShotScene() { engine.shutdown(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  bool playingAsShown() const { return shot->playing() && cam->activeSelf() && !ui->activeSelf(); }
  bool overAsShown() const { return !shot->playing() && !cam->activeSelf() && ui->activeSelf(); }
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

}  // namespace
