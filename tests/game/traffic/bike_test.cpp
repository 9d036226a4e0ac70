// The motorbike rider on a flat floor: the two-stage answer to a vehicle ahead (throttle cut,
// then brakes and lights), stop nodes, the top speed after a slow-down, the three rays, a ride
// round a loop of junction-like turns, and the dead end.

#include <gtest/gtest.h>

#include <cmath>

#include "placed_fixture.h"

using platform::Vec3;
using namespace traffic_test;

namespace {

// The roadster's middle sensor: 0.95 m ahead of its origin.
constexpr float kBikeSensorZ = 0.95f;

platform::GameObject* aheadOfBike(TrafficWorld& w, float d,
                                  const std::string& tag = "TrafficVehicle", float x = 0) {
  // The block is 1 m deep, so the extra half metre puts its near face, not its centre, d metres
  // from the sensor: for d = 8 the centre is at z = 9.45 and the face at 8.95. This holds for a
  // bike at the origin facing +Z.
  return w.block({x, 1, kBikeSensorZ + d + 0.5f}, {1.2f, 2, 1}, tag);
}

// True only when every light is on. A bike without lights counts as dark, so a missing list cannot
// pass for lit; a false result says no more than that at least one is off.
bool lightsOn(BikeTrafficHandler* bike) {
  for (auto& l : bike->backLights) {
    if (!l.get()->activeSelf()) return false;
  }
  return !bike->backLights.empty();
}

// A bike at the origin with its first node 60 m off, far beyond the blocks the tests put 3 to 8 m
// ahead, so that what it does comes from the block and not from a node.
struct ParkedBike {
  TrafficWorld w;
  BikeTrafficHandler* bike = nullptr;
  explicit ParkedBike(float maxSpeed = 40) {
    auto nodes = w.chain({0, 0, 60}, 10, 3);
    bike = motorbike(w, w.spawnPoint({0, 0, 0}, nodes[0]));
    // Set before the first frames run, so the handler starts out with the top speed the test asked
    // for.
    bike->maxSpeed = maxSpeed;
    pinPlaced(bike);
    w.frames(2);
  }
};

TEST(Motorbike, VehicleEightAheadCutsTheThrottleForASecondAfterTheLastSighting) {
  // 45 is neither the 5 of a slow-down nor the 30 left after it, so the checks can tell which of
  // the three is in force.
  ParkedBike p(45);
  platform::GameObject* car = aheadOfBike(p.w, 8);
  p.w.frames(30);
  EXPECT_TRUE(p.bike->isSlowingDown);
  EXPECT_FLOAT_EQ(p.bike->maxSpeed, 5);
  EXPECT_FLOAT_EQ(p.bike->wheelColliders[2]->motorTorque(), 0);
  // 8 m is beyond the braking distance of 5 m, so only the first stage may act: no brake torque,
  // no lights, no stop counted.
  EXPECT_FALSE(p.bike->isBraking);
  EXPECT_EQ(p.bike->stopsStarted(), 0);
  for (auto& wheel : p.bike->wheelColliders) EXPECT_FLOAT_EQ(wheel->brakeTorque(), 0);
  EXPECT_FALSE(lightsOn(p.bike));
  // Removing the block fixes the moment of the last sighting, from which the second is counted.
  p.w.scene().destroy(car);
  p.w.frames(54);  // 0.9 s after the last sighting: still cut
  EXPECT_TRUE(p.bike->isSlowingDown);
  EXPECT_FLOAT_EQ(p.bike->wheelColliders[2]->motorTorque(), 0);
  // 66 frames since the last sighting, or 1.1 s at 60 frames a second, just past the end of the
  // cut.
  p.w.frames(12);
  EXPECT_FALSE(p.bike->isSlowingDown);
  // The first slow-down leaves the top speed at 30 whatever the scene set.
  EXPECT_FLOAT_EQ(p.bike->maxSpeed, 30);
  EXPECT_FLOAT_EQ(p.bike->wheelColliders[2]->motorTorque(), 800);
}

TEST(Motorbike, VehicleFourAheadAlsoBrakesAllWheelsWithLightsForOneStopAtATime) {
  ParkedBike p;
  // The other tag that counts as a vehicle; the remaining braking tests use TrafficVehicle.
  aheadOfBike(p.w, 4, "PlayerFollow");
  p.w.frames(2);
  ASSERT_TRUE(p.bike->isBraking);
  EXPECT_EQ(p.bike->stopsStarted(), 1);
  // With the two frames above this stays just inside the one-second stop. The block is in view
  // throughout, so a handler that started a stop at each sighting would raise the count here.
  for (int i = 0; i < 55; ++i) {
    p.w.frames(1);
    for (auto& wheel : p.bike->wheelColliders) ASSERT_FLOAT_EQ(wheel->brakeTorque(), 800);
    ASSERT_TRUE(lightsOn(p.bike));
    ASSERT_EQ(p.bike->stopsStarted(), 1) << "a second stop while one runs, frame " << i;
  }
  EXPECT_FLOAT_EQ(p.bike->brakeDistance(), 5);
}

TEST(Motorbike, StopEndsWithBrakesOffAndLightsOut) {
  ParkedBike p;
  platform::GameObject* car = aheadOfBike(p.w, 4);
  p.w.frames(2);
  ASSERT_TRUE(p.bike->isBraking);
  // With the block still there a new stop could follow the first, and the brakes might be on again
  // when they are checked.
  p.w.scene().destroy(car);
  // 62 frames are a little over the second that a stop lasts.
  p.w.frames(62);
  EXPECT_FALSE(p.bike->isBraking);
  EXPECT_FALSE(lightsOn(p.bike));
  for (auto& wheel : p.bike->wheelColliders) EXPECT_FLOAT_EQ(wheel->brakeTorque(), 0);
}

struct RayCase {
  const char* name;
  float x;  // sideways place of a narrow box 3 m ahead
  bool seen;
};
class MotorbikeRays : public ::testing::TestWithParam<RayCase> {};

TEST_P(MotorbikeRays, EachOfTheThreeRaysSeesAVehicle) {
  ParkedBike p;
  // The near face is 3 m from the sensor, inside the braking distance, so a ray that hits shows as
  // braking. The box is 0.2 m wide: at 0.22 it covers 0.12 to 0.32 and fits between the middle and
  // the right ray, while at 0.45 it covers 0.35 to 0.55.
  p.w.block({GetParam().x, 1, kBikeSensorZ + 3.5f}, {0.2f, 2, 1}, "TrafficVehicle");
  p.w.frames(2);
  EXPECT_EQ(p.bike->isBraking, GetParam().seen) << GetParam().name;
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Sides, MotorbikeRays,
                         ::testing::Values(RayCase{"middle", 0, true},
                                           RayCase{"left", -0.45f, true},
                                           RayCase{"right", 0.45f, true},
                                           RayCase{"between", 0.22f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Motorbike, OtherObjectsAheadAreRiddenAt) {
  ParkedBike p;
  aheadOfBike(p.w, 4, "Untagged");
  // Same place as the block that makes the bike brake in the other tests; only the tag differs, so
  // it alone decides.
  p.w.frames(3);
  EXPECT_FALSE(p.bike->isSlowingDown);
  EXPECT_FALSE(p.bike->isBraking);
  EXPECT_FLOAT_EQ(p.bike->wheelColliders[2]->motorTorque(), 800);
}

TEST(Motorbike, HaltsFiveSecondsAtAStopNodeWithLightsThenRidesToASuccessor) {
  TrafficWorld w;
  w.player->transform().setPosition({0, 0, 200});
  platform::GameObject* left = w.node({-20, 0, 60});
  platform::GameObject* right = w.node({20, 0, 60});
  platform::GameObject* stop = w.node({0, 0, 30}, {left, right});
  stop->getComponent<Traffic_Node>()->Stop = true;
  platform::GameObject* before = w.node({0, 0, 10}, {stop});
  auto* bike = motorbike(w, w.spawnPoint({0, 0, 0}, before));
  int frame = 0;
  // Waits for the stop to begin, for at most 15 s, since the ride there takes no fixed time.
  for (; frame < 60 * 15 && bike->stopsStarted() == 0; ++frame) w.frames(1);
  ASSERT_EQ(bike->stopsStarted(), 1) << "never stopped";
  EXPECT_EQ(bike->currentNode.get(), stop);
  EXPECT_NEAR(bike->transform().position().z, 30, 5.5f);
  float movedWhileStopped = 0;
  Vec3 last = bike->transform().position();
  // 294 frames, or 4.9 s, in which the stop must hold; the 12 frames after the loop carry it to
  // 5.1 s, when it must be over.
  for (int i = 0; i < 60 * 5 - 6; ++i) {
    w.frames(1);
    ASSERT_TRUE(bike->isBraking) << "stop over early at " << i;
    ASSERT_TRUE(lightsOn(bike));
    ASSERT_EQ(bike->currentNode.get(), stop);
    // The first 90 frames or so are left out, as the bike is still rolling to a halt; after that
    // the drift is added up over the rest of the stop.
    if (i > 90) movedWhileStopped += glm::distance(last, bike->transform().position());
    last = bike->transform().position();
  }
  EXPECT_LT(movedWhileStopped, 0.3f) << "not standing in the last seconds of the stop";
  w.frames(12);
  EXPECT_FALSE(bike->isBraking);
  EXPECT_FALSE(lightsOn(bike));
  // Either successor is right, so the test does not depend on which one is picked.
  EXPECT_TRUE(bike->currentNode.get() == left || bike->currentNode.get() == right);
  w.frames(120);
  EXPECT_GT(bike->transform().position().z, last.z + 2) << "did not ride on";
}

// A closed loop like a city block: straights joined by quarter turns of 8 m radius, nodes
// every 6 m. The bike rides round it more than once, upright and close to its lane.
TEST(Motorbike, RidesALoopOfRightAngleTurnsUprightAndOnItsLane) {
  TrafficWorld w;
  w.player->transform().setPosition({0, 0, -300});
  const float side = 60, radius = 8, step = 6;
  // Centre line: a rounded square from (0,0) to (side,side), run clockwise seen from above.
  std::vector<Vec3> points;
  const Vec3 centres[4] = {{radius, 0, side - radius},
                           {side - radius, 0, side - radius},
                           {side - radius, 0, radius},
                           {radius, 0, radius}};
  const float startDeg[4] = {180, 90, 0, 270};  // angle from +X, clockwise round the loop
  for (int c = 0; c < 4; ++c) {
    // The straight leading into corner c.
    const Vec3 prevCentre = centres[(c + 3) % 4];
    // A corner turns through 90 degrees, so the one before ended at its start angle less 90. For
    // corner 0 that is 270 - 90 = 180 about (8, 8), so the first straight runs from (0, 8) to (0,
    // 52).
    const float a0 = glm::radians(startDeg[(c + 3) % 4] - 90);
    const Vec3 from = prevCentre + Vec3(std::cos(a0), 0, std::sin(a0)) * radius;
    const float a1 = glm::radians(startDeg[c]);
    const Vec3 to = centres[c] + Vec3(std::cos(a1), 0, std::sin(a1)) * radius;
    const float len = glm::distance(from, to);
    for (float d = 0; d < len; d += step) points.push_back(from + (to - from) * (d / len));
    // Stops short of 90 degrees because the next straight begins at that very point. Doubled
    // points would give a segment of length zero, and the distance check below divides by the
    // squared length.
    for (float turn = 0; turn < 90; turn += 30) {
      const float a = glm::radians(startDeg[c] - turn);
      points.push_back(centres[c] + Vec3(std::cos(a), 0, std::sin(a)) * radius);
    }
  }
  std::vector<platform::GameObject*> nodes;
  for (const Vec3& p : points) nodes.push_back(w.node(p));
  // Linked in a second pass, since a node can only name a successor that exists; the modulo joins
  // the last node to the first.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    nodes[i]->getComponent<Traffic_Node>()->NextNodes.push_back(
        nodes[(i + 1) % nodes.size()]->handle());
  }
  // Starts on the first point, so it is sent to the second node and not to the one it stands on.
  auto* bike = motorbike(w, w.spawnPoint(points[0], nodes[1]));
  float farthestOff = 0, travelled = 0;
  Vec3 last = bike->transform().position();
  for (int i = 0; i < 60 * 40; ++i) {
    w.frames(1);
    const Vec3 at = bike->transform().position();
    travelled += glm::distance(at, last);
    last = at;
    float off = 1e9f;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const Vec3 a = points[k], b = points[(k + 1) % points.size()];
      // The nearest point of the segment: the projection of the bike onto its line, held between
      // the two ends. Height is left out of the distance, and the smallest over all segments is
      // how far off the lane the bike is.
      const float t = glm::clamp(glm::dot(at - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
      off = std::min(off, glm::distance(Vec3(at.x, 0, at.z), a + (b - a) * t));
    }
    farthestOff = std::max(farthestOff, off);
    const Vec3 e = bike->transform().eulerAngles();
    // Angles may come as 0 to 360, so remainder turns 359 into -1 and a slight lean to either side
    // counts as small.
    ASSERT_LT(std::abs(std::remainder(e.z, 360.0f)), 5) << "rolled at frame " << i;
    ASSERT_LT(std::abs(std::remainder(e.x, 360.0f)), 5) << "pitched at frame " << i;
  }
  // One lap is four straights of 44 m and four quarter turns of about 12.6 m, some 226 m, so the
  // bike must cover about 294 m in its 40 s.
  EXPECT_GT(travelled, 1.3f * 4 * (side - 2 * radius + 3.14f * radius / 2));
  EXPECT_LT(farthestOff, 2.0f) << "ran wide of its lane";
}

TEST(Motorbike, DeadEndGoesHomeOnlyOnceItsSpawnPointIsClear) {
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 10}, 6, 4);
  platform::GameObject* spawn = w.spawnPoint({0, 0, 0}, nodes[0]);
  auto* bike = motorbike(w, spawn);
  w.player->transform().setPosition({0, 0, -200});
  for (int i = 0; i < 60 * 12 && !bike->waitingAtDeadEnd(); ++i) {
    w.frames(1);
    // Placed a second into the ride, when the bike has left its spawn point, so that the place is
    // taken by the time it wants to return.
    if (i == 60) w.block({0, 1, 0}, {1.8f, 2, 4}, "Untagged")->setTag("AICar");
  }
  ASSERT_TRUE(bike->waitingAtDeadEnd());
  w.frames(60);
  EXPECT_TRUE(bike->waitingAtDeadEnd()) << "put home on top of a car";
  EXPECT_TRUE(lightsOn(bike));
  // Works on a copy of the tagged list, because destroying objects may change the scene's own. The
  // check below spares the bike, should it carry the same tag.
  for (auto* o : std::vector<platform::GameObject*>(w.scene().objectsTagged("AICar"))) {
    if (o != &bike->gameObject()) w.scene().destroy(o);
  }
  w.frames(5);
  EXPECT_FALSE(bike->waitingAtDeadEnd());
  EXPECT_NEAR(bike->transform().position().z, 0, 0.5f);
  EXPECT_EQ(bike->currentNode.get(), nodes[0]);
}

}  // namespace

namespace {

// Head to head with a car that waits on it in turn (here: a car-sized block that never moves),
// a bike gives way after a while by going home; one held by the bus never does.
TEST(Motorbike, HeldByAVehicleForGoodGoesHomeButNeverForTheBus) {
  struct Case {
    const char* tag;
    bool goesHome;
  };
  for (const Case c : {Case{"TrafficVehicle", true}, Case{"PlayerFollow", false}}) {
    TrafficWorld w;
    w.player->transform().setPosition({300, 0, 0});
    auto nodes = w.chain({0, 0, 10}, 6, 20);
    auto* bike = motorbike(w, w.spawnPoint({0, 0, 0}, nodes[0]));
    w.block({0, 1, 30}, {1.8f, 2, 1}, c.tag);
    w.frames(60 * 8);
    // Past 15 m the bike has ridden up towards the block and has not yet been sent home, so the
    // wait below begins from the right state.
    ASSERT_GT(bike->transform().position().z, 15) << c.tag;
    ASSERT_FALSE(bike->waitingAtDeadEnd());
    bool wentHome = false;
    for (int i = 0; i < 60 * static_cast<int>(BikeTrafficHandler::kGiveWayAfter_s); ++i) {
      w.frames(1);
      // Checked on every frame, because a bike that went home rides off again and could be well
      // past 1 m when the loop ends.
      wentHome |= bike->transform().position().z < 1;
    }
    EXPECT_EQ(wentHome, c.goesHome) << c.tag;
  }
}

TEST(Motorbike, KnockedRoundGoesHomeAfterThreeSeconds) {
  TrafficWorld w;
  w.player->transform().setPosition({300, 0, 0});
  auto nodes = w.chain({0, 0, 10}, 6, 30);
  auto* bike = motorbike(w, w.spawnPoint({0, 0, 0}, nodes[0]));
  w.frames(60 * 4);
  const Vec3 at = bike->transform().position();
  ASSERT_GT(at.z, 12);
  // Only the heading changes: the bike stays on its route but faces back the way it came.
  bike->transform().setPositionAndRotation(at, platform::math::euler(0, 180, 0));
  w.frames(60 * 2);
  // Two seconds are less than the three it must stand turned round. The limit of 5 m leaves room
  // for some movement back towards the start.
  EXPECT_GT(bike->transform().position().z, 5) << "went home before it had stood turned round";
  bool wentHome = false;
  // Two more seconds at most, so the third second falls inside this loop.
  for (int i = 0; i < 60 * 2 && !wentHome; ++i) {
    w.frames(1);
    wentHome = bike->transform().position().z < 1;
  }
  EXPECT_TRUE(wentHome);
  // Home means the heading is restored too, not just the place; remainder lets 359.9 pass as -0.1.
  EXPECT_NEAR(std::remainder(bike->transform().eulerAngles().y, 360.0f), 0, 1);
}

}  // namespace
