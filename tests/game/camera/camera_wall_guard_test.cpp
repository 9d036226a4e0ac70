// The chase camera and a wall: a pivot with the camera 10 m behind it and a wall between.

#include <gtest/gtest.h>

#include <memory>

#include "game/camera/camera_wall_guard.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace {

constexpr int kWallLayer = 9;
constexpr double kFrame = 1.0 / 60;

// GoogleTest builds a new fixture for each test, so each starts with its own engine, the camera at
// its resting place and the wall switched off.
class WallScene : public ::testing::Test {
 protected:
  WallScene() {
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
    engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, "Street", 1));
    platform::Scene& s = engine.activeScene();
    pivot = s.createObject("Pivot");
    pivot->transform().setPosition({0, 3, 0});
    camera = s.createObject("Camera", &pivot->transform());
    camera->transform().setLocalPosition({0, 2, -10});
    guard = camera->addComponent<CameraWallGuard>();
    guard->layerMask = 1u << kWallLayer;
    wall = s.createObject("Wall");
    wall->setLayer(kWallLayer);
    wall->transform().setPosition({0, 3, -5});
    // The wall spans z -5.5 to -4.5. The line from the pivot to the camera climbs 2 m over 10 m,
    // so it meets the near face at a height of 3.9 m, well inside the wall's -2 to 8.
    wall->addComponent<platform::BoxCollider>()->setSize({20, 10, 1});
    wall->setActive(false);
  }
  ~WallScene() override { engine.shutdown(); }
  // The camera is a child of the pivot, so its local position's length is its distance from it:
  // about 10.2 m at rest.
  float cameraDistance() const { return glm::length(camera->transform().localPosition()); }

  platform::Engine engine;
  platform::GameObject *pivot, *camera, *wall;
  CameraWallGuard* guard;
};

TEST_F(WallScene, ClearWayKeepsTheRestingPlace) {
  engine.frame(kFrame);
  engine.frame(kFrame);
  EXPECT_NEAR(cameraDistance(), guard->restDistance(), 1e-4f);
}

TEST_F(WallScene, AWallPullsTheCameraInAtOnceAndItEasesBackWithoutFlicker) {
  engine.frame(kFrame);
  wall->setActive(true);
  engine.frame(kFrame);
  engine.frame(kFrame);
  const float in = cameraDistance();
  EXPECT_LT(in, 5.0f);  // in front of the wall's near face, 4.5 m along the way
  EXPECT_GT(in, 1.4f);
  EXPECT_LT(camera->transform().position().z, -0.5f);
  for (int i = 0; i < 60; ++i) {
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(cameraDistance(), in) << "frame " << i;  // steady against a steady wall
  }
  wall->setActive(false);
  float last = cameraDistance();
  for (int i = 0; i < 120; ++i) {
    engine.frame(kFrame);
    EXPECT_GE(cameraDistance(), last - 1e-5f) << "frame " << i;  // only ever outwards
    // At most 6 m/s outwards, or 0.1 m a frame. The 120 frames allow 12 m, more than the whole
    // resting distance.
    EXPECT_LE(cameraDistance() - last, 6.0f * kFrame + 1e-4f);
    last = cameraDistance();
  }
  EXPECT_NEAR(cameraDistance(), guard->restDistance(), 1e-4f);
}

TEST_F(WallScene, AWallRightAtThePivotStillLeavesTheMinimumDistance) {
  // The near face is now only 0.7 m behind the pivot, so the minimum distance has to win over
  // staying in front of the wall.
  wall->transform().setPosition({0, 3, -1.2f});
  wall->setActive(true);
  engine.frame(kFrame);
  engine.frame(kFrame);
  EXPECT_NEAR(cameraDistance(), guard->minDistance_m, 1e-4f);
}

}  // namespace
