// The parking scene's two-view camera: the "Cam" preference, the view switch and its hint, and
// the level-end shot once the bus is parked.

#include <gtest/gtest.h>

#include <memory>

#include "game/camera/new_cam_rot.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/prefs/preferences.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Views {
 public:
  explicit Views(int cam = 0) : scope_(prefs) {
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
  v.seconds(2.5);
  v.views->clicked();
  EXPECT_EQ(v.prefs.getInt("Cam"), 1);
  EXPECT_FALSE(v.views->pressed);
  EXPECT_TRUE(v.hint->activeSelf());
  v.seconds(2.9);
  EXPECT_TRUE(v.hint->activeSelf());
  v.seconds(0.2);
  EXPECT_FALSE(v.hint->activeSelf());
  // The blend stops after 2 s: the camera holds wherever it got to.
  const platform::Vec3 held = v.camera->transform().localPosition();
  v.seconds(1);
  EXPECT_EQ(v.camera->transform().localPosition(), held);
}

TEST(NewCamRot, ParkedBusSwingsTheShotCameraRoundToTheFront) {
  Views v;
  v.views->check = true;
  v.seconds(0.1);
  EXPECT_FALSE(v.camera->activeSelf());
  EXPECT_TRUE(v.shot->activeSelf());
  v.seconds(4);
  EXPECT_LT(distance(v.shot->transform().localPosition(), v.views->shotPosition), 0.05f);
  const platform::Vec3 e = v.shot->transform().localEulerAngles();
  EXPECT_NEAR(e.y, 180, 1) << "looking back at the bus";
}

}  // namespace
