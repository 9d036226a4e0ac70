// The showroom's touch orbit and its pinch: drags that spin it with momentum, drags that belong
// to a menu widget, the zoom limits, the pinch held off while the steering wheel is held, and
// the angles stored when it is switched off.

#include <gtest/gtest.h>

#include <memory>

#include "game/camera/garage_orbit.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_factory.h"

namespace {

using platform::Vec2;
constexpr double kFrame = 1.0 / 60;

// Member order matters. The preferences come before the scope that refers to them, and both come
// before the engine, so they are there while the components run and are destroyed after it. The
// input pointer is initialised from the engine and so has to follow it.
struct OrbitScene {
  platform::Preferences prefs;
  platform::Preferences::Scope scope{prefs};
  platform::Engine engine;
  platform::Input* input = engine.addModule(std::make_unique<platform::Input>());
  platform::UiSystem* ui = nullptr;
  platform::GameObject* pivot = nullptr;
  GarageOrbit* orbit = nullptr;
  PinchZoom* zoom = nullptr;
  bool wheelHeld = false;

  OrbitScene() {
    platform::UiConfig config;
    config.headless = true;
    ui = engine.addModule(std::make_unique<platform::UiSystem>(engine, config));
    engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, "UI", 1));
    platform::Scene& scene = engine.activeScene();
    // The orbit is never handed its target here: it finds this object by itself, so the object
    // must exist before the first frame runs.
    scene.createObject("PlayerNew");
    platform::GameObject* root = scene.createObject("OrbitRoot");
    pivot = scene.createObject("Pivot", &root->transform());
    zoom = pivot->addComponent<PinchZoom>();
    // The lambda reads wheelHeld through this at each call, so a test can grab or release the
    // wheel between frames. It also ties the component to this very object, which must not be
    // copied or moved.
    zoom->steeringHeld = [this] { return wheelHeld; };
    orbit = pivot->addComponent<GarageOrbit>();
    // The pinch reader sits on the same object as the orbit, so the handle points back at the
    // pivot itself.
    orbit->touchZoom = pivot->handle();
    orbit->distanceMin = 4;
    orbit->distanceMax = 20;
    // One frame runs here so that tests can read the target and the starting pose straight after
    // construction.
    frames(1);
  }
  ~OrbitScene() { engine.shutdown(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  // The press, each move and the lift get a frame of their own, so the orbit sees a steady motion
  // rather than one jump. From x 300 to x 700 in ten steps the finger moves 40 units a frame. The
  // cast to float keeps i / steps from being cut to zero.
  void drag(Vec2 a, Vec2 b, int steps = 10) {
    input->scriptTouchDown(a);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      input->scriptTouchMove(a + (b - a) * (float(i) / steps));
      frames(1);
    }
    input->scriptTouchUp();
    frames(1);
  }
  // The fingers start 200 units apart and each moves by spreadPerFrame, so the gap changes by
  // twice that per frame: pinch(6, 60) opens it from 200 to 920. Positions are worked out from the
  // start point, so rounding does not build up.
  void pinch(float spreadPerFrame, int n) {
    input->touchDownEvent(1, {500, 400});
    input->touchDownEvent(2, {700, 400});
    frames(1);
    for (int i = 1; i <= n; ++i) {
      input->touchMoveEvent(1, {500 - spreadPerFrame * i, 400});
      input->touchMoveEvent(2, {700 + spreadPerFrame * i, 400});
      frames(1);
    }
    input->touchUpEvent(1);
    input->touchUpEvent(2);
    frames(1);
  }
};

TEST(GarageOrbit, StartsAtItsWrittenPoseAroundThePlayerModel) {
  OrbitScene s;
  EXPECT_EQ(s.orbit->target.get(), s.engine.activeScene().find("PlayerNew"));
  EXPECT_FLOAT_EQ(s.orbit->rotationYAxis(), 0);
  EXPECT_FLOAT_EQ(s.orbit->rotationXAxis(), 20);
  EXPECT_FLOAT_EQ(s.orbit->targetDistance(), 10);
  s.frames(180);
  // Looking at the parent's origin from 10 m.
  EXPECT_NEAR(glm::length(s.pivot->transform().localPosition()), 10, 0.01f);
  // The pivot's parent stands at the world origin, so the negated position is the direction to the
  // centre. A dot product above 0.999 means the view is within about 2.6 degrees of it.
  const platform::Vec3 toCentre = -s.pivot->transform().position();
  EXPECT_GT(glm::dot(glm::normalize(toCentre), s.pivot->transform().forward()), 0.999f);
}

TEST(GarageOrbit, ADragSpinsTheViewWithMomentumThatDiesAway) {
  OrbitScene s;
  s.drag({300, 400}, {700, 400});
  // Read just after the finger lifts, so any growth over the next 30 frames is momentum and not
  // the drag itself.
  const float afterDrag = s.orbit->rotationYAxis();
  EXPECT_GT(afterDrag, 0);
  s.frames(30);
  EXPECT_GT(s.orbit->rotationYAxis(), afterDrag) << "it keeps turning after the finger lifts";
  s.frames(600);
  const float settled = s.orbit->rotationYAxis();
  // After ten seconds of decay one more second may move the view by no more than 0.01, which tells
  // a spin that dies away from one that merely slows.
  s.frames(60);
  EXPECT_NEAR(s.orbit->rotationYAxis(), settled, 0.01f);
  // Dragging down the glass tilts the view, within its limits.
  for (int i = 0; i < 5; ++i) s.drag({600, 100}, {600, 700});
  s.frames(300);
  // The five long drags hold the tilt against its limit, so it can be compared with the limit
  // itself and needs no wide tolerance.
  EXPECT_FLOAT_EQ(s.orbit->rotationXAxis(), s.orbit->yMaxLimit);
}

TEST(GarageOrbit, DragsThatBeginOnAWidgetOrWhileTouchIsDisabledDoNotTurnIt) {
  {
    OrbitScene s;
    platform::Canvas* canvas = platform::makeCanvas(s.engine.activeScene(), "Menu", 0);
    platform::placed::button(canvas->gameObject(), "Garage", "Garage", platform::theme::kButton,
                             platform::anchor::kLeft, {200, 0}, {400, 800});
    s.drag({210, 410}, {380, 410});
    // The extra frames give momentum time to show, in case part of the button's drag had reached
    // the orbit.
    s.frames(10);
    EXPECT_FLOAT_EQ(s.orbit->rotationYAxis(), 0) << "the drag was the button's";
    s.drag({800, 400}, {1000, 400});
    EXPECT_GT(s.orbit->rotationYAxis(), 0) << "a drag off the widgets turns it";
  }
  {
    OrbitScene s;
    // The callback stays true for the whole drag, so neither the press nor a later move may start
    // a turn.
    s.orbit->touchDisabled = [] { return true; };
    s.drag({300, 400}, {700, 400});
    s.frames(10);
    EXPECT_FLOAT_EQ(s.orbit->rotationYAxis(), 0);
  }
}

TEST(GarageOrbit, PinchAndWheelZoomWithinTheLimits) {
  OrbitScene s;
  s.pinch(6, 60);  // spreading: closer
  s.frames(120);
  // The target distance is cut off at the limit at once, while the distance in use eases towards
  // it. That is why 120 frames pass first and why the next check has a tolerance.
  EXPECT_FLOAT_EQ(s.orbit->targetDistance(), s.orbit->distanceMin);
  EXPECT_NEAR(s.orbit->distance, s.orbit->distanceMin, 0.01f);
  // Going from 4 m to 20 m takes 16 m, so thirty notches get there if they average at least 0.53 m
  // each.
  for (int i = 0; i < 30; ++i) {
    s.input->wheelEvent({0, -1});  // rolled towards the player: further
    s.frames(1);
  }
  EXPECT_FLOAT_EQ(s.orbit->targetDistance(), s.orbit->distanceMax);
}

TEST(PinchZoom, APinchWhileTheSteeringWheelIsHeldLeavesTheZoomAlone) {
  OrbitScene s;
  s.wheelHeld = true;
  s.pinch(6, 30);
  EXPECT_FLOAT_EQ(s.orbit->targetDistance(), 10);
  s.wheelHeld = false;
  // The second pinch, with the wheel released, shows that the hold lasts only as long as the wheel
  // is held. It is small, since all that is asked is that the distance falls below 10.
  s.pinch(2, 5);
  EXPECT_LT(s.orbit->targetDistance(), 10);
}

TEST(PinchZoom, ReadsNothingWithOneOrThreeFingers) {
  OrbitScene s;
  for (int fingers : {1, 3}) {
    SCOPED_TRACE(fingers);
    for (int i = 0; i < fingers; ++i) s.input->touchDownEvent(10 + i, {200.0f + 100 * i, 300});
    s.frames(1);
    // Three fingers go from x 200, 300, 400 to 100, 400, 700, so the gap between neighbours grows
    // from 100 to 300. If two of them were taken for a pinch, the reading would not stay at zero.
    for (int i = 0; i < fingers; ++i) s.input->touchMoveEvent(10 + i, {100.0f + 300 * i, 300});
    s.frames(1);
    EXPECT_FLOAT_EQ(s.zoom->touchWhell, 0);
    for (int i = 0; i < fingers; ++i) s.input->touchUpEvent(10 + i);
    // The fingers are lifted and two frames run, so the next count starts from an empty screen.
    s.frames(2);
  }
}

TEST(GarageOrbit, SwitchedOffItStoresItsAnglesAndDistance) {
  OrbitScene s;
  s.drag({300, 400}, {700, 400});
  s.pinch(3, 10);
  s.frames(30);
  // The view may still be turning here, so the values are read with no frame between them and the
  // switch-off. A frame in between could make the stored angles differ.
  const float yaw = s.orbit->rotationYAxis();
  const float pitch = s.orbit->rotationXAxis();
  const float distance = s.orbit->targetDistance();
  s.orbit->setEnabled(false);
  EXPECT_FLOAT_EQ(s.prefs.getFloat("rotationYAxis"), yaw);
  EXPECT_FLOAT_EQ(s.prefs.getFloat("rotationXAxis"), pitch);
  EXPECT_FLOAT_EQ(s.prefs.getFloat("distance"), distance);
  // The pinch has to have moved the distance off its starting 10, or the stored value could not be
  // told from the default.
  EXPECT_LT(distance, 10);
}

TEST(GarageOrbit, AngleClampFoldsWholeTurnsFirst) {
  struct Case {
    float angle, expected;
  };
  // Whole turns come off before the limits apply: 380 becomes 20 and -370 becomes -10, both in
  // range. Clamping first would give 80 and -20. Angles within one turn are simply limited, 100 to
  // 80 and -30 to -20.
  const Case cases[] = {{30, 30}, {-30, -20}, {100, 80}, {380, 20}, {-370, -10}, {-20, -20}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(GarageOrbit::clampAngle(c.angle, -20, 80), c.expected) << c.angle;
  }
}

}  // namespace
