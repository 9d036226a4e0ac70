// The cameras of the gameplay scene as a player meets them: the orbit view steered by a mouse
// drag, the chase camera lowered in the highway tunnel, and a career route's opening shot.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/camera/cam_rot.h"
#include "game/camera/tunnel_cam_settings.h"
#include "game/traffic/bike_traffic_handler.h"
#include "game/vehicle/wheel_collider_to_transform.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "tests/scenes/gameplay/gameplay_fixture.h"

namespace gameplay_test {
namespace {

namespace m = platform::math;

// The distance is checked against what CamRot itself reports, so a change of the rig's default
// distance does not break the test. The drag runs entirely through touch events of the input, and
// yaw() is the one result read from it.
TEST(GameplayCameras, TheOrbitViewCirclesTheBusAndADragTurnsItTheWayItWent) {
  GameplayWorld w;
  w.frames(2);
  ASSERT_TRUE(w.press("Camera"));
  w.frames(2);
  ASSERT_EQ(w.gamePlay()->camera().cameraView(), "orbit");
  auto* orbit = w.object("OrbitCamera")->getComponent<CamRot>();
  ASSERT_NE(orbit, nullptr);
  ASSERT_EQ(orbit->target.get(), &w.bus()->gameObject());
  // The offset is added in world axes, without turning it with the bus, so the focus stays right
  // whichever way the bus faces.
  const platform::Vec3 focus = w.busPosition() + orbit->targetOffset;
  const platform::Vec3 cam = w.object("OrbitCamera")->transform().position();
  EXPECT_NEAR(m::distance(cam, focus), orbit->placedDistance(), 0.05f);
  EXPECT_GT(cam.y, w.busPosition().y + 1) << "above the road";

  // A mouse drag to the right across the open sky, then the button lets go.
  const int mouse = platform::Input::kMouseTouchId;
  // A frame runs between the press and the first move, so the button is seen down before the
  // pointer travels.
  w.input->touchDownEvent(mouse, {400, 250});
  w.frames(1);
  for (int i = 1; i <= 12; ++i) {
    // Twelve steps of 25 take x from 400 to 700, one step a frame; y stays at 250, so the drag has
    // no vertical part.
    w.input->touchMoveEvent(mouse, {400.0f + 25 * i, 250});
    w.frames(1);
  }
  w.input->touchUpEvent(mouse);
  w.frames(30);
  // Read 30 frames after the release, so whatever the yaw gains in the next second comes from the
  // drift and not from the drag itself.
  const float yaw = orbit->yaw();
  w.run(1);
  EXPECT_GT(orbit->yaw(), yaw + 2) << "drifts on the way the drag went";

  // A finger on the pedals does not steer the view.
  ASSERT_TRUE(w.hold("Accelerate"));
  w.frames(2);
  EXPECT_TRUE(w.gamePlay()->istouchDisable);
  ASSERT_TRUE(w.release("Accelerate"));
}

// The same pinch is made twice, with the wheel held and with it let go. The second pass proves
// that the gesture does zoom, so the unchanged distance of the first pass is due to the held
// wheel.
TEST(GameplayCameras, APinchBesideTheHeldSteeringWheelLeavesTheOrbitZoomAlone) {
  GameplayWorld w;
  w.frames(2);
  w.gamePlay()->drive().ChangeControls(1);  // the on-screen steering wheel
  ASSERT_TRUE(w.press("Camera"));
  w.frames(2);
  auto* orbit = w.object("OrbitCamera")->getComponent<CamRot>();
  ASSERT_NE(orbit, nullptr);
  // The fingers start 200 apart and, after twenty steps of 6 each way, end at x 380 and 820, 440
  // apart. Both are lifted at the end and two frames run, so the next pinch starts with no finger
  // left down.
  auto pinch = [&w] {
    w.input->touchDownEvent(1, {500, 250});
    w.input->touchDownEvent(2, {700, 250});
    w.frames(1);
    for (int i = 1; i <= 20; ++i) {
      w.input->touchMoveEvent(1, {500.0f - 6 * i, 250});
      w.input->touchMoveEvent(2, {700.0f + 6 * i, 250});
      w.frames(1);
    }
    w.input->touchUpEvent(1);
    w.input->touchUpEvent(2);
    w.frames(2);
  };
  const float before = orbit->distanceCurrent();
  ASSERT_TRUE(w.hold("SteeringWheel"));
  pinch();
  // Compared without a tolerance for drift: while the wheel is held the pinch must not move the
  // zoom at all.
  EXPECT_FLOAT_EQ(orbit->distanceCurrent(), before);
  ASSERT_TRUE(w.release("SteeringWheel"));
  w.frames(1);
  pinch();
  EXPECT_LT(orbit->distanceCurrent(), before) << "with the wheel let go the pinch zooms in";
}

// Progress is measured at the camera and not at the bus, because the camera reaches the tunnel
// later and is the thing that has to fit under its roof.
TEST(GameplayCameras, TheChaseCameraLowersInTheHighwayTunnelAndRisesAfterIt) {
  GameplayWorld w;  // free drive starts on the highway, short of the tunnel
  w.frames(2);
  platform::GameObject* tunnel = w.object("Highway Tunnel");
  ASSERT_NE(tunnel, nullptr);
  auto* drop = w.object("TunnelDrop")->getComponent<TunnelCamSettings>();
  ASSERT_NE(drop, nullptr);
  // Position along the tunnel in the tunnel's own space: negative before its origin, positive
  // after it, however the tunnel is turned in the world.
  auto along = [&](const platform::Vec3& p) {
    return tunnel->transform().inverseTransformPoint(p).z;
  };
  platform::GameObject* camera = w.object("MainCamera");
  ASSERT_LT(along(camera->transform().position()), -50);
  w.keyDown("Up");
  // Starts at zero, the resting height, so it records how far the rig went down and ignores a
  // rise.
  float lowest = 0;
  bool wasInside = false;
  // Ends when the camera is 60 past the tunnel's origin, or after 2400 frames if the bus gets
  // stuck; the check for more than 45 after the loop tells the two apart.
  for (int i = 0; i < 60 * 40 && along(camera->transform().position()) < 60; ++i) {
    w.frames(1);
    const float z = along(camera->transform().position());
    // Sampled in the middle stretch from -30 to 30, so a drop that came only outside the tunnel
    // would not count.
    if (z > -30 && z < 30) {
      wasInside = wasInside || drop->inside();
      lowest = std::min(lowest, drop->transform().localPosition().y);
    }
  }
  w.keyUp("Up");
  ASSERT_GT(along(camera->transform().position()), 45) << "the bus got through";
  EXPECT_TRUE(wasInside);
  EXPECT_LT(lowest, -0.5f);
  EXPECT_FALSE(drop->inside());
  // The rig comes back up gradually, so it gets six seconds to settle within 0.05 of its resting
  // height.
  w.run(6);
  EXPECT_NEAR(drop->transform().localPosition().y, 0, 0.05f);
}

TEST(GameplayCameras, ACareerRouteOpensWithItsShotUntilAKeyIsPressed) {
  LevelSetup setup;
  setup.lvlmode = 2;
  setup.openingShot = true;
  GameplayWorld w(setup);
  w.frames(2);
  EXPECT_EQ(w.gamePlay()->camera().cameraView(), "cinematic");
  EXPECT_FALSE(w.shown("GamePlayCanvas"));
  auto* shot = w.object("OpeningShotCamera")->getComponent<platform::Camera>();
  EXPECT_EQ(platform::Camera::main(w.engine), shot);
  // Two seconds without input show that the shot holds by itself, so the later change to chase is
  // owed to the key.
  w.run(2);
  EXPECT_EQ(w.gamePlay()->camera().cameraView(), "cinematic");
  w.keyDown("Space");
  w.frames(1);
  w.keyUp("Space");
  w.frames(1);
  EXPECT_EQ(w.gamePlay()->camera().cameraView(), "chase");
  EXPECT_TRUE(w.shown("GamePlayCanvas"));
  EXPECT_EQ(platform::Camera::main(w.engine),
            w.object("MainCamera")->getComponent<platform::Camera>());
}

// The waits add up along the shot: 8 s lies between the change of camera at 6 s and the end at 10
// s, 10.2 s is just past the end, and 11.3 s is one tick of the clock later. Changing the length
// of either camera's part means moving these waits too.
TEST(GameplayCameras, TheOpeningShotSwingsRoundInASecondCameraWhileTheClockWaits) {
  LevelSetup setup;
  setup.lvlmode = 2;
  setup.openingShot = true;
  GameplayWorld w(setup);
  w.frames(2);
  const int limit = w.gamePlay()->time;
  ASSERT_GT(limit, 10);
  auto* second = w.object("OpeningShotCamera2")->getComponent<platform::Camera>();
  ASSERT_NE(second, nullptr);
  w.run(8);  // past the first camera's 6 s
  EXPECT_EQ(w.gamePlay()->camera().cameraView(), "cinematic");
  EXPECT_EQ(platform::Camera::main(w.engine), second);
  EXPECT_FALSE(w.shown("GamePlayCanvas"));
  // Low in front of the bus, looking back at it.
  const platform::Transform& bus = w.bus()->transform();
  const platform::Vec3 fromBus = second->transform().position() - bus.position();
  // The dot product with the bus's forward direction is the distance ahead of it; above 5 puts the
  // camera clear of its front.
  EXPECT_GT(glm::dot(fromBus, bus.forward()), 5);
  // A negative dot product means the camera's view runs against the bus's heading, that is, back
  // towards it.
  EXPECT_LT(glm::dot(second->transform().forward(), bus.forward()), 0);
  EXPECT_EQ(w.gamePlay()->time, limit) << "no second of the level is lost to the shot";
  w.run(2.2);  // 10 s: the shot is over
  EXPECT_EQ(w.gamePlay()->camera().cameraView(), "chase");
  EXPECT_TRUE(w.shown("GamePlayCanvas"));
  EXPECT_EQ(w.gamePlay()->time, limit);
  // About 1.3 s after the shot ended: long enough for the first tick, too short for a second.
  w.run(1.1);
  EXPECT_EQ(w.gamePlay()->time, limit - 1) << "the clock ticks from the end of the shot";
}

TEST(GameplayCameras, ASkippedOpeningShotStartsTheClockAtOnce) {
  LevelSetup setup;
  setup.lvlmode = 2;
  setup.openingShot = true;
  GameplayWorld w(setup);
  w.frames(2);
  const int limit = w.gamePlay()->time;
  w.run(3);
  w.keyDown("Space");
  w.frames(1);
  w.keyUp("Space");
  EXPECT_EQ(w.gamePlay()->camera().cameraView(), "chase");
  EXPECT_EQ(w.gamePlay()->time, limit);
  // Just over two seconds from the skip, so exactly two ticks fit. Had the clock waited for the
  // shot's full length, it would still read the limit here.
  w.run(2.05);
  EXPECT_EQ(w.gamePlay()->time, limit - 2);
}

TEST(GameplayCameras, FreeDriveAndScriptedRunsHaveNoOpeningShot) {
  // Each pass lacks one of the two conditions for a shot: first free drive that asks for it, then
  // a career level that does not.
  for (bool shotAsked : {true, false}) {
    LevelSetup setup;
    setup.lvlmode = shotAsked ? 0 : 2;
    setup.openingShot = shotAsked;
    GameplayWorld w(setup);
    w.frames(2);
    EXPECT_EQ(w.object("Cinematic"), nullptr);
    EXPECT_EQ(w.gamePlay()->camera().cameraView(), "chase");
  }
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

TEST(GameplayWheels, EveryPhysicsWheelOfTheBusAndTheTrafficCarsCarriesItsVisibleWheel) {
  LevelSetup setup;
  setup.traffic = true;
  GameplayWorld w(setup);
  // Driving for two seconds makes the wheels roll and the suspension work, so a visible wheel that
  // merely starts in the right place would be left behind.
  w.keyDown("Up");
  w.run(2);
  w.keyUp("Up");
  // The argument brings in inactive objects as well, so pooled cars have their wiring checked even
  // though their pose is not.
  const auto wheels = w.engine.activeScene().findObjectsOfType<platform::WheelCollider>(true);
  ASSERT_GT(wheels.size(), 4u) << "the bus and at least one traffic car";
  int checked = 0;
  for (platform::WheelCollider* wheel : wheels) {
    SCOPED_TRACE(wheel->gameObject().name());
    // A motorbike rolls on four colliders but shows two wheels, on its left pair.
    platform::Transform* vehicle = wheel->gameObject().transform().parent();
    if (vehicle && vehicle->gameObject().getComponent<BikeTrafficHandler>() &&
        (wheel->gameObject().name() == "WC_FR" || wheel->gameObject().name() == "WC_BR")) {
      continue;
    }
    auto* follow = wheel->gameObject().getComponent<WheelColliderToTransform>();
    ASSERT_NE(follow, nullptr);
    platform::GameObject* visible = follow->WheelTransform.get();
    ASSERT_NE(visible, nullptr);
    if (!wheel->gameObject().activeInHierarchy()) continue;  // a car waiting in the pool
    platform::Vec3 p;
    platform::Quat q;
    wheel->getWorldPose(p, q);
    EXPECT_LT(m::distance(p, visible->transform().position()), 0.05f);
    ++checked;
  }
  // Counts the wheels whose pose was compared, so the test cannot pass by skipping them all.
  EXPECT_GE(checked, 4);
}

}  // namespace
}  // namespace gameplay_test
