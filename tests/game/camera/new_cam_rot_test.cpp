// The parking scene's two-view camera: the "Cam" preference, the view switch and its hint, and
// the level-end shot once the bus is parked.

#include <gtest/gtest.h>

#include <memory>

#include "game/camera/garage_orbit.h"
#include "game/camera/new_cam_rot.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Builds the rig the camera expects: Rig holds Pivot, Pivot holds Camera, and Shot hangs from Rig
// beside them, so the camera's local position is measured from the pivot and the shot's from the
// rig. The shot and the hint start switched off, so a test that finds one active knows the
// component did it. The destructor shuts the engine down in its body, before the preference scope
// goes.
class Views {
 public:
  explicit Views(int cam = 0) : scope_(prefs) {
    // Zero leaves the key missing, which is a case of its own. Any other value must be stored
    // before the component is added and the first frame runs, because it decides the starting
    // view.
    if (cam) prefs.setInt("Cam", cam);
    platform::Scene& s = engine.activeScene();
    rig = s.createObject("Rig");
    pivot = s.createObject("Pivot", &rig->transform());
    camera = s.createObject("Camera", &pivot->transform());
    shot = s.createObject("Shot", &rig->transform());
    shot->setActive(false);
    hint = s.createObject("Hint");
    hint->setActive(false);
    views = rig->addComponent<NewCamRot>();
    views->pivot = pivot->handle();
    views->cam = camera->handle();
    views->MainCam = shot->handle();
    views->Camrot = hint->handle();
    engine.frame(kFrame);
  }
  ~Views() { engine.shutdown(); }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) engine.frame(kFrame);
  }

  platform::Preferences prefs;
  platform::Engine engine;
  platform::GameObject *rig, *pivot, *camera, *shot, *hint;
  NewCamRot* views;

 private:
  platform::Preferences::Scope scope_;
};

float distance(const platform::Vec3& a, const platform::Vec3& b) {
  return platform::math::magnitude(a - b);
}

TEST(NewCamRot, WithNoCamKeyItStartsInTheChaseViewAndStoresOne) {
  Views v;
  EXPECT_EQ(v.prefs.getInt("Cam"), 1);
  EXPECT_FALSE(v.views->pressed);
  // The blend between views lasts 2 s, so 2.5 s puts the camera at its goal with some time to
  // spare. Other tests here wait the same time for the same reason.
  v.seconds(2.5);
  EXPECT_LT(distance(v.camera->transform().localPosition(), v.views->target2), 0.01f);
}

TEST(NewCamRot, CamTwoStartsRaisedWithThePivotPlaced) {
  Views v(2);
  EXPECT_TRUE(v.views->pressed);
  v.seconds(2.5);
  EXPECT_LT(distance(v.camera->transform().localPosition(), v.views->target1), 0.01f);
  EXPECT_LT(distance(v.pivot->transform().localPosition(), v.views->pressedPivot), 1e-4f);
  EXPECT_TRUE(v.views->en) << "set 1 s after the pivot was placed";
}

TEST(NewCamRot, ViewButtonFlipsCamAndTheChaseViewShowsItsHintForThreeSeconds) {
  Views v;
  v.views->clicked();
  EXPECT_EQ(v.prefs.getInt("Cam"), 2);
  EXPECT_TRUE(v.views->pressed);
  EXPECT_FALSE(v.hint->activeSelf());
  // The first change is left to finish before the second click, so the two blends do not overlap.
  v.seconds(2.5);
  v.views->clicked();
  EXPECT_EQ(v.prefs.getInt("Cam"), 1);
  EXPECT_FALSE(v.views->pressed);
  EXPECT_TRUE(v.hint->activeSelf());
  // Checks at 2.9 s and 3.1 s bracket the hint's three seconds, so the test does not hang on the
  // exact frame where it goes out.
  v.seconds(2.9);
  EXPECT_TRUE(v.hint->activeSelf());
  v.seconds(0.2);
  EXPECT_FALSE(v.hint->activeSelf());
  // The blend stops after 2 s: the camera holds wherever it got to.
  const platform::Vec3 held = v.camera->transform().localPosition();
  v.seconds(1);
  // An exact comparison suits this, since the camera should not be moved at all once the blend is
  // over.
  EXPECT_EQ(v.camera->transform().localPosition(), held);
}

TEST(NewCamRot, ParkedBusSwingsTheShotCameraRoundToTheFront) {
  Views v;
  // Setting this flag is all it takes to tell the component that the bus is parked.
  v.views->check = true;
  // Six frames are enough for the change of cameras, which is checked apart from the slower swing
  // that follows.
  v.seconds(0.1);
  EXPECT_FALSE(v.camera->activeSelf());
  EXPECT_TRUE(v.shot->activeSelf());
  v.seconds(4);
  EXPECT_LT(distance(v.shot->transform().localPosition(), v.views->shotPosition), 0.05f);
  const platform::Vec3 e = v.shot->transform().localEulerAngles();
  EXPECT_NEAR(e.y, 180, 1) << "looking back at the bus";
}

// The raised view's pinch: the two-view camera with its PinchZoom on the rig, as the parking
// scene has them.
struct PinchViews : Views {
  // The base constructor has already built the scene and run a frame by the time this module joins
  // the engine, so the camera component started without it.
  platform::Input* input = engine.addModule(std::make_unique<platform::Input>());
  PinchZoom* zoom = nullptr;
  bool wheelHeld = false;
  explicit PinchViews(int cam) : Views(cam) {
    zoom = rig->addComponent<PinchZoom>();
    // It starts switched off, so finding it on in the raised view proves that the camera component
    // turned it on.
    zoom->setEnabled(false);
    zoom->steeringHeld = [this] { return wheelHeld; };
    views->touchZoom = rig->handle();
    // This outlasts the opening blend, so a test that measures the distance next gets the resting
    // value and not a point on the way.
    seconds(2.5);
  }
  // The camera is a child of the pivot, so the length of its local position is its distance from
  // the pivot, and that is what the pinch scales.
  float cameraDistance() const {
    return platform::math::magnitude(camera->transform().localPosition());
  }
  // Two fingers down, spread (or pinched, negative) by `step` each frame for n frames, then up.
  void pinch(float step, int n, bool lift = true) {
    // The gap opens by twice the step each frame: a step of 3 over ten frames takes it from 200 to
    // 260, and -3 takes it to 140. With lift false both fingers stay down, so the caller can check
    // the state in mid-pinch.
    input->touchDownEvent(1, {500, 400});
    input->touchDownEvent(2, {700, 400});
    seconds(kFrame);
    for (int i = 1; i <= n; ++i) {
      input->touchMoveEvent(1, {500 - step * i, 400});
      input->touchMoveEvent(2, {700 + step * i, 400});
      seconds(kFrame);
    }
    if (!lift) return;
    input->touchUpEvent(1);
    input->touchUpEvent(2);
    seconds(2 * kFrame);
  }
};

TEST(NewCamRotPinch, StoperSaysExactlyTwoFingersAreDownEvenWhenThePinchIsIgnored) {
  PinchViews v(2);
  ASSERT_TRUE(v.zoom->enabled()) << "on in the raised view";
  struct Case {
    int fingers;
    bool wheel;
    bool stoper;
  };
  for (const Case c :
       {Case{1, false, false}, Case{2, false, true}, Case{3, false, false}, Case{2, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.fingers << " fingers, wheel held " << c.wheel);
    v.wheelHeld = c.wheel;
    for (int i = 0; i < c.fingers; ++i) v.input->touchDownEvent(10 + i, {300.0f + 150 * i, 300});
    v.seconds(kFrame);
    // With two fingers the gap grows from 150 to 190, a real spread. With the wheel held the zoom
    // reading must stay at zero, yet stoper must still be set, because it reports the finger count
    // and not the zoom.
    for (int i = 0; i < c.fingers; ++i) v.input->touchMoveEvent(10 + i, {280.0f + 190 * i, 300});
    v.seconds(kFrame);
    EXPECT_EQ(v.views->stoper, c.stoper);
    if (c.wheel) {
      EXPECT_FLOAT_EQ(v.zoom->touchWhell, 0);
    }
    for (int i = 0; i < c.fingers; ++i) v.input->touchUpEvent(10 + i);
    v.seconds(2 * kFrame);
    EXPECT_FALSE(v.views->stoper) << "cleared once the fingers are up";
  }
}

TEST(NewCamRotPinch, SpreadingBringsTheRaisedViewInNeverNearerThanItsLimitAndAViewChangeResets) {
  PinchViews v(2);
  const float rest = v.cameraDistance();
  v.pinch(3, 10);
  // Half a second after each pinch lets the camera ease to its new distance before it is measured.
  v.seconds(0.5);
  const float in = v.cameraDistance();
  EXPECT_LT(in, rest - 0.2f);
  v.pinch(-3, 10);
  v.seconds(0.5);
  EXPECT_GT(v.cameraDistance(), in + 0.2f) << "pinching the fingers together takes it out";
  // The gap goes from 200 to 1800, far more than the zoom range needs, so the zoom ends on its
  // limit. The zoom is a factor on the resting distance, hence rest * zoomMin below.
  v.pinch(20, 40);
  v.seconds(0.5);
  EXPECT_FLOAT_EQ(v.views->raisedZoom(), v.views->zoomMin);
  EXPECT_NEAR(v.cameraDistance(), rest * v.views->zoomMin, 0.02f);
  v.views->clicked();  // the low view
  v.seconds(2.5);
  v.views->clicked();  // and back up
  v.seconds(2.5);
  // Being back at the resting distance shows that the zoom was dropped when the view changed, not
  // kept for the return.
  EXPECT_NEAR(v.cameraDistance(), rest, 0.02f);
}

TEST(NewCamRotPinch, APinchWithTheWheelHeldOrInTheLowViewLeavesTheCameraAlone) {
  {
    PinchViews v(2);
    const float rest = v.cameraDistance();
    v.wheelHeld = true;
    v.pinch(3, 20);
    v.seconds(0.5);
    EXPECT_FLOAT_EQ(v.cameraDistance(), rest);
  }
  {
    PinchViews v(1);
    EXPECT_FALSE(v.zoom->enabled()) << "off in the low view";
    const platform::Vec3 at = v.camera->transform().localPosition();
    // The fingers are left down so that stoper is checked while two of them still touch the
    // screen. After a lift it would be clear anyway.
    v.pinch(3, 20, false);
    EXPECT_FALSE(v.views->stoper);
    EXPECT_EQ(v.camera->transform().localPosition(), at);
  }
}

TEST(NewCamRotPinch, SwitchingToTheLowViewMidPinchClearsStoper) {
  PinchViews v(2);
  v.pinch(2, 5, false);
  ASSERT_TRUE(v.views->stoper);
  // The fingers are still down, so stoper can go false here only through the change of view and
  // not through a lift.
  v.views->clicked();
  v.seconds(kFrame);
  EXPECT_FALSE(v.zoom->enabled());
  EXPECT_FALSE(v.views->stoper);
}

}  // namespace
