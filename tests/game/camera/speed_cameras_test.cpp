// The cameras that follow the bus's speed or glide after it, on a tiny scene: the speed
// pull-back, the speed-stretched chase camera and the gliding chase camera.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/camera/speed_cameras.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace {

namespace m = platform::math;
using platform::Vec3;
constexpr double kFrame = 1.0 / 60;

// The speeds are plain fields that tests change at will. The BusSpeed handed to a camera reads
// them through this at each call, so a change is seen on the next frame, and the fixture must
// outlive the cameras that use it.
struct Fixture {
  platform::Engine engine;
  float speedKmh = 0;
  float topKmh = 90;
  platform::GameObject* bus = nullptr;
  Fixture() {
    engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, "Level", 1));
    bus = engine.activeScene().createObject("Bus");
    bus->setTag("PlayerFollow");
  }
  ~Fixture() { engine.shutdown(); }
  BusSpeed speed() {
    return {[this] { return speedKmh; }, [this] { return topKmh; }};
  }
  void seconds(double s) {
    for (int i = 0; i < int(s / kFrame + 0.5); ++i) engine.frame(kFrame);
  }
};

TEST(CameraLerp, RestsAtItsScenePlaceAtStandstillAndMaxDistanceBackAtTheCap) {
  struct Case {
    float speed, expectedBack;
  };
  // The pull-back is MaxDistance times speed over top speed, held at 1: 45 / 90 * 3 = 1.5 m, while
  // 140 km/h counts as 90 and gives 3 m.
  const Case cases[] = {{0, 0}, {45, 1.5f}, {90, 3}, {140, 3}};  // above the cap: no further
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Fixture f;
    platform::GameObject* pivot = f.engine.activeScene().createObject("Pivot", &f.bus->transform());
    // Set before the component is added, because this is the resting place the pull-back is
    // measured from. At 45 km/h z ends at -2 - 1.5 = -3.5, with x and y untouched.
    pivot->transform().setLocalPosition({0.5f, 3, -2});
    auto* lerp = pivot->addComponent<CameraLerp>();
    lerp->MaxDistance = 3;
    lerp->LerpSpeed = 4;
    lerp->speed = f.speed();
    f.speedKmh = c.speed;
    f.seconds(4);
    const Vec3 p = pivot->transform().localPosition();
    EXPECT_NEAR(p.z, -2 - c.expectedBack, 0.01f);
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 3);
  }
}

TEST(CameraLerp, ABusThatArrivesLateIsPickedUpAndNoBusLeavesItAtRest) {
  Fixture f;
  // A top speed of zero would make the ratio 50 / 0, and an infinite offset would carry over into
  // each later easing step. The camera has to stay at rest until a real top speed arrives.
  f.topKmh = 0;  // no bus yet when the camera starts
  f.speedKmh = 50;
  platform::GameObject* pivot = f.engine.activeScene().createObject("Pivot");
  auto* lerp = pivot->addComponent<CameraLerp>();
  lerp->speed = f.speed();
  f.seconds(1);
  EXPECT_FLOAT_EQ(pivot->transform().localPosition().z, 0);
  EXPECT_TRUE(std::isfinite(pivot->transform().localPosition().z));
  f.topKmh = 100;
  f.seconds(5);
  // 50 of 100 km/h is half the cap, so the camera goes half of the default MaxDistance back.
  EXPECT_NEAR(pivot->transform().localPosition().z, -1.5f, 0.02f);
}

TEST(SmoothFollow, KeepsItsDistanceAtStandstillAndStretchesAtMostOneMetreAtTheCap) {
  struct Case {
    float speed, expected;
  };
  // The stretch is not linear: a quarter of the top speed already gives half of the extra metre.
  // The square root of speed over top speed fits, with sqrt(22.5 / 90) = 0.5, and it is held at 1
  // above the cap.
  const Case cases[] = {{0, 10}, {22.5f, 10.5f}, {90, 11}, {200, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Fixture f;
    f.bus->transform().setEulerAngles({0, 30, 0});
    platform::GameObject* cam = f.engine.activeScene().createObject("Cam");
    auto* follow = cam->addComponent<SmoothFollow>();
    follow->target = f.bus->handle();
    follow->speed = f.speed();
    f.speedKmh = c.speed;
    float most = 0;
    for (int i = 0; i < 300; ++i) {
      f.engine.frame(kFrame);
      // The peak is taken over all frames, so a distance that overshot the extra metre and then
      // settled back would still fail.
      most = std::max(most, follow->distance);
    }
    EXPECT_FLOAT_EQ(follow->actualdistance(), 10);
    EXPECT_NEAR(follow->distance, c.expected, 0.01f);
    EXPECT_LE(most, follow->actualdistance() + 1 + 1e-5f);
    // Behind the bus, at its height plus `height`, looking at it.
    const Vec3 flat = cam->transform().position() - f.bus->transform().position();
    // Distance is measured on the ground plane and height is checked on its own, so the two
    // settings cannot hide each other's errors.
    EXPECT_NEAR(std::hypot(flat.x, flat.z), c.expected, 0.05f);
    EXPECT_NEAR(flat.y, follow->height, 0.05f);
    // The offset is compared with the bus's own forward, since the bus is turned by 30 degrees.
    // Below -0.99 means within about 8 degrees of straight behind.
    EXPECT_LT(glm::dot(m::normalized(Vec3(flat.x, 0, flat.z)), f.bus->transform().forward()),
              -0.99f);
  }
}

TEST(SmoothFollow2, FindsThePlayerAndSettlesBehindOrInFrontOfIt) {
  for (bool behind : {true, false}) {
    SCOPED_TRACE(behind ? "behind" : "in front");
    Fixture f;
    f.bus->transform().setPosition({20, 0, 5});
    platform::GameObject* cam = f.engine.activeScene().createObject("Cam");
    auto* glide = cam->addComponent<SmoothFollow2>();
    glide->distance = 8;
    glide->height = 3;
    glide->followBehind = behind;
    f.seconds(5);
    // No target was set, so the camera must have found the bus. The test stops here if it did not,
    // as the positions below would mean nothing.
    ASSERT_EQ(glide->target.get(), f.bus);
    // The bus stands at z 5 facing +z, so 8 m behind is -3 and 8 m in front is 13. The y is the
    // height of 3 above a bus at ground level.
    const Vec3 expected{20, 3, behind ? -3.0f : 13.0f};
    EXPECT_LT(m::distance(cam->transform().position(), expected), 0.01f);
    const Vec3 toBus = m::normalized(f.bus->transform().position() - cam->transform().position());
    EXPECT_GT(glm::dot(toBus, cam->transform().forward()), 0.999f);
  }
}

}  // namespace
