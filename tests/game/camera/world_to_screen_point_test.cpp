// A widget kept over a point of the world: placed where the main camera sees the point, hidden
// behind the camera or with no point, on a tiny scene with a headless interface.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "game/camera/world_to_screen_point.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_factory.h"

namespace {

using platform::Vec3;
constexpr double kFrame = 1.0 / 60;

// The camera stays at the origin looking along +z, with the stop 20 m ahead. The marker component
// sits on the pin and switches its child Body on and off, so the object that carries the component
// stays active while the marker is hidden and can show it again.
struct MarkerScene {
  platform::Engine engine;
  platform::UiSystem* ui = nullptr;
  platform::GameObject* cam = nullptr;
  platform::GameObject* player = nullptr;
  platform::GameObject* body = nullptr;
  WorldToScreenPoint* marker = nullptr;

  MarkerScene() {
    engine.addModule(std::make_unique<platform::Input>());
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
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
  void seconds(double s) {
    for (int i = 0; i < int(s / kFrame + 0.5); ++i) engine.frame(kFrame);
  }
};

// A street running away from the camera with the stop 40 m down it, and a building block that
// can stand across it.
constexpr int kBuildingLayer = 9;
// The line of sight runs level at x 0, y 3, from z 0 to z 40. In its default place the building
// spans x -6 to 6, y 0 to 8 and z 15 to 25, so it lies squarely across that line.
struct StreetScene : MarkerScene {
  platform::GameObject* building = nullptr;
  StreetScene(Vec3 buildingAt = {0, 4, 20}, int layer = kBuildingLayer) {
    cam->transform().setPosition({0, 3, 0});
    player->transform().setPosition({0, 3, 40});
    // A bit mask of layers, not a layer number: 1u << 9 sets the single bit for buildings, and
    // other layers do not count as being in the way.
    marker->occluders = 1u << kBuildingLayer;
    building = engine.activeScene().createObject("Building");
    building->setLayer(layer);
    building->transform().setPosition(buildingAt);
    building->addComponent<platform::BoxCollider>()->setSize({12, 8, 10});
    // Switched off at the start, so each test decides at which moment the view becomes blocked.
    building->setActive(false);
  }
  float alpha() const {
    return marker->gameObject().getComponent<platform::RectTransform>()->alpha;
  }
};

TEST(WorldToScreenPointOnAStreet, ABuildingInFrontFadesThePinOutAndItsGoingFadesItBackIn) {
  StreetScene s;
  s.seconds(0.5);
  ASSERT_TRUE(s.marker->placed().has_value());
  EXPECT_FLOAT_EQ(s.alpha(), 1);
  s.building->setActive(true);
  s.seconds(0.2);
  EXPECT_FLOAT_EQ(s.alpha(), 1) << "not yet: it waits to be sure";
  // The pin is still full at 0.2 s, partly faded at 0.45 s and gone at 0.8 s. The checks bracket a
  // wait followed by a fade without fixing either one to a frame.
  s.seconds(0.25);
  EXPECT_TRUE(s.marker->blocked());
  EXPECT_LT(s.alpha(), 1);
  EXPECT_GT(s.alpha(), 0) << "a fade, not a cut";
  s.seconds(0.35);
  EXPECT_FLOAT_EQ(s.alpha(), 0);
  EXPECT_TRUE(s.marker->placed().has_value()) << "still placed, ready to come back";
  s.building->setActive(false);
  s.seconds(kFrame);
  // The way back has no wait: two frames after the building goes the pin is already showing again.
  s.seconds(kFrame);
  EXPECT_FALSE(s.marker->blocked());
  EXPECT_GT(s.alpha(), 0);
  s.seconds(0.3);
  EXPECT_FLOAT_EQ(s.alpha(), 1);
}

TEST(WorldToScreenPointOnAStreet, WhatIsNotAHouseInTheWayNeverDimsThePin) {
  struct Case {
    const char* name;
    Vec3 at;
    int layer;
  };
  // The first building spans x 9 to 21, clear of the line. The second spans z 50 to 60, past the
  // stop at 40, so the test for a block has to end at the point. The third is across the line but
  // on a layer outside the mask.
  const Case cases[] = {
      {"a building beside the street", {15, 4, 20}, kBuildingLayer},
      {"a building beyond the stop", {0, 4, 55}, kBuildingLayer},
      {"a bus or car in the way", {0, 4, 20}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreetScene s(c.at, c.layer);
    s.building->setActive(true);
    // Much longer than the 0.45 s after which a real block is seen, so a slow reaction would show
    // as well.
    s.seconds(2);
    EXPECT_FALSE(s.marker->blocked());
    EXPECT_FLOAT_EQ(s.alpha(), 1);
  }
}

TEST(WorldToScreenPointOnAStreet, AGrazedCornerOrAPassingPostDoesNotFlickerIt) {
  StreetScene s;
  s.seconds(0.5);
  float lowest = 1;
  // The ray catches a corner every other frame, then a post stands in it for a tenth of a second.
  for (int i = 0; i < 60; ++i) {
    // No block lasts longer than one frame, yet the blocked frames add up to half a second. The
    // wait therefore has to start afresh when the view clears; a running total would fade the pin.
    s.building->setActive(i % 2 == 0);
    s.seconds(kFrame);
    lowest = std::min(lowest, s.alpha());
  }
  s.building->setActive(true);
  // Six frames of unbroken block, shorter than the wait. The lowest alpha is also read after the
  // building goes, in case a fade begins late.
  s.seconds(0.1);
  lowest = std::min(lowest, s.alpha());
  s.building->setActive(false);
  s.seconds(0.5);
  lowest = std::min(lowest, s.alpha());
  EXPECT_FLOAT_EQ(lowest, 1);
}

TEST(WorldToScreenPointOnAStreet, ANextStopBehindABuildingNeverFlashesUp) {
  StreetScene s;
  s.building->setActive(true);
  bool have = false;
  // Once this callback is set it takes the place of Player: the stop is still there, yet an empty
  // result hides the body.
  s.marker->point = [&have]() -> std::optional<Vec3> {
    return have ? std::optional<Vec3>(Vec3(0, 3, 40)) : std::nullopt;
  };
  s.seconds(0.5);
  EXPECT_FALSE(s.body->activeSelf());
  have = true;
  // A point that has just appeared gets no waiting time. If it did, the pin would show at full
  // strength for a moment and then fade, so alpha must be zero in the very first frame even though
  // the body is active.
  s.seconds(kFrame);
  EXPECT_TRUE(s.body->activeSelf());
  EXPECT_FLOAT_EQ(s.alpha(), 0) << "hidden from its first frame";
  s.seconds(1);
  EXPECT_FLOAT_EQ(s.alpha(), 0);
}

TEST(WorldToScreenPoint, SitsWhereTheMainCameraSeesThePoint) {
  MarkerScene s;
  s.engine.frame(kFrame);
  ASSERT_TRUE(s.marker->placed().has_value());
  // The centre at (640, 400) is that of a 1280 by 800 screen.
  EXPECT_NEAR(s.marker->placed()->x, 640, 0.5f) << "straight ahead: the screen's centre";
  EXPECT_NEAR(s.marker->placed()->y, 400, 0.5f);
  s.player->transform().setPosition({5, 5, 20});
  s.engine.frame(kFrame);
  ASSERT_TRUE(s.marker->placed().has_value());
  EXPECT_GT(s.marker->placed()->x, 640) << "right of the camera: right of centre";
  EXPECT_LT(s.marker->placed()->y, 400) << "above it: higher up the screen (y down)";
  const auto* rect = s.marker->gameObject().getComponent<platform::RectTransform>();
  // The widget is laid out at exactly the position reported, so placed() can stand in for it in
  // the other tests.
  EXPECT_EQ(rect->anchoredPosition, *s.marker->placed());
  EXPECT_TRUE(s.body->activeSelf());
}

TEST(WorldToScreenPoint, HidesItsBodyBehindTheCameraOrWithNoPointAndComesBack) {
  MarkerScene s;
  // Straight behind the camera, the perspective divide alone would put this point at the centre of
  // the screen as well, so the marker has to check the side the point is on before it trusts the
  // result.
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
  // Player is still behind the camera, so coming back at the centre shows that the position now
  // comes from the callback.
  have = true;
  s.engine.frame(kFrame);
  EXPECT_TRUE(s.body->activeSelf());
  ASSERT_TRUE(s.marker->placed().has_value());
  EXPECT_NEAR(s.marker->placed()->x, 640, 0.5f);
}

}  // namespace
