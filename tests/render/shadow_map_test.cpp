// Where the sun's shadow map lies: what it covers, that it holds still under a camera moving
// less than a texel, and what each quality level gets.
#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "platform/render/shadow_map.h"

using namespace platform;

namespace {
Vec3 project(const Mat4& m, const Vec3& p) {
  const Vec4 c = m * Vec4(p, 1);
  return Vec3(c) / c.w;
}
}  // namespace

TEST(ShadowMap, CoversTheSquareAroundTheFocusAndOrdersDepthAlongTheLight) {
  const Vec3 sun = glm::normalize(Vec3(-0.5f, -0.8f, 0.3f));
  const Vec3 focus(100, 0, -40);
  const Mat4 m = shadowViewProjection(sun, focus, 50, 400, 1024);
  for (const Vec3& p : {focus, focus + Vec3(30, 0, 30), focus + Vec3(-30, 25, -30)}) {
    const Vec3 ndc = project(m, p);
    EXPECT_LT(std::abs(ndc.x), 1) << p.x << "," << p.z;
    EXPECT_LT(std::abs(ndc.y), 1);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
  }
  EXPECT_NEAR(project(m, focus).x, 0, 0.01f);
  EXPECT_GT(std::abs(project(m, focus + Vec3(200, 0, 0)).x), 1) << "far off the square";
  // A point further along the light's travel is deeper: its caster lies nearer the sun.
  EXPECT_GT(project(m, focus + sun * 10.0f).z, project(m, focus).z);
  // Straight down works too.
  const Mat4 down = shadowViewProjection({0, -1, 0}, focus, 50, 400, 1024);
  EXPECT_NEAR(project(down, focus).x, 0, 0.01f);
  EXPECT_FALSE(std::isnan(project(down, focus).z));
}

TEST(ShadowMap, HoldsStillWhileTheFocusMovesWithinATexel) {
  const Vec3 sun = glm::normalize(Vec3(0.4f, -1, 0.2f));
  const float texel = 100.0f / 1024;
  const Vec3 at(12.3f, 0, 45.6f);
  const Mat4 a = shadowViewProjection(sun, at, 50, 400, 1024);
  int same = 0, moved = 0;
  for (int i = 1; i <= 20; ++i) {
    const Mat4 b = shadowViewProjection(sun, at + Vec3(texel * 0.05f * i, 0, 0), 50, 400, 1024);
    // A fixed world point lands on the map either where it did or a whole texel away.
    const Vec3 pa = project(a, {20, 0, 50}), pb = project(b, {20, 0, 50});
    const float shift = (pb.x - pa.x) * 1024 / 2;
    EXPECT_NEAR(shift, std::round(shift), 1e-2f) << i;
    (std::abs(shift) < 1e-3f ? same : moved)++;
  }
  EXPECT_GT(same, 0);
}

TEST(ShadowMap, QualityLevelsGiveNoneThenSmallerThenBiggerMaps) {
  EXPECT_EQ(shadowSettings(0, false).size, 0) << "off at the lowest level";
  EXPECT_EQ(shadowSettings(0, true).size, 0);
  EXPECT_GT(shadowSettings(1, true).size, 0) << "on at the default level";
  EXPECT_LE(shadowSettings(1, true).size, shadowSettings(1, false).size);
  EXPECT_GE(shadowSettings(2, true).size, shadowSettings(1, true).size);
  EXPECT_GT(shadowSettings(2, true).radius_m, shadowSettings(1, true).radius_m);
  // Wherever there are shadows, the near cascade is the finer one, by three times or more.
  for (int level = 1; level <= 2; ++level) {
    for (bool software : {false, true}) {
      const ShadowSettings s = shadowSettings(level, software);
      EXPECT_LE(s.nearRadius_m * 3, s.radius_m) << "level " << level;
      EXPECT_GT(s.nearRadius_m, 12) << "it holds the bus and the road around it";
    }
  }
}

TEST(ShadowMap, TheFocusLiesAheadOfTheEyeOnTheGround) {
  const Vec3 f = shadowFocus({10, 5, 10}, glm::normalize(Vec3(0, -0.3f, 1)), 50);
  EXPECT_FLOAT_EQ(f.y, 0);
  EXPECT_GT(f.z, 10);
  EXPECT_NEAR(f.x, 10, 1e-4f);
  // Looking straight down still gives a point.
  const Vec3 g = shadowFocus({10, 5, 10}, {0, -1, 0}, 50);
  EXPECT_FALSE(std::isnan(g.x));
}

TEST(ShadowMap, ASoftwareRendererLeavesBakedCastersOutBelowTheHighestLevel) {
  EXPECT_FALSE(qualitySettings(1, true).shadowBakedCasters);
  EXPECT_TRUE(qualitySettings(2, true).shadowBakedCasters);
  EXPECT_TRUE(qualitySettings(1, false).shadowBakedCasters);
}
