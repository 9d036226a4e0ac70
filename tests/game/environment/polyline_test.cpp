// Ground-plane geometry: heading conventions, projection sides, offsets and junction curves.

#include <gtest/gtest.h>

#include <cmath>

#include "game/environment/polyline.h"

namespace world {
namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Heading, NorthIsPlusZEastIsPlusXAndRightTurnsArePositive) {
  expectNear(headingVector(0), {0, 0, 1});
  expectNear(headingVector(90), {1, 0, 0});
  expectNear(rightOf({0, 0, 1}), {1, 0, 0});
  expectNear(rightOf({1, 0, 0}), {0, 0, -1});
  EXPECT_NEAR(headingOf({-1, 0, 0}), 270.0f, 1e-4f);
  const struct {
    float a, b, delta;
  } cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {90, 0, -90}, {-90, 270, 0}};
  for (const auto& c : cases) EXPECT_NEAR(headingDelta(c.a, c.b), c.delta, 1e-3f) << c.a << c.b;
}

TEST(Polyline, ProjectionGivesDistanceAlongAndSide) {
  const Polyline line({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
  EXPECT_FLOAT_EQ(line.length(), 20.0f);
  Projection p = line.project({2, 0, 4});  // right of the northbound piece
  EXPECT_NEAR(p.along, 4.0f, 1e-4f);
  EXPECT_NEAR(p.lateral, 2.0f, 1e-4f);
  p = line.project({5, 0, 12});  // left of the eastbound piece
  EXPECT_NEAR(p.along, 15.0f, 1e-4f);
  EXPECT_NEAR(p.lateral, -2.0f, 1e-4f);
  expectNear(line.pointAt(15), {5, 0, 10});
  EXPECT_NEAR(line.headingAt(15), 90.0f, 1e-3f);
  expectNear(line.pointAt(-3), {0, 0, 0});  // clamped
  expectNear(line.pointAt(99), {10, 0, 10});
}

TEST(Polyline, OffsetKeepsItsDistanceRoundACorner) {
  const Polyline line({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
  const Polyline right = line.offset(1.5f);
  for (const glm::vec3& q : right.points()) EXPECT_NEAR(line.project(q).lateral, 1.5f, 1e-4f);
  const Polyline left = line.offset(-1.5f);
  for (const glm::vec3& q : left.points()) EXPECT_NEAR(line.project(q).lateral, -1.5f, 1e-4f);
  // The inside of the bend is shorter than the outside.
  EXPECT_LT(right.length(), line.length());
  EXPECT_GT(left.length(), line.length());
}

TEST(Polyline, SliceAndReverse) {
  const Polyline line({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
  const Polyline mid = line.slice(5, 15);
  EXPECT_NEAR(mid.length(), 10.0f, 1e-4f);
  expectNear(mid.points().front(), {0, 0, 5});
  expectNear(mid.points().back(), {5, 0, 10});
  EXPECT_EQ(mid.points().size(), 3u);
  const Polyline back = line.reversed();
  expectNear(back.points().front(), {10, 0, 10});
  EXPECT_NEAR(back.headingAt(0), 270.0f, 1e-3f);
  // Repeated points are dropped, so every piece has a direction.
  EXPECT_EQ(Polyline({{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}).points().size(), 2u);
}

TEST(JunctionCurve, ASymmetricRightTurnIsAQuarterCircle) {
  // Northbound at (0, 0) turning right to eastbound at (6, 6): centre (6, 0), radius 6.
  const Polyline c = junctionCurve({0, 0, 0}, 0, {6, 0, 6}, 90, 0.5f);
  expectNear(c.points().front(), {0, 0, 0});
  expectNear(c.points().back(), {6, 0, 6});
  for (const glm::vec3& p : c.points()) {
    EXPECT_NEAR(glm::length(p - glm::vec3(6, 0, 0)), 6.0f, 0.02f);
  }
  EXPECT_NEAR(c.length(), 6.0f * 3.14159265f / 2, 0.05f);
  EXPECT_NEAR(c.headingAt(0), 0.0f, 3.0f);
  EXPECT_NEAR(c.headingAt(c.length()), 90.0f, 3.0f);
}

TEST(JunctionCurve, UnevenCornerStillLeavesAndArrivesAlongItsLanes) {
  // A left turn whose exit lies much farther across than ahead.
  const Polyline c = junctionCurve({0, 0, 0}, 0, {-14, 0, 5}, 270, 1.0f);
  EXPECT_NEAR(headingDelta(c.headingAt(0), 0), 0.0f, 3.0f);
  EXPECT_NEAR(headingDelta(c.headingAt(c.length()), 270), 0.0f, 3.0f);
  const auto& pts = c.points();
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    const float bend = headingDelta(headingOf(pts[i] - pts[i - 1]), headingOf(pts[i + 1] - pts[i]));
    EXPECT_LE(bend, 0.01f);  // a left turn never bends right
    EXPECT_GT(bend, -8.0f);
  }
  // Straight on is a straight line.
  const Polyline s = junctionCurve({0, 0, 0}, 90, {20, 0, 0}, 90, 1.0f);
  EXPECT_NEAR(s.length(), 20.0f, 1e-3f);
}

}  // namespace
}  // namespace world

// The storage-keeping slice gives exactly the slice, whatever the line held before.
TEST(PolylineSliceInto, SameAsSlice) {
  using world::Polyline;
  const Polyline line({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {25, 0, 10}, {25, 0, 40}});
  Polyline out({{5, 0, 5}, {6, 0, 6}, {7, 0, 9}});
  const std::pair<float, float> ranges[] = {{0, 70},  {3, 12},  {10, 10},   {-5, 200},
                                            {20, 21}, {10, 20}, {69.5f, 70}};
  for (const auto& [from, to] : ranges) {
    line.sliceInto(from, to, out);
    const Polyline expected = line.slice(from, to);
    EXPECT_EQ(out.points(), expected.points()) << from << " .. " << to;
    EXPECT_EQ(out.cumulative(), expected.cumulative()) << from << " .. " << to;
  }
}
