// The drifting orbit view: swipes, the drift that outlives them, pinch and wheel zoom, the
// touch area and the driving controls that keep a finger, on a tiny scene.

#include <gtest/gtest.h>

#include <memory>

#include "game/camera/cam_rot.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace {

namespace m = platform::math;
using platform::Vec2;
using platform::Vec3;
constexpr double kFrame = 1.0 / 60;

// Members initialise in declaration order, so the engine exists before the input and physics
// modules are added to it, and both modules are in place before the constructor body creates the
// scene. Keep that order when adding members.
struct OrbitScene {
  platform::Engine engine;
  platform::Input* input = engine.addModule(std::make_unique<platform::Input>());
  platform::PhysicsWorld* physics = engine.addModule(std::make_unique<platform::PhysicsWorld>());
  platform::GameObject* bus = nullptr;
  platform::GameObject* view = nullptr;
  CamRot* orbit = nullptr;
  platform::Camera* camera = nullptr;

  OrbitScene() {
    engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, "Level", 1));
    bus = engine.activeScene().createObject("Bus");
    // A yaw of 90 degrees turns the bus from +z to +x, which is why tests look for the camera on
    // the -x side.
    bus->transform().setEulerAngles({0, 90, 0});
    view = engine.activeScene().createObject("OrbitCam");
    camera = view->addComponent<platform::Camera>();
    orbit = view->addComponent<CamRot>();
    orbit->target = bus->handle();
    // One frame with the target already set, so every test starts from a view that has been
    // updated once.
    frames(1);
  }
  ~OrbitScene() { engine.shutdown(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  // A one-finger swipe from a to b over `steps` frames, then the finger lifts.
  void swipe(Vec2 a, Vec2 b, int steps = 10) {
    // The press and the lift each get a frame of their own, so the view sees the finger land, move
    // and leave separately. The moves are evenly spaced and the last lands exactly on b: 400 to
    // 700 in 10 steps is 30 a frame.
    input->scriptTouchDown(a);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      input->scriptTouchMove(a + (b - a) * (float(i) / steps));
      frames(1);
    }
    input->scriptTouchUp();
    frames(1);
  }
  // How far the yaw moves over the next second.
  float driftOverASecond() {
    // The result is signed, positive to the right. It is a plain difference, so it relies on yaw()
    // not wrapping round within the second.
    const float before = orbit->yaw();
    frames(60);
    return orbit->yaw() - before;
  }
};

TEST(CamRot, StartsBehindTheTargetAndLooksAtIt) {
  OrbitScene s;
  s.frames(1);
  const Vec3 toBus = s.bus->transform().position() - s.view->transform().position();
  EXPECT_NEAR(m::magnitude(toBus), s.orbit->distanceInitial, 0.05f);
  // The dot product of two unit vectors is the cosine of the angle between them: above 0.999 means
  // within about 2.6 degrees of the bus, and 1.001 leaves room for rounding.
  EXPECT_LT(glm::dot(m::normalized(toBus), s.view->transform().forward()), 1.001f);
  EXPECT_GT(glm::dot(m::normalized(toBus), s.view->transform().forward()), 0.999f);
  // Behind a bus heading +x the camera stands on the -x side.
  EXPECT_LT(s.view->transform().position().x, -10);
}

TEST(CamRot, ASwipeRightDriftsOnAfterTheFingerLiftsAndASwipeLeftReversesIt) {
  OrbitScene s;
  s.frames(30);
  EXPECT_LT(s.driftOverASecond(), 0) << "before any swipe the slow drift runs to the left";

  s.swipe({400, 300}, {700, 300});
  s.frames(10);
  const float fast = s.driftOverASecond();
  EXPECT_GT(fast, 0) << "drifts on to the right after the finger lifts";
  // Ten seconds, long enough for the swipe's extra speed to fade, so what is measured next is the
  // lasting drift.
  s.frames(600);
  const float slow = s.driftOverASecond();
  EXPECT_GT(slow, 0) << "the extra speed dies away, the drift does not";
  EXPECT_LT(slow, fast);

  s.swipe({700, 300}, {400, 300});
  s.frames(10);
  EXPECT_LT(s.driftOverASecond(), 0) << "the later swipe to the left reverses the drift";
  s.frames(600);
  EXPECT_LT(s.driftOverASecond(), 0);
}

TEST(CamRot, TouchesOutsideTheAreaOrHeldByAControlDoNotSteer) {
  struct Case {
    const char* name;
    Vec2 from, to;
    bool blocked;
  };
  const Case cases[] = {
      {"the bottom fifth of the screen (the pedals)", {400, 760}, {700, 760}, false},
      {"a finger a driving control holds", {400, 300}, {700, 300}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrbitScene s;
    // The lambda holds a reference to the loop's case, which outlives the scene built inside the
    // loop body.
    s.orbit->touchBlocked = [&c] { return c.blocked; };
    s.frames(5);
    s.swipe(c.from, c.to);
    EXPECT_FALSE(s.orbit->right);
    EXPECT_FLOAT_EQ(s.orbit->x1, 0);
    // Still the leftward drift of an untouched view, so the swipe to the right has left no speed
    // behind.
    EXPECT_LT(s.driftOverASecond(), 0);
  }
}

TEST(CamRot, SwipingUpAndDownTiltsWithinTheLimits) {
  OrbitScene s;
  s.orbit->yMinLimit = 5;
  s.orbit->yMaxLimit = 60;
  // Six strokes of 500 each way go well past either limit, so the pitch must come to rest exactly
  // on it.
  for (int i = 0; i < 6; ++i) s.swipe({600, 100}, {600, 600});  // finger down the glass
  EXPECT_FLOAT_EQ(s.orbit->pitch(), 60);
  for (int i = 0; i < 6; ++i) s.swipe({600, 600}, {600, 100});
  EXPECT_FLOAT_EQ(s.orbit->pitch(), 5);
  EXPECT_GT(s.view->transform().position().y, s.bus->transform().position().y)
      << "at the lowest tilt the camera is still above the target";
}

TEST(CamRot, SpreadingTwoFingersComesCloserButNeverNearerThanTheMinimum) {
  OrbitScene s;
  s.input->touchDownEvent(1, {500, 300});
  s.input->touchDownEvent(2, {700, 300});
  s.frames(1);
  float last = s.orbit->distanceCurrent();
  // Each finger moves 4 outwards a frame, so the gap grows from 200 to 680 over the 60 frames. The
  // distance is checked on each of them, so an overshoot that later corrects itself would fail
  // too.
  for (int i = 1; i <= 60; ++i) {
    s.input->touchMoveEvent(1, {500.0f - 4 * i, 300});
    s.input->touchMoveEvent(2, {700.0f + 4 * i, 300});
    s.frames(1);
    EXPECT_LE(s.orbit->distanceCurrent(), last + 1e-4f);
    EXPECT_GE(s.orbit->distanceCurrent(), s.orbit->distanceMin);
    last = s.orbit->distanceCurrent();
  }
  EXPECT_FLOAT_EQ(s.orbit->distanceCurrent(), s.orbit->distanceMin);
  const Vec3 toBus = s.bus->transform().position() - s.view->transform().position();
  EXPECT_NEAR(m::magnitude(toBus), s.orbit->distanceMin, 0.05f);
}

TEST(CamRot, TheMouseWheelZoomsBetweenTheLimits) {
  OrbitScene s;
  s.input->wheelEvent({0, 1});
  s.frames(1);
  EXPECT_FLOAT_EQ(s.orbit->distanceCurrent(), s.orbit->distanceInitial - 1);
  // More notches than the range needs, so the distance has to stop at the maximum instead of
  // running on.
  for (int i = 0; i < 20; ++i) {
    s.input->wheelEvent({0, -1});
    s.frames(1);
  }
  EXPECT_FLOAT_EQ(s.orbit->distanceCurrent(), s.orbit->distanceMax);
}

TEST(CamRot, AHiddenViewStandsStillAndComesBackBehindTheTarget) {
  OrbitScene s;
  s.swipe({400, 300}, {700, 300});
  s.frames(30);
  s.camera->setEnabled(false);
  s.frames(1);
  // Taken after a frame with the camera off, so the checks below compare two hidden states. The
  // swipe that follows must neither move the view nor be saved up for its return.
  const float yaw = s.orbit->yaw();
  const Vec3 where = s.view->transform().position();
  s.swipe({400, 300}, {700, 300});
  s.frames(60);
  EXPECT_FLOAT_EQ(s.orbit->yaw(), yaw);
  EXPECT_EQ(s.view->transform().position(), where);
  s.bus->transform().setEulerAngles({0, 200, 0});
  s.camera->setEnabled(true);
  s.frames(1);
  // deltaAngle compares headings across the wrap, so -160 counts as 200. The margin of one degree
  // leaves room for a frame's drift.
  EXPECT_NEAR(m::deltaAngle(s.orbit->yaw(), 200), 0, 1.0f);
}

TEST(CamRot, ComesInFrontOfAWallBetweenItAndTheTarget) {
  OrbitScene s;
  // Bit 9 matches the layer given to the wall below; the two must change together.
  s.orbit->wallMask = 1u << 9;
  platform::GameObject* wall = s.engine.activeScene().createObject("Wall");
  wall->setLayer(9);
  wall->transform().setPosition({-6, 0, 0});  // behind the bus, across the view
  // One metre thick around x = -6, so the face towards the bus is at -5.5, the bound checked
  // below. The 40 m sides keep the view from passing round it.
  wall->addComponent<platform::BoxCollider>()->setSize({1, 40, 40});
  s.frames(3);
  EXPECT_LT(s.orbit->placedDistance(), 6);
  EXPECT_GT(s.view->transform().position().x, -5.5f) << "the camera stays on the bus's side";
  wall->setActive(false);
  s.frames(120);
  // distanceCurrent() is the distance asked for and placedDistance() the one the wall allowed, so
  // they agree again once the way is clear.
  EXPECT_NEAR(s.orbit->placedDistance(), s.orbit->distanceCurrent(), 1e-3f);
}

}  // namespace
