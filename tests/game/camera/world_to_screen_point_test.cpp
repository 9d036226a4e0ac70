// A widget kept over a point of the world: placed where the main camera sees the point, hidden
// behind the camera or with no point, on a tiny scene with a headless interface.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/camera/world_to_screen_point.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_factory.h"

namespace {

using platform::Vec3;
constexpr double kFrame = 1.0 / 60;

struct MarkerScene {
  platform::Engine engine;
  platform::UiSystem* ui = nullptr;
  platform::GameObject* cam = nullptr;
  platform::GameObject* player = nullptr;
  platform::GameObject* body = nullptr;
  WorldToScreenPoint* marker = nullptr;

  MarkerScene() {
    engine.addModule(std::make_unique<platform::Input>());
    platform::UiConfig config;
    config.headless = true;
    ui = engine.addModule(std::make_unique<platform::UiSystem>(engine, config));
    engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, "off", 1));
    platform::Scene& scene = engine.activeScene();
    cam = scene.createObject("MainCamera");
    cam->addComponent<platform::Camera>()->fieldOfView = 60;
    player = scene.createObject("Stop");
    player->transform().setPosition({0, 0, 20});
    platform::Canvas* canvas = platform::makeCanvas(scene, "GamePlayCanvas");
    platform::GameObject* pin = platform::makeGroup(canvas->gameObject(), "Marker");
    platform::layoutOf(*pin).size = {80, 40};
    body = platform::makeGroup(*pin, "Body");
    marker = pin->addComponent<WorldToScreenPoint>();
    marker->Player = player->handle();
    marker->body = body->handle();
  }
  ~MarkerScene() { engine.shutdown(); }
};

TEST(WorldToScreenPoint, SitsWhereTheMainCameraSeesThePoint) {
  MarkerScene s;
  s.engine.frame(kFrame);
  ASSERT_TRUE(s.marker->placed().has_value());
  EXPECT_NEAR(s.marker->placed()->x, 640, 0.5f) << "straight ahead: the screen's centre";
  EXPECT_NEAR(s.marker->placed()->y, 400, 0.5f);
  s.player->transform().setPosition({5, 5, 20});
  s.engine.frame(kFrame);
  ASSERT_TRUE(s.marker->placed().has_value());
  EXPECT_GT(s.marker->placed()->x, 640) << "right of the camera: right of centre";
  EXPECT_LT(s.marker->placed()->y, 400) << "above it: higher up the screen (y down)";
  const auto* rect = s.marker->gameObject().getComponent<platform::RectTransform>();
  EXPECT_EQ(rect->anchoredPosition, *s.marker->placed());
  EXPECT_TRUE(s.body->activeSelf());
}

TEST(WorldToScreenPoint, HidesItsBodyBehindTheCameraOrWithNoPointAndComesBack) {
  MarkerScene s;
  s.player->transform().setPosition({0, 0, -20});
  s.engine.frame(kFrame);
  EXPECT_FALSE(s.marker->placed().has_value());
  EXPECT_FALSE(s.body->activeSelf());

  bool have = false;
  s.marker->point = [&have]() -> std::optional<Vec3> {
    return have ? std::optional<Vec3>(Vec3(0, 0, 10)) : std::nullopt;
  };
  s.engine.frame(kFrame);
  EXPECT_FALSE(s.body->activeSelf());
  have = true;
  s.engine.frame(kFrame);
  EXPECT_TRUE(s.body->activeSelf());
  ASSERT_TRUE(s.marker->placed().has_value());
  EXPECT_NEAR(s.marker->placed()->x, 640, 0.5f);
}

}  // namespace
