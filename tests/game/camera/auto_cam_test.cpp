// The chase rig on a tiny scene: a target tagged "PlayerFollow" with a body, and the rig's
// three levels (root with AutoCam, pivot, camera).

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "game/camera/auto_cam.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace {

namespace m = platform::math;
constexpr double kFrame = 1.0 / 60.0;

// Each test builds its own engine, scene and rig, so nothing but the static isCamRotate is shared
// between tests. The raw pointers refer to objects created in the engine's scene and are not
// deleted here. target and body stay null when withTarget is false, so such a test must not call
// setTargetYaw or touch r.body.
class Rig {
 public:
  explicit Rig(const std::string& sceneName = "Level", bool withTarget = true) {
    // isCamRotate is static and outlives a rig, so it is cleared both here and in the destructor.
    // A test that left it set would otherwise freeze the rotation in the tests after it.
    AutoCam::isCamRotate = false;
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
    engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, sceneName, 1));
    platform::Scene& scene = engine.activeScene();
    if (withTarget) {
      target = scene.createObject("Bus");
      target->setTag("PlayerFollow");
    }
    root = scene.createObject("CamRig");
    pivot = scene.createObject("Pivot", &root->transform());
    cameraObject = scene.createObject("Camera", &pivot->transform());
    cameraObject->transform().setLocalPosition({0, 3, -8});
    camera = cameraObject->addComponent<platform::Camera>();
    camera->fieldOfView = 60;
    if (target) {
      body = target->addComponent<platform::RigidBody>();
      // Without gravity the target keeps the height a test gives it. The rig copies the target's
      // position, so a falling body would shift the expected values.
      body->setUseGravity(false);
      body->setMass(1000);
      target->addComponent<platform::BoxCollider>();
    }
    cam = root->addComponent<AutoCam>();
    cam->cam = camera;
    // With ManualUpdate, engine.frame() alone does not make the rig follow, so a test can set up a
    // state and then take exactly one follow step. The update type test replaces this before its
    // first frame.
    cam->m_UpdateType = AbstractTargetFollower::UpdateType::ManualUpdate;
    // These two give the field of view the tests expect: sceneval plus tval times the speed. At 2
    // m/s that is 60 + 0.5 * 2 = 61.
    cam->sceneval = 60;
    cam->tval = 0.5f;
  }
  ~Rig() {
    engine.shutdown();
    AutoCam::isCamRotate = false;
  }

  // One frame, then one manual follow step of the frame's time.
  void step() {
    // The frame has to come first: it wakes the rig, lets it find its target and sets the frame
    // time that ManualUpdate then follows with. It also moves the body by its velocity.
    engine.frame(kFrame);
    cam->ManualUpdate();
  }
  void setTargetYaw(float deg) { target->transform().setRotation(m::euler(0, deg, 0)); }
  float rigYaw() const { return m::eulerAngles(root->transform().rotation()).y; }

  platform::Engine engine;
  platform::GameObject* target = nullptr;
  platform::GameObject *root, *pivot, *cameraObject;
  platform::Camera* camera;
  platform::RigidBody* body = nullptr;
  AutoCam* cam;
};

TEST(AutoCamRig, FindsItsCameraPivotAndThePlayerOnTheFirstFrame) {
  Rig r;
  r.engine.frame(kFrame);
  EXPECT_EQ(r.cam->m_Cam.get(), r.cameraObject);
  EXPECT_EQ(r.cam->m_Pivot.get(), r.pivot);
  EXPECT_EQ(r.cam->m_Target.get(), r.target);
  EXPECT_EQ(r.cam->targetRigidbody.get(), r.body);
}

// The position is compared exactly, since even a tiny blend towards some default target would
// count as movement.
TEST(AutoCamRig, WithoutAPlayerTheRigNeverMoves) {
  Rig r("Level", /*withTarget=*/false);
  r.root->transform().setPosition({1, 2, 3});
  for (int i = 0; i < 10; ++i) r.step();
  EXPECT_FALSE(r.cam->m_Target);
  EXPECT_EQ(r.root->transform().position(), platform::Vec3(1, 2, 3));
}

// lastFollowTime() reports the time step the rig last followed with, so each block can tell which
// update ran and with what time. A fresh rig per block keeps one type's value out of the next.
TEST(AutoCamUpdateTypes, EachTypeFollowsWithItsOwnTime) {
  {
    Rig r;
    r.cam->m_UpdateType = AbstractTargetFollower::UpdateType::LateUpdate;
    r.engine.frame(kFrame);
    r.engine.frame(kFrame);
    EXPECT_FLOAT_EQ(r.cam->lastFollowTime(), 1.0f / 120.0f) << "half the frame time";
  }
  {
    Rig r;
    r.cam->m_UpdateType = AbstractTargetFollower::UpdateType::FixedUpdate;
    // A frame of 0.05 s is longer than the fixed step of 0.02 s, so a fixed update is sure to fall
    // inside it. With kFrame, about 0.017 s, there might be none.
    r.engine.frame(0.05);
    EXPECT_FLOAT_EQ(r.cam->lastFollowTime(), 0.02f) << "the fixed step";
  }
  {
    Rig r;
    r.engine.frame(kFrame);
    r.engine.frame(kFrame);
    EXPECT_EQ(r.cam->lastFollowTime(), 0.0f) << "manual: nothing until ManualUpdate";
    r.cam->ManualUpdate();
    EXPECT_FLOAT_EQ(r.cam->lastFollowTime(), static_cast<float>(kFrame));
  }
}

// m_MoveSpeed is used as the blend factor itself, not multiplied by the frame time. From 0 towards
// 8 with 0.25 the rig lands on 2; scaled by 1/60 s it would move about 0.03. Any value of 1 or
// more, such as the default 3, lands on the target.
TEST(AutoCamPosition, MoveSpeedIsAFixedBlendPerStep) {
  Rig r;
  r.target->transform().setPosition({10, 0, 4});
  r.step();
  EXPECT_LT(m::distance(r.root->transform().position(), {10, 0, 4}), 1e-5f)
      << "the default 3 puts the rig on the target";

  Rig half;
  half.cam->m_MoveSpeed = 0.25f;
  half.target->transform().setPosition({8, 0, 0});
  half.step();
  EXPECT_NEAR(half.root->transform().position().x, 2.0f, 1e-4f) << "a quarter, whatever the dt";
}

// Turn the target at a steady rate and let the rig react for a while.
float turnAmountAfterSpinning(float degreesPerSecond, float seconds) {
  Rig r;
  float yaw = 0;
  const int steps = static_cast<int>(seconds / kFrame);
  for (int i = 0; i < steps; ++i) {
    // The yaw is not wrapped: 180 degrees a second for 4 s ends near 720. The rig sees just the
    // resulting rotation, so its measured spin has to survive the passage through 360.
    yaw += degreesPerSecond * static_cast<float>(kFrame);
    r.setTargetYaw(yaw);
    r.step();
  }
  return r.cam->m_CurrentTurnAmount;
}

// The turn amount falls from 1 at 67.5 degrees a second to 0 at 90. At 78.75 it is (90 - 78.75) /
// (90 - 67.5) = 0.5. It approaches that goal gradually, hence runs of several seconds and loose
// bounds.
TEST(AutoCamTurning, FastHeadingChangesSuppressTurning) {
  EXPECT_LT(turnAmountAfterSpinning(90, 4), 0.01f) << "at the spin limit: no turning";
  EXPECT_LT(turnAmountAfterSpinning(180, 4), 0.01f);
  EXPECT_GT(turnAmountAfterSpinning(67.5f, 6), 0.95f) << "three quarters of it: full turning";
  EXPECT_GT(turnAmountAfterSpinning(20, 6), 0.95f);
  EXPECT_NEAR(turnAmountAfterSpinning(78.75f, 8), 0.5f, 0.05f) << "halfway between";
}

TEST(AutoCamTurning, TheRigTurnsTowardsTheHeadingWhenAllowed) {
  Rig r;
  r.cam->m_SpinTurnLimit = 0;  // no spin test: full turning at once
  r.setTargetYaw(60);
  r.step();
  // Each step closes about 1/60 of the angle that is left, so after 600 steps roughly 60 *
  // (59/60)^600 = 0.003 degrees remain, well inside the tolerance.
  for (int i = 0; i < 600; ++i) r.step();
  EXPECT_NEAR(r.rigYaw(), 60.0f, 0.5f);
  EXPECT_EQ(r.cam->m_CurrentTurnAmount, 1.0f);
}

// One row of the scene table: how many blends of each kind a single follow step makes in the scene
// of that name.
struct SceneCase {
  const char* scene;
  int speedTurns;  // turns by val
  int plainTurns;  // turns by m_TurnSpeed
};

// GoogleTest finds this by argument lookup and uses it to print the parameter. Without it a
// failing case would be shown as raw bytes.
void PrintTo(const SceneCase& c, std::ostream* os) {
  *os << '"' << c.scene << '"';
}

class AutoCamScenes : public ::testing::TestWithParam<SceneCase> {};

TEST_P(AutoCamScenes, TurnsOnceOrTwicePerStepByScene) {
  const SceneCase c = GetParam();
  Rig r(c.scene);
  r.cam->m_SpinTurnLimit = 0;
  r.cam->min = 2;
  r.cam->timeval = 0.5f;
  r.engine.frame(kFrame);  // wake and find the target
  r.setTargetYaw(90);
  const platform::Quat look = m::euler(0, 90, 0);
  const float t = static_cast<float>(kFrame);
  r.engine.frame(kFrame);
  r.cam->ManualUpdate();

  // The expected rotation is rebuilt with the same blends, starting from no rotation. With both
  // kinds the factors are 2/60 and 1/60, which leaves 0.967 * 0.983, about 0.95, of the way to go.
  platform::Quat expected = m::identity();
  for (int i = 0; i < c.speedTurns; ++i) expected = m::lerp(expected, look, 2 * t);  // val = min
  for (int i = 0; i < c.plainTurns; ++i) expected = m::lerp(expected, look, 1 * t);
  EXPECT_LT(m::angle(r.root->transform().rotation(), expected), 1e-3f) << "yaw " << r.rigYaw();
  // The target stands still, so val would be 0 but for the lower bound min, which lifts it to 2.
  // In a scene without speed turns val is never updated and keeps its 0.
  EXPECT_EQ(r.cam->val, c.speedTurns ? 2.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Names, AutoCamScenes,
                         ::testing::Values(SceneCase{"off", 1, 1},
                                           SceneCase{"Parking New Fix", 1, 1},
                                           SceneCase{"Vovariz Udav Odiz", 1, 0},
                                           SceneCase{"Level 3", 0, 1}),
                         [](const auto& info) {
                           // Test names may hold letters, digits and underscores but no spaces, so
                           // "Level 3" becomes "Level_3".
                           std::string n = info.param.scene;
                           for (char& ch : n) ch = (ch == ' ') ? '_' : ch;
                           return n;
                         });

TEST(AutoCamTurning, ValFollowsSpeedOverOneAndAHalfUpToEight) {
  Rig r("off");
  r.cam->min = 1;
  r.cam->timeval = 0.5f;
  r.engine.frame(kFrame);
  r.body->setVelocity({0, 0, 6});
  r.cam->ManualUpdate();
  EXPECT_NEAR(r.cam->val, 2.0f, 1e-4f) << "half way from 0 to 6 / 1.5";
  r.body->setVelocity({0, 0, 30});
  // No engine frame runs between these calls, so physics cannot change the velocity. The goal is
  // 30 / 1.5 = 20; half way there from 2 would already be 11, so val has to stop at the cap of 8.
  for (int i = 0; i < 30; ++i) r.cam->ManualUpdate();
  EXPECT_EQ(r.cam->val, 8.0f);
}

TEST(AutoCamFreeze, IsCamRotateKeepsTheRotationButNotPositionOrFieldOfView) {
  Rig r;
  r.cam->m_SpinTurnLimit = 0;
  r.engine.frame(kFrame);
  AutoCam::isCamRotate = true;
  const platform::Vec3 up = r.cam->m_RollUp;
  r.setTargetYaw(45);
  r.target->transform().setPosition({3, 0, 7});
  r.body->setVelocity({0, 0, 2});
  r.cam->ManualUpdate();
  EXPECT_LT(m::angle(r.root->transform().rotation(), m::identity()), 1e-4f);
  EXPECT_EQ(r.cam->m_RollUp, up);
  EXPECT_LT(m::distance(r.root->transform().position(), {3, 0, 7}), 1e-4f);
  EXPECT_NEAR(r.camera->fieldOfView, 61.0f, 1e-4f);

  // The target is still turned by 45 degrees, so one step after the flag is cleared must move the
  // rotation away from identity.
  AutoCam::isCamRotate = false;
  r.cam->ManualUpdate();
  EXPECT_GT(m::angle(r.root->transform().rotation(), m::identity()), 0.1f) << "turns again";
}

// Both ends are excluded: at exactly 0 and at exactly 5 the value stays at 60. At 4.9 it is 60 +
// 0.5 * 4.9 = 62.45. Each speed gets a new rig so that no earlier value carries over.
TEST(AutoCamFieldOfView, ChangesOnlyBetweenZeroAndFiveMetresPerSecond) {
  struct Case {
    float speed, fov;
  } cases[] = {{0, 60}, {2, 61}, {4.9f, 62.45f}, {5, 60}, {9, 60}};
  for (const Case& c : cases) {
    Rig r;
    r.engine.frame(kFrame);
    r.body->setVelocity({0, 0, c.speed});
    r.cam->ManualUpdate();
    EXPECT_NEAR(r.camera->fieldOfView, c.fov, 1e-3f) << c.speed << " m/s";
  }
}

TEST(AutoCamFieldOfView, AMissingCameraOnlySkipsTheFieldOfView) {
  Rig r;
  // This clears the reference used for the field of view. r.camera still points at the component,
  // so the test can see that it was left alone while the rig went on following.
  r.cam->cam = nullptr;
  r.engine.frame(kFrame);
  r.body->setVelocity({0, 0, 2});
  r.target->transform().setPosition({0, 0, 5});
  r.cam->ManualUpdate();
  EXPECT_EQ(r.camera->fieldOfView, 60.0f);
  EXPECT_LT(m::distance(r.root->transform().position(), {0, 0, 5}), 1e-4f);
}

TEST(AutoCamFollowVelocity, LooksAlongTheDirectionOfTravelAboveTheLowerLimit) {
  Rig r;
  r.cam->m_FollowVelocity = true;
  // 60 times a frame of 1/60 s is a blend factor of 1. The turn amount still needs time to rise,
  // which is why the loop runs for two seconds. The target's own yaw stays 0, so a rig yaw of 90
  // can only come from the velocity.
  r.cam->m_TurnSpeed = 60;  // turn fully within a step once the turn amount is up
  r.engine.frame(kFrame);
  r.body->setVelocity({5, 0, 0});  // travelling to +X while facing +Z
  for (int i = 0; i < 120; ++i) r.step();
  EXPECT_NEAR(r.rigYaw(), 90.0f, 1.0f);
  EXPECT_GT(r.cam->m_CurrentTurnAmount, 0.99f);
}

}  // namespace
