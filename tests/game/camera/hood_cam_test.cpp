// The cab view's turn into the bend, on a tiny scene.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "game/camera/hood_cam.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace {

namespace m = platform::math;

TEST(HoodCam, TurnFollowsTheSteeringUpToItsLimits) {
  struct Case {
    float steering, yMin, yMax, expected;
  };
  // Steering counts from -1 to 1 and is scaled by the limit on its own side: 0.5 of 15 gives 7.5,
  // 2 counts as 1 and gives 15, and -3 counts as -1 and gives -10. A steering value that is not a
  // number gives no turn.
  const Case cases[] = {
      {1, -15, 15, 15},
      {-1, -15, 15, -15},
      {0.5f, -15, 15, 7.5f},
      {0, -15, 15, 0},
      {2, -15, 15, 15},
      {-3, -10, 15, -10},
      {1, -15, 0, 0},
      {-1, 0, 15, 0},
      {1, -15, -5, 0},  // a limit of the wrong sign turns nothing that way
      {std::numeric_limits<float>::quiet_NaN(), -15, 15, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(HoodCam::turnFor(c.steering, c.yMin, c.yMax), c.expected)
        << "steering " << c.steering << " limits " << c.yMin << ".." << c.yMax;
  }
}

TEST(HoodCam, FullRightLockSettlesAtTheRestYawPlusTheLimit) {
  platform::Engine engine;
  engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, "Level", 1));
  platform::GameObject* cab = engine.activeScene().createObject("Cab");
  // The pose is set before the component is added, so the yaw of 20 is what it takes as its rest.
  cab->transform().setLocalEulerAngles({5, 20, 0});
  auto* hood = cab->addComponent<HoodCam>();
  hood->YMaxLimit = 15;
  float steering = 1;
  // Captured by reference, so setting steering to 0 further down lets go of the wheel without
  // touching the component.
  hood->steeringInput = [&steering] { return steering; };
  for (int i = 0; i < 180; ++i) engine.frame(1.0 / 60);
  EXPECT_NEAR(hood->initialRotation(), 20.0f, 1e-3f);
  platform::Vec3 e = m::eulerAngles(cab->transform().localRotation());
  // Rest yaw 20 plus the full right limit of 15 makes 35, reached by easing over three seconds.
  EXPECT_NEAR(e.y, 35.0f, 0.1f);
  EXPECT_NEAR(e.x, 5.0f, 0.1f);  // the pitch is kept
  steering = 0;
  for (int i = 0; i < 180; ++i) engine.frame(1.0 / 60);
  e = m::eulerAngles(cab->transform().localRotation());
  EXPECT_NEAR(e.y, 20.0f, 0.1f);
  // There is no fixture to do this, so the engine is shut down by hand while the steering variable
  // the callback refers to is still in scope.
  engine.shutdown();
}

}  // namespace
