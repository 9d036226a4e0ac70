/*
 * Checks the vector, rotation and scalar helpers and the seeded random numbers against values
 * worked out by hand. Angles are in degrees. Rotations are mostly judged by where they send a
 * known axis, because different angle triples can describe the same rotation.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/core/random.h"

using namespace platform;
namespace m = platform::math;

namespace {
void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Math, YawTurnsForwardTowardsRight) {
  expectVec(m::euler(0, 90, 0) * m::kForward, Vec3(1, 0, 0));
  expectVec(m::euler(90, 0, 0) * m::kForward, Vec3(0, -1, 0));  // pitch down
  expectVec(m::euler(0, 0, 90) * m::kRight, Vec3(0, 1, 0));
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 135, 300}, {89, 10, 0}};
  for (const Vec3& e : cases) {
    Quat q = m::euler(e);
    // Compares the two rotations and not the angles, since a triple may come back in another form.
    // The case with 89 sits close to straight down, where yaw and roll nearly merge.
    Quat back = m::euler(m::eulerAngles(q));
    EXPECT_LT(m::angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
  expectVec(m::eulerAngles(m::euler(10, 20, 30)), Vec3(10, 20, 30), 1e-2f);
}

TEST(Math, LookRotationFacesTheDirection) {
  Vec3 dir = glm::normalize(Vec3(3, 1, -2));
  expectVec(m::lookRotation(dir) * m::kForward, dir);
  expectVec(m::lookRotation(Vec3(0, 0, 1)) * m::kUp, Vec3(0, 1, 0));
}

TEST(Math, ScalarHelpers) {
  struct Case {
    float got, want;
  } cases[] = {
      {m::lerp(0, 10, 0.25f), 2.5f},
      {m::lerp(0, 10, 2), 10},
      {m::inverseLerp(10, 20, 15), 0.5f},
      {m::inverseLerp(5, 5, 7), 0},
      {m::pingPong(3, 2), 1},
      {m::pingPong(5, 2), 1},
      {m::repeat(-1, 360), 359},
      {m::deltaAngle(350, 10), 20},
      {m::lerpAngle(350, 10, 0.5f), 360},
      {m::moveTowards(0, 10, 3), 3},
      {m::moveTowards(9, 10, 3), 10},
      {m::lerpAngle(10, 350, 0.5f), 0},
  };
  // The table covers the edges: lerp clamps t = 2 to the end, an empty inverseLerp range gives 0,
  // and pingPong(5, 2) has a period of 4 and so gives 1. lerpAngle takes the short way without
  // wrapping: 350 + 20 / 2 = 360.
  for (auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f);
}

TEST(Math, SmoothDampReachesTargetWithoutOvershoot) {
  float v = 0, x = 0;
  float maxSeen = 0;
  for (int i = 0; i < 600; ++i) {
    // v carries the velocity from step to step. 600 steps are 10 s, over 30 times the smoothing
    // time.
    x = m::smoothDamp(x, 10, v, 0.3f, 1.0f / 60);
    maxSeen = std::max(maxSeen, x);
  }
  EXPECT_NEAR(x, 10, 1e-3f);
  EXPECT_LE(maxSeen, 10.0001f);
}

TEST(Math, SlerpKeepsLengthAndDirection) {
  Vec3 mid = m::slerp(Vec3(2, 0, 0), Vec3(0, 0, 2), 0.5f);
  // A straight blend would pass through (1, 0, 1), with a length of only 1.41.
  EXPECT_NEAR(glm::length(mid), 2, 1e-4f);
  expectVec(glm::normalize(mid), glm::normalize(Vec3(1, 0, 1)));
}

TEST(Random, SameSeedSameNumbers) {
  Random a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    differs |= x != c.range(0, 1000);
    float f = a.range(2.0f, 3.0f);
    // Drawn and thrown away to keep b and c in step with a.
    b.range(2.0f, 3.0f);
    c.range(2.0f, 3.0f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LE(f, 3.0f);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.range(5, 5), 5);
}
