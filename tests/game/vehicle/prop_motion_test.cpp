// The props' small animations on a tiny scene: the tumbling sign and the road works' lamps.

#include <gtest/gtest.h>

#include <memory>

#include "game/vehicle/prop_motion.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace {

namespace m = platform::math;
// One frame at 60 frames a second; the rates and durations below are turned into frame counts with
// it.
constexpr double kFrame = 1.0 / 60;

// Swaps in a scene with no content of its own before any prop is made, so a test sees just the
// objects it creates.
struct PropScene {
  platform::Engine engine;
  PropScene() { engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, "off", 1)); }
  ~PropScene() { engine.shutdown(); }
  platform::Scene& scene() { return engine.activeScene(); }
  // Adding 0.5 before the cast rounds to the nearest whole frame: 2.5 s gives 150 frames even if
  // the division lands just under 150.
  void seconds(double s) {
    for (int i = 0; i < int(s / kFrame + 0.5); ++i) engine.frame(kFrame);
  }
};

TEST(Lights, BothLampsShowFromTheFirstFrameThenTheFourPhasesRepeat) {
  PropScene s;
  platform::GameObject* a = s.scene().createObject("Lamp A");
  platform::GameObject* b = s.scene().createObject("Lamp B");
  // Lamp A starts switched off, so finding it on after one frame shows that the component did it.
  a->setActive(false);
  auto* lights = s.scene().createObject("RoadWorks")->addComponent<Lights>();
  lights->light0 = a->handle();
  lights->light1 = b->handle();
  s.engine.frame(kFrame);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  struct Phase {
    bool on0, on1;
  };
  // The fifth entry repeats the first, which shows the cycle closing after four phases of 5 s, or
  // 20 s.
  const Phase phases[] = {
      {false, true}, {true, false}, {false, false}, {true, true}, {false, true}};
  // With this offset the reads fall near 7.5, 12.5, 17.5, 22.5 and 27.5 s, far from a switch, so
  // one frame more or less cannot change a result.
  s.seconds(2.5);  // read each phase in its middle
  for (const Phase& p : phases) {
    s.seconds(5);
    SCOPED_TRACE(lights->phase());
    EXPECT_EQ(a->activeSelf(), p.on0);
    EXPECT_EQ(b->activeSelf(), p.on1);
  }
}

TEST(Rotation, TumblesAtItsSpeedAboutAWanderingAxis) {
  PropScene s;
  platform::GameObject* sign = s.scene().createObject("Sign");
  auto* spin = sign->addComponent<Rotation>();
  spin->rotSpeedAll = 30;
  s.engine.frame(kFrame);
  platform::Quat last = sign->transform().localRotation();
  platform::Vec3 firstAxis{0}, lastAxis{0};
  for (int i = 0; i < 1200;
       ++i) {  // 20 s: the axis parts run at one speed but turn back at their own lengths
    s.engine.frame(kFrame);
    const platform::Quat now = sign->transform().localRotation();
    // The turn made in this frame, seen in the sign's own frame. Its vector part points along the
    // axis, so normalising it gives the axis.
    const platform::Quat step = glm::inverse(last) * now;
    // 30 degrees a second is 0.5 degrees a frame, whichever way the axis points.
    EXPECT_NEAR(m::angle(last, now), 30 * kFrame, 0.02) << "frame " << i;
    const platform::Vec3 axis = m::normalized(platform::Vec3(step.x, step.y, step.z));
    if (i == 0) firstAxis = axis;
    lastAxis = axis;
    last = now;
  }
  // A dot product of 0.99 between unit vectors is an angle of about 8 degrees, so smaller drift
  // does not count as wandering.
  EXPECT_LT(glm::dot(firstAxis, lastAxis), 0.99f) << "the axis wandered";
}

TEST(Rotation, PausedItStandsStill) {
  PropScene s;
  platform::GameObject* sign = s.scene().createObject("Sign");
  sign->addComponent<Rotation>();
  s.seconds(1);
  // The sign has already run for a second, so this stops a moving prop, not one that has yet to
  // start.
  s.engine.time().setTimeScale(0);
  const platform::Quat before = sign->transform().localRotation();
  s.seconds(1);
  EXPECT_LT(m::angle(before, sign->transform().localRotation()), 1e-3f);
}

}  // namespace
