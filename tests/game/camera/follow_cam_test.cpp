// The chase camera that eases after a point in the followed object's own axes, on a tiny scene.

#include <gtest/gtest.h>

#include <memory>

#include "game/camera/follow_cam.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace {

namespace m = platform::math;
using platform::Vec3;
constexpr double kFrame = 1.0 / 60;

// The scene is replaced before anything is created, because the bus and the camera are made in
// whichever scene is active at that moment. The camera holds the bus by handle, while the two
// pointers here are plain ones into the scene.
struct Fixture {
  platform::Engine engine;
  platform::GameObject* bus = nullptr;
  FollowCam* cam = nullptr;
  Fixture() {
    engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, "off", 1));
    bus = engine.activeScene().createObject("Bus");
    cam = engine.activeScene().createObject("Camera")->addComponent<FollowCam>();
    cam->objectToFollow = bus->handle();
  }
  ~Fixture() { engine.shutdown(); }
  void seconds(double s) {
    // Adding 0.5 before the cast rounds to the nearest whole frame, so seconds(kFrame) runs
    // exactly one frame and seconds(0.5) runs 30, even if the division lands a hair under the
    // whole number.
    for (int i = 0; i < int(s / kFrame + 0.5); ++i) engine.frame(kFrame);
  }
  Vec3 camPosition() const { return cam->transform().position(); }
  // How far the camera's look is off the line to the bus, in degrees.
  float lookError() const {
    const Vec3 way = m::normalized(bus->transform().position() - camPosition());
    return m::angle(cam->transform().forward(), way);
  }
};

TEST(FollowCam, SettlesAtTheOffsetInTheObjectsOwnAxesLookingAtIt) {
  struct Case {
    const char* name;
    float yaw_deg;
    Vec3 offset;
    Vec3 expected;  // from the bus, in world axes
  };
  // A yaw of 90 turns the bus's own +z to world +x, so 8 m behind it, (0, 3, -8), becomes (-8, 3,
  // 0). A yaw of 180 negates x and z, which takes (7, 2, 15) to (-7, 2, -15). Height is the same
  // in each case.
  const Case cases[] = {
      {"behind and above", 0, {0, 3, -8}, {0, 3, -8}},
      {"bus turned right: behind is west", 90, {0, 3, -8}, {-8, 3, 0}},
      {"in front and to the right", 0, {7, 2, 15}, {7, 2, 15}},
      {"bus turned round: its right is west", 180, {7, 2, 15}, {-7, 2, -15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.bus->transform().setPosition({40, 0, -20});
    f.bus->transform().setEulerAngles({0, c.yaw_deg, 0});
    // This is about 54 m from the bus, so the camera has to travel and turn to pass.
    f.cam->transform().setPosition({0, 30, 0});
    f.cam->offset = c.offset;
    f.seconds(3);
    const Vec3 at = f.camPosition() - f.bus->transform().position();
    EXPECT_NEAR(at.x, c.expected.x, 0.05f);
    EXPECT_NEAR(at.y, c.expected.y, 0.05f);
    EXPECT_NEAR(at.z, c.expected.z, 0.05f);
    EXPECT_LT(f.lookError(), 0.5f);
    // Looking down from 3 m up and 8 m back pitches the camera about 20.6 degrees, which leaves
    // up().y near 0.94. The tolerance of 0.1 leaves room for that.
    EXPECT_NEAR(f.cam->transform().up().y, 1, 0.1f) << "world up stays up";
  }
}

TEST(FollowCam, TrailsAMovingObjectByItsSpeedOverTheFollowRateAndCatchesUpWhenItStops) {
  Fixture f;
  f.cam->offset = {0, 3, -8};
  f.cam->followSpeed = 2;
  f.seconds(2);
  const float speed_mps = 10;
  // Three seconds at rate 2 leave about exp(-6), or 0.25 %, of the starting error, so the lag has
  // levelled off at 10 / 2 = 5 m when it is measured.
  for (int i = 0; i < 3 * 60; ++i) {
    f.bus->transform().setPosition(f.bus->transform().position() +
                                   Vec3(0, 0, speed_mps * float(kFrame)));
    f.seconds(kFrame);
  }
  // Easing at rate k after a point moving at v lags it by about v / k.
  const float lag = f.cam->wantedPosition().z - f.camPosition().z;
  EXPECT_NEAR(lag, speed_mps / f.cam->followSpeed, 0.6f);
  // Four seconds at rate 2 shrink a 5 m lag by exp(-8), to roughly 2 mm, well inside the 0.01 m
  // asked for.
  f.seconds(4);
  EXPECT_LT(m::distance(f.camPosition(), f.cam->wantedPosition()), 0.01f);
}

TEST(FollowCam, WithNothingToFollowItStandsWhereItIs) {
  Fixture f;
  f.cam->transform().setPosition({1, 2, 3});
  f.seconds(0.5);
  // From here on f.bus points at a destroyed object, so the test reads the camera alone and must
  // not call lookError().
  f.engine.activeScene().destroy(f.bus);
  f.seconds(kFrame);
  // The baseline is taken one frame after the bus went, so both readings come from a camera that
  // has already lost its target.
  const Vec3 before = f.camPosition();
  const platform::Quat look = f.cam->transform().rotation();
  f.seconds(1);
  EXPECT_EQ(f.camPosition(), before);
  EXPECT_EQ(f.cam->transform().rotation(), look);
  EXPECT_EQ(FollowCam::Instance, f.cam);
}

}  // namespace
