// The career routes' guidance arrow follows the passenger system's current stop: it lies in
// that stop's bay, short of its centre along the direction of travel, and rests where it was
// once every stop is done.

#include <gtest/gtest.h>

#include "game/passengers/stop_arrow_placer.h"
#include "passenger_fixture.h"
#include "platform/core/math.h"

using pass_test::PassengerWorld;

namespace {

void expectNear(const platform::Vec3& got, const platform::Vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(StopArrowPlacer, LiesShortOfTheCurrentStopAndMovesOnWithIt) {
  PassengerWorld w;
  auto* arrowObject = w.scene->createObject("RouteArrow");
  auto* placer = arrowObject->addComponent<StopArrowPlacer>();
  // The second stop faces the other way: the arrow lies short of its centre in its own travel.
  w.stops[1]->transform().setRotation(glm::angleAxis(glm::pi<float>(), platform::Vec3(0, 1, 0)));
  w.frames(1);
  const platform::Vec3 lift(0, placer->lift_m, 0);
  const platform::Vec3 first = w.stops[0]->transform().position();
  expectNear(arrowObject->transform().position(),
             first - platform::math::kForward * placer->shortOfCentre_m + lift, "first stop");

  w.seconds(1.2);  // the start step
  w.busStopsAtCurrentStop();
  ASSERT_TRUE(w.runUntil([&] { return w.system->stopCompleted() == 1; }));
  w.frames(1);
  const platform::Vec3 second = w.stops[1]->transform().position();
  expectNear(arrowObject->transform().position(),
             second + platform::math::kForward * placer->shortOfCentre_m + lift,
             "second stop, facing back");
  EXPECT_NEAR(glm::dot(arrowObject->transform().forward(), platform::math::kForward), -1.0f, 1e-4f)
      << "the arrow turns with the bay";

  // Every stop done: no current stop, the arrow stays where it lay at the last one.
  for (int done = 2; done <= static_cast<int>(w.stops.size()); ++done) {
    w.busStopsAtCurrentStop();
    ASSERT_TRUE(w.runUntil([&] { return w.system->stopCompleted() == done; })) << done;
  }
  ASSERT_EQ(w.system->currentStop(), nullptr);
  w.frames(1);
  const platform::Vec3 last = w.stops.back()->transform().position();
  expectNear(arrowObject->transform().position(),
             last - platform::math::kForward * placer->shortOfCentre_m + lift,
             "after the last stop");
}

}  // namespace
