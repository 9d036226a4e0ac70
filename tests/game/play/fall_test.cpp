// A bus that leaves the world over its edge fails the level once, as a fail zone does, and never
// a level already won.
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "play_fixture.h"

namespace {

TEST(BelowTheWorld, FallingPastThirtyMetresFailsTheLevelOnce) {
  play_test::PlayWorld w(play_test::PlayOptions{static_cast<int>(LevelMode::Challenge)});
  SimpleCarController* bus = w.addBus();
  w.frames(2);
  bus->transform().setPosition({0, -29, 0});
  w.frames(1);
  EXPECT_EQ(w.gp->levelResult(), "running");
  bus->transform().setPosition({0, -31, 0});
  w.frames(1);
  EXPECT_EQ(w.gp->levelResult(), "failed");
  EXPECT_EQ(w.gp->FailTitle ? w.gp->FailTitle->text : "LEVEL FAILED", "LEVEL FAILED");
  // Once: the panel stays as it is while the bus lies there.
  w.gp->Fail_Panel.get()->setActive(false);
  w.gp->CompletePanel.get()->setActive(true);
  w.frames(3);
  EXPECT_FALSE(w.shown(w.gp->Fail_Panel));
}

}  // namespace
