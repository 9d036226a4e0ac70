/*
 * Checks how a PathFollower moves its object along waypoints: speed, facing, pauses, reversing,
 * loops, and starting when shown. Each test sets a path, starts the move, runs frames of fixed
 * length and compares the position with speed times time. Callbacks, one slot per waypoint, record
 * the indices reached, so repeated, skipped or misordered arrivals show up as a different list.
 * The callbacks may themselves pause or stop the follower.
 */
#include "platform/physics/path_follower.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace platform;

namespace {

constexpr double kFrame = 0.02;

// The callbacks set up in the constructor capture this, so a scene must stay where it was built
// and not be copied or moved.
struct PathScene {
  Engine engine;
  GameObject* figure;
  PathFollower* follower;
  std::vector<int> reached;
  int ends = 0;
  // Five waypoints, 10 m apart along X, then a corner.
  std::vector<Vec3> points{Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(20, 0, 0), Vec3(30, 0, 0),
                           Vec3(30, 0, 10)};
  PathScene() {
    figure = engine.activeScene().createObject("figure");
    follower = figure->addComponent<PathFollower>();
    follower->speed = 5;
    follower->setPath(points);
    // Slot i runs when waypoint i is reached and is given that index, so a test can replace one
    // slot without touching the others.
    for (int i = 0; i < 5; ++i) {
      follower->waypointEvents().push_back([this](int index) { reached.push_back(index); });
    }
    follower->onPathEnd = [this] { ++ends; };
    engine.frame(kFrame);
  }
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame; a quotient that falls just below a whole number
    // would otherwise lose one.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) engine.frame(kFrame);
  }
  Vec3 position() const { return figure->transform().position(); }
};

}  // namespace

TEST(PathFollower, WalksAtTheSetSpeedAndFiresEachWaypointOnce) {
  PathScene s;
  s.follower->startMove();
  // Starting places the figure on its first waypoint and fires that waypoint's callback at once,
  // before any frame runs.
  EXPECT_EQ(s.position(), s.points[0]);
  EXPECT_EQ(s.reached, std::vector<int>{0});
  s.run(1);
  EXPECT_NEAR(s.position().x, 5.0f, 1e-3f);
  // The current index is the last waypoint reached, not the nearest one; it stays 0 until waypoint
  // 1.
  EXPECT_EQ(s.follower->currentIndex(), 0);
  EXPECT_EQ(s.follower->targetIndex(), 1);
  s.run(3);  // 20 m in all
  EXPECT_NEAR(s.position().x, 20.0f, 1e-3f);
  EXPECT_EQ(s.follower->currentIndex(), 2);
  s.run(3);  // around the corner: 30 m along X, then 5 m along Z
  EXPECT_NEAR(s.position().x, 30.0f, 1e-3f);
  EXPECT_NEAR(s.position().z, 5.0f, 1e-3f);
  // Faces the way it walks.
  EXPECT_NEAR(s.figure->transform().forward().z, 1.0f, 1e-3f);
  s.run(5);
  EXPECT_EQ(s.reached, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(s.ends, 1);
  EXPECT_FALSE(s.follower->isMoving());
  // The whole path is 40 m, or 8 s, and 12 s have run. The end must be hit exactly, with no
  // overshoot.
  EXPECT_EQ(s.position(), s.points[4]);
}

TEST(PathFollower, PausesAndResumes) {
  PathScene s;
  s.follower->startMove();
  s.run(1);
  s.follower->pause();
  EXPECT_TRUE(s.follower->isPaused());
  const Vec3 held = s.position();
  s.run(3);
  EXPECT_EQ(s.position(), held);
  s.follower->resume();
  s.run(1);
  EXPECT_NEAR(s.position().x, 10.0f, 1e-3f);
  // A timed pause ends by itself.
  s.follower->pause(0.5f);
  s.run(0.5);
  EXPECT_NEAR(s.position().x, 10.0f, 1e-3f);
  s.run(1);
  // One frame covers 0.1 m, so the tolerance allows the timed pause to end a frame early or late.
  EXPECT_NEAR(s.position().x, 15.0f, 0.15f);
}

TEST(PathFollower, ReversesBackAlongThePath) {
  PathScene s;
  s.follower->startMove();
  s.run(3);  // x = 15, heading for waypoint 2
  s.follower->reverse();
  EXPECT_TRUE(s.follower->reversed());
  // The last waypoint reached was 1, so turning round at x = 15 heads back there and its callback
  // fires a second time.
  EXPECT_EQ(s.follower->targetIndex(), 1);
  s.run(1);
  EXPECT_NEAR(s.position().x, 10.0f, 1e-3f);
  EXPECT_EQ(s.reached, (std::vector<int>{0, 1, 1}));
  EXPECT_NEAR(s.figure->transform().forward().x, -1.0f, 1e-3f);
  s.run(3);
  EXPECT_EQ(s.position(), s.points[0]);
  EXPECT_EQ(s.reached, (std::vector<int>{0, 1, 1, 0}));
  EXPECT_EQ(s.ends, 1);
  // Reversing on a waypoint heads for the next one the other way, not the same one again.
  s.follower->setStartIndex(2);
  s.follower->startMove();
  s.reached.clear();
  // The follower is still reversed from before, so this turns it forwards again, and from waypoint
  // 2 the target becomes 3.
  s.follower->reverse();
  EXPECT_EQ(s.follower->targetIndex(), 3);
  s.run(2);
  EXPECT_EQ(s.reached, std::vector<int>{3});
}

TEST(PathFollower, MoveToPathWalksToTheStartFirst) {
  PathScene s;
  s.figure->transform().setPosition(Vec3(10, 0, -5));
  s.follower->moveToPath = true;
  s.follower->setStartIndex(1);
  s.follower->startMove();
  EXPECT_TRUE(s.reached.empty());
  // The figure starts 5 m from waypoint 1 and needs 1 s to reach it. The callback fires on
  // arrival, not at the start.
  s.run(1);
  EXPECT_NEAR(s.position().z, 0.0f, 1e-3f);
  EXPECT_EQ(s.reached, std::vector<int>{1});
  s.run(2);
  EXPECT_NEAR(s.position().x, 20.0f, 1e-3f);
}

TEST(PathFollower, StartsWhenShownBackwardsFromTheLastWaypoint) {
  // An alighting passenger: walks the path from its end back to its start when first shown.
  Engine engine;
  GameObject* o = engine.activeScene().createObject("rider");
  o->setActive(false);
  auto* f = o->addComponent<PathFollower>();
  f->setPath({Vec3(0), Vec3(0, 0, 4), Vec3(0, 0, 8)});
  f->startOnShow = true;
  // Reversing before the start makes the last waypoint the first one visited.
  f->reverse();
  std::vector<int> reached;
  f->waypointEvents().assign(3, [&](int i) { reached.push_back(i); });
  engine.frame(kFrame);
  EXPECT_FALSE(f->isMoving());
  o->setActive(true);
  EXPECT_TRUE(f->isMoving());
  for (int i = 0; i < 200; ++i) engine.frame(kFrame);
  EXPECT_EQ(reached, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(o->transform().position(), Vec3(0));
}

TEST(PathFollower, LoopAndPingPong) {
  struct Case {
    PathFollower::LoopType loop;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {PathFollower::LoopType::Loop, {0, 1, 2, 0, 1, 2, 0}},
      {PathFollower::LoopType::PingPong, {0, 1, 2, 1, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    Engine engine;
    GameObject* o = engine.activeScene().createObject("o");
    auto* f = o->addComponent<PathFollower>();
    f->setPath({Vec3(0), Vec3(10, 0, 0), Vec3(10, 0, 10)});  // sides 10, 10, and 14.1 back
    f->speed = 10;
    f->loopType = c.loop;
    std::vector<int> reached;
    f->waypointEvents().assign(3, [&](int i) { reached.push_back(i); });
    engine.frame(kFrame);
    f->startMove();
    // A lap is 34.14 m, or 3.414 s, so two laps return to waypoint 0 twice. Ping-pong walks six
    // legs of 1 s each. The extra 0.1 s makes sure the last arrival is counted.
    const double seconds = c.loop == PathFollower::LoopType::Loop ? 2 * 3.414 + 0.1 : 6.1;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) engine.frame(kFrame);
    EXPECT_EQ(reached, c.expected) << static_cast<int>(c.loop);
    EXPECT_TRUE(f->isMoving());
  }
}

TEST(PathFollower, RotationLockOnYKeepsAWalkerUpright) {
  PathScene s;
  s.follower->setPath({Vec3(0), Vec3(10, 5, 0)});  // up a ramp
  s.follower->rotationLock = PathFollower::RotationLock::Y;
  s.follower->startMove();
  s.run(1);
  EXPECT_NEAR(s.figure->transform().up().y, 1.0f, 1e-4f);
  EXPECT_NEAR(s.figure->transform().forward().x, 1.0f, 1e-4f);
  s.follower->rotationLock = PathFollower::RotationLock::None;
  s.run(0.1);
  // The ramp rises 5 m over 10 m, so a pitched walker's up vector has y = 10 / √125, about 0.89.
  EXPECT_LT(s.figure->transform().up().y, 0.95f);  // now it pitches with the ramp
}

TEST(PathFollower, FollowsWaypointTransformsAndStopsWithTheGameClock) {
  Engine engine;
  std::vector<Transform*> marks;
  for (int i = 0; i < 3; ++i) {
    GameObject* m = engine.activeScene().createObject("wp" + std::to_string(i));
    m->transform().setPosition(Vec3(0, 0, 10.0f * i));
    marks.push_back(&m->transform());
  }
  GameObject* car = engine.activeScene().createObject("car");
  auto* f = car->addComponent<PathFollower>();
  f->setPath(marks);
  f->speed = 10;
  EXPECT_EQ(f->waypointCount(), 3);
  engine.frame(kFrame);
  f->startMove();
  marks[1]->setPosition(Vec3(5, 0, 10));              // moved after the path was set
  // 60 frames at 10 m/s cover 12 m, just past the moved waypoint. The follower has to read the
  // transform as it goes, not a copy from setPath.
  for (int i = 0; i < 60; ++i) engine.frame(kFrame);  // 11.2 m to the moved waypoint
  EXPECT_EQ(f->currentIndex(), 1);
  engine.time().setTimeScale(0);
  const Vec3 held = car->transform().position();
  for (int i = 0; i < 50; ++i) engine.frame(kFrame);
  EXPECT_EQ(car->transform().position(), held);
  engine.time().setTimeScale(1);
  // The follower must not touch this transform again, although it is still heading for it.
  engine.activeScene().destroy(&marks[2]->gameObject());
  for (int i = 0; i < 100; ++i) engine.frame(kFrame);
  EXPECT_EQ(f->currentIndex(), 2);  // the last known position of the removed waypoint
  EXPECT_NEAR(car->transform().position().z, 20.0f, 1e-3f);
}

TEST(PathFollower, CallbacksMayTakeOver) {
  PathScene s;
  // The pause comes in the middle of a frame's movement, and the figure must still stand on the
  // waypoint, without using up the rest of the frame's distance.
  s.follower->waypointEvents()[2] = [&](int) { s.follower->pause(); };
  s.follower->waypointEvents()[3] = [&](int) { s.follower->stop(); };
  s.follower->startMove();
  s.run(5);
  EXPECT_NEAR(s.position().x, 20.0f, 1e-3f);  // paused on waypoint 2
  s.follower->resume();
  s.run(5);
  EXPECT_NEAR(s.position().x, 30.0f, 1e-3f);
  EXPECT_FALSE(s.follower->isMoving());
  // Stopping from a callback is not the same as reaching the end, so onPathEnd stays silent.
  EXPECT_EQ(s.ends, 0);
}

TEST(PathFollower, EmptyOrBadPathsDoNothing) {
  Engine engine;
  GameObject* o = engine.activeScene().createObject("o");
  auto* f = o->addComponent<PathFollower>();
  engine.frame(kFrame);
  f->startMove();  // no path: a warning, nothing else
  EXPECT_FALSE(f->isMoving());
  f->setPath(std::vector<Transform*>{nullptr, nullptr});
  // Null waypoints are left out, which leaves an empty path.
  EXPECT_EQ(f->waypointCount(), 0);
  f->setPath({Vec3(1, 2, 3)});
  f->setStartIndex(7);  // out of range: the last one
  // With a single waypoint there is no leg to walk, so even a negative speed has no effect:
  // starting puts the object on the point and the move is over.
  f->speed = -4;
  f->startMove();
  engine.frame(kFrame);
  EXPECT_EQ(o->transform().position(), Vec3(1, 2, 3));
  EXPECT_FALSE(f->isMoving());
}
