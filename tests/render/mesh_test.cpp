// Code-made meshes: every shape must face outwards (the renderer culls back faces), have unit
// normals and the bounds its parameters ask for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/texture.h"

using namespace platform;

namespace {

// Front faces run clockwise, for which cross(b - a, c - a) points along the face normal.
void expectFrontFacing(const Mesh& mesh, const std::string& what) {
  // Indices are read in threes, so the list is taken to hold whole triangles; v[idx[i]] has no
  // range check of its own.
  const auto& v = mesh.vertices();
  const auto& idx = mesh.indices();
  int bad = 0;
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
    const Vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
    // A triangle with almost no area has no usable direction, so it is skipped rather than counted
    // as wound the wrong way.
    if (glm::length(facing) < 1e-9f) continue;
    // Only the first corner's normal is compared. A dot product of zero counts as bad too, so a
    // normal lying in the triangle's plane fails.
    if (glm::dot(facing, a.normal) <= 0) ++bad;
  }
  EXPECT_EQ(bad, 0) << what << ": triangles wound against their normal";
}

// For shapes that are convex around their bounds centre: normals point away from it.
void expectOutward(const Mesh& mesh, const std::string& what) {
  // The centre of the bounds serves as the inside point, which holds only while the shape
  // surrounds it.
  const Vec3 c = mesh.bounds().center;
  const auto& v = mesh.vertices();
  const auto& idx = mesh.indices();
  int bad = 0;
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    const Vec3 centroid =
        (v[idx[i]].position + v[idx[i + 1]].position + v[idx[i + 2]].position) / 3.0f;
    // On a 2 wide box the +x face has its centroid 1 to the right of the centre, so the dot
    // product with (1, 0, 0) is 1. A normal turned inwards would give -1.
    if (glm::dot(v[idx[i]].normal, centroid - c) <= 0) ++bad;
  }
  EXPECT_EQ(bad, 0) << what << ": normals pointing inwards";
}

// Sums half the cross product's length per triangle. Winding does not affect the result, and
// overlapping triangles add up instead of cancelling, so doubled faces show as extra area.
float surfaceArea(const Mesh& mesh) {
  float a = 0;
  const auto& v = mesh.vertices();
  const auto& idx = mesh.indices();
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    a += 0.5f * glm::length(glm::cross(v[idx[i + 1]].position - v[idx[i]].position,
                                       v[idx[i + 2]].position - v[idx[i]].position));
  }
  return a;
}

void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

// Runs the same checks over a table of shapes, each built by its own lambda so that the failure
// message can carry the shape's name.
TEST(MeshBuilder, EveryShapeFacesOutwardWithUnitNormalsAndExpectedBounds) {
  struct Case {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 size;
    // False for the flat shapes: their centroids lie in the same plane as the bounds centre, so
    // expectOutward would get a dot product of 0 and reject them.
    bool convex;
  };
  // The outline's two coordinates become x and z, and the extrusion height becomes y: this 2x2
  // square pulled up by 5 measures {2, 5, 2}.
  const std::vector<Vec2> square = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  const Case cases[] = {
      {"box", [] { return meshes::box(Vec3(2, 3, 4)); }, {2, 3, 4}, true},
      {"cylinder", [] { return meshes::cylinder(1, 2, 16); }, {2, 2, 2}, true},
      {"disc", [] { return meshes::disc(1.5f, 24); }, {3, 0, 3}, false},
      {"cone", [] { return meshes::cone(1, 3, 12); }, {2, 3, 2}, true},
      {"sphere", [] { return meshes::sphere(1.5f, 6, 12); }, {3, 3, 3}, true},
      {"plane", [] { return meshes::plane(4, 6, 3); }, {4, 0, 6}, false},
      {"quad", [] { return meshes::quad(2, 1); }, {2, 1, 0}, false},
      {"extrude", [&] { return meshes::extrude(square, 5, Vec4(1), true); }, {2, 5, 2}, true},
  };
  for (const Case& c : cases) {
    auto mesh = c.make();
    // An empty mesh would pass the loops below without checking anything, so it stops the test
    // here.
    ASSERT_GT(mesh->triangleCount(), 0u) << c.name;
    expectFrontFacing(*mesh, c.name);
    if (c.convex) expectOutward(*mesh, c.name);
    for (const Vertex& v : mesh->vertices()) {
      ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
      ASSERT_GE(v.uv2.x, -1e-4f) << c.name;
      ASSERT_LE(v.uv2.x, 1 + 1e-4f) << c.name;
    }
    // The round shapes use 12, 16 or 24 segments, all multiples of four, so a ring with a corner
    // on the x axis has one on z too and spans its full diameter both ways.
    const Vec3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 0.05f) << c.name;
    EXPECT_NEAR(size.y, c.size.y, 0.05f) << c.name;
    EXPECT_NEAR(size.z, c.size.z, 0.05f) << c.name;
  }
}

// Six faces with four corners of their own make 24 vertices, because a corner shared between faces
// could not hold three different normals. Two triangles per face make 12.
TEST(MeshBuilder, BoxIsTwentyFourCornersAndTwelveTriangles) {
  auto box = meshes::box(Vec3(1), Vec4(1, 0, 0, 1));
  EXPECT_EQ(box->vertexCount(), 24u);
  EXPECT_EQ(box->triangleCount(), 12u);
  EXPECT_NEAR(surfaceArea(*box), 6.0f, 1e-4f);
  for (const Vertex& v : box->vertices()) EXPECT_EQ(v.color, Vec4(1, 0, 0, 1));
}

TEST(MeshBuilder, PlaneFacesUpAndQuadFacesTheCamera) {
  auto plane = meshes::plane(2, 2, 4);
  auto quad = meshes::quad();
  // Four cells along each side give 16 cells of two triangles.
  EXPECT_EQ(plane->triangleCount(), 32u);
  for (const Vertex& v : plane->vertices()) expectVec(v.normal, {0, 1, 0});
  for (const Vertex& v : quad->vertices()) expectVec(v.normal, {0, 0, -1});
}

// A negative size counts by its magnitude, so -2 gives a width of 2, while a zero size still
// leaves some thickness.
TEST(MeshBuilder, BadSizesAndCountsGiveSmallValidShapes) {
  auto box = meshes::box(Vec3(-2, 0, 1));
  EXPECT_EQ(box->triangleCount(), 12u);
  EXPECT_NEAR(box->bounds().size().x, 2.0f, 1e-4f);
  EXPECT_GT(box->bounds().size().y, 0.0f);
  // Each segment has two wall triangles and one in each cap, so three segments give 12.
  EXPECT_EQ(meshes::cylinder(1, 1, 0)->triangleCount(), 3u * 4u);  // raised to 3 segments
  EXPECT_GT(meshes::sphere(1, 0, 0)->triangleCount(), 0u);
}

TEST(MeshBuilder, ExtrudeKeepsAConcaveOutlinesArea) {
  // An L: 2x2 square with the top-right 1x1 missing, area 3.
  const std::vector<Vec2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  // The same corners in the opposite order: callers may wind an outline either way and must get
  // the same area and facing.
  std::vector<Vec2> reversed(ell.rbegin(), ell.rend());
  for (const auto& outline : {ell, reversed}) {
    auto tris = meshes::triangulate(outline);
    // Cutting a simple polygon of n corners gives n - 2 triangles, here 4 with 12 indices. The
    // assertion also keeps the loop below from reading past the end.
    ASSERT_EQ(tris.size(), 3u * (outline.size() - 2));
    float area = 0;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
      const Vec2 a = outline[tris[i]], b = outline[tris[i + 1]], c = outline[tris[i + 2]];
      // The absolute value ignores winding, so a triangle that covered the notch or overlapped
      // another would push the sum above 3.
      area += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    EXPECT_NEAR(area, 3.0f, 1e-4f);

    auto prism = meshes::extrude(outline, 2.0f, Vec4(1), true);
    expectFrontFacing(*prism, "L prism");
    // Two caps of area 3 plus walls of perimeter 8 times height 2.
    EXPECT_NEAR(surfaceArea(*prism), 2 * 3 + 8 * 2, 1e-3f);
    // The top cap faces up, the bottom down.
    int up = 0, down = 0;
    // The walls' normals are horizontal, so only cap vertices are counted: six outline corners in
    // each cap, not shared with the walls.
    for (const Vertex& v : prism->vertices()) {
      up += v.normal.y > 0.99f;
      down += v.normal.y < -0.99f;
    }
    EXPECT_EQ(up, 6);
    EXPECT_EQ(down, 6);
  }
}

TEST(MeshBuilder, ExtrudeOfADegenerateOutlineIsEmpty) {
  EXPECT_EQ(meshes::extrude({}, 1)->triangleCount(), 0u);
  EXPECT_EQ(meshes::extrude({{0, 0}, {1, 1}}, 1)->triangleCount(), 0u);
  EXPECT_EQ(meshes::extrude({{0, 0}, {1, 1}, {2, 2}}, 1)->triangleCount(), 0u);  // collinear
  // A closing point repeating the first is not an extra corner.
  auto closed = meshes::extrude({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1);
  // Four walls of two triangles plus a single two-triangle cap, as the bottom cap is not requested
  // here, make 10. Counting the repeated point would add a fifth wall.
  EXPECT_EQ(closed->triangleCount(), 4u * 2u + 2u);
}

TEST(MeshBuilder, MergePlacesTintsAndKeepsMirroredPartsFrontFacing) {
  auto box = meshes::box(Vec3(1));
  std::vector<meshes::BatchPart> parts;
  parts.push_back({box, math::trs(Vec3(10, 0, 0), math::identity(), Vec3(1)), Vec4(1, 0, 0, 1)});
  // The scale of -1 on x mirrors this part, which reverses its winding; merge has to turn the
  // triangles back for the facing check to pass.
  parts.push_back(
      {box, math::trs(Vec3(-10, 0, 0), math::euler(0, 45, 0), Vec3(-1, 2, 1)), Vec4(0, 1, 0, 1)});
  // A part without a mesh adds nothing, so the totals below are those of two boxes.
  parts.push_back({nullptr, Mat4(1), Vec4(1)});
  auto merged = meshes::merge(parts);
  EXPECT_EQ(merged->vertexCount(), 48u);
  EXPECT_EQ(merged->triangleCount(), 24u);
  expectFrontFacing(*merged, "merged");
  EXPECT_NEAR(merged->bounds().max().x, 10.5f, 1e-4f);
  EXPECT_NEAR(merged->bounds().max().y, 1.0f, 1e-4f);  // the second box is 2 tall
  EXPECT_EQ(merged->vertices()[0].color, Vec4(1, 0, 0, 1));
  // Parts are appended in order, so vertex 24 is the first of the second box.
  EXPECT_EQ(merged->vertices()[24].color, Vec4(0, 1, 0, 1));
  // The uneven scale (-1, 2, 1) would leave normals stretched or shrunk if they were not
  // normalized again.
  for (const Vertex& v : merged->vertices()) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

TEST(Mesh, SetGeometryDropsTrianglesWithBadIndices) {
  std::vector<Vertex> v(3);
  v[1].position = Vec3(0, 1, 0);
  v[2].position = Vec3(1, 0, 0);
  // Three vertices allow indices 0 to 2: the first triangle stays, the second goes because of the
  // 7, and the trailing 2, 1 is not a whole triangle.
  Mesh mesh(v, {0, 1, 2, 0, 1, 7, 2, 1});
  EXPECT_EQ(mesh.indices(), (std::vector<std::uint32_t>{0, 1, 2}));
  const auto before = mesh.version();
  mesh.mutableVertices()[2].position = Vec3(5, 0, 0);
  // Editing through mutableVertices has to be followed by markChanged, after which the version is
  // higher and the bounds include the moved corner.
  mesh.markChanged();
  EXPECT_GT(mesh.version(), before);
  EXPECT_NEAR(mesh.bounds().max().x, 5.0f, 1e-6f);
}

TEST(Mesh, ReleasedGeometryKeepsItsCountsBoundsAndVersionUntilReplaced) {
  auto mesh = meshes::box(Vec3(2, 4, 6));
  // Copied before the release, so that later values are compared with the state the mesh had while
  // it still held its vertices.
  const Bounds bounds = mesh->bounds();
  const std::uint64_t version = mesh->version();
  mesh->releaseGeometry();
  EXPECT_TRUE(mesh->geometryReleased());
  EXPECT_TRUE(mesh->vertices().empty());
  EXPECT_EQ(mesh->vertexCount(), 24u);
  EXPECT_EQ(mesh->triangleCount(), 12u);
  EXPECT_EQ(mesh->indexCount(), 36u);
  // Edits in place have nothing to edit: no new version (which would ask for an upload of
  // nothing) and no lost bounds.
  mesh->tint(Vec4(0.5f));
  mesh->recalculateNormals();
  mesh->markChanged();
  EXPECT_EQ(mesh->version(), version);
  EXPECT_EQ(mesh->bounds().center, bounds.center);
  EXPECT_EQ(mesh->bounds().extents, bounds.extents);
  // New geometry is a mesh like any other again.
  mesh->setGeometry(meshes::box()->vertices(), meshes::box()->indices());
  EXPECT_FALSE(mesh->geometryReleased());
  EXPECT_EQ(mesh->vertices().size(), 24u);
  // The version goes on rising from its old value instead of restarting, so anything that
  // remembers the earlier number can tell that the geometry is new.
  EXPECT_GT(mesh->version(), version);
  EXPECT_NEAR(mesh->bounds().extents.z, 0.5f, 1e-6f);
}

TEST(Bounds, TransformedBoxHoldsTheRotatedCorners) {
  Bounds b{Vec3(1, 0, 0), Vec3(1, 0.5f, 0.25f)};
  const Mat4 m = math::trs(Vec3(0, 2, 0), math::euler(0, 90, 0), Vec3(2));
  const Bounds t = b.transformed(m);
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the signs of x, y and z: i = 5 is the corner at +x, -y, +z.
    const Vec3 corner = b.center + b.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const Vec3 moved = Vec3(m * Vec4(corner, 1));
    EXPECT_TRUE(Bounds({t.center, t.extents + Vec3(1e-4f)}).contains(moved));
  }
  // Scaling by 2 turns the half sizes (1, 0.5, 0.25) into (2, 1, 0.5), and the quarter turn about
  // y swaps x and z.
  expectVec(t.extents, Vec3(0.5f, 1.0f, 2.0f));
}

TEST(Texture, GeneratorsAndOutOfRangePixels) {
  // Sizes below 1 are raised to 1, so even this texture has one pixel, white from the start.
  Texture t(0, -3);
  EXPECT_EQ(t.width(), 1);
  EXPECT_EQ(t.height(), 1);
  t.setPixel(5, 5, Vec4(0));  // ignored
  EXPECT_EQ(t.pixel(9, 9), Vec4(1));
  // Two checks across 8 pixels make each 4 wide, so x = 4 starts the other colour and (4, 4) is
  // back to the first.
  auto checker = Texture::checker(8, 2, Vec4(0, 0, 0, 1), Vec4(1));
  EXPECT_EQ(checker->pixel(0, 0), Vec4(0, 0, 0, 1));
  EXPECT_EQ(checker->pixel(4, 0), Vec4(1));
  EXPECT_EQ(checker->pixel(4, 4), Vec4(0, 0, 0, 1));
  auto g = Texture::verticalGradient(1, 3, Vec4(1), Vec4(0, 0, 0, 1));
  // The middle of three rows lies halfway between 1 and 0; the tolerance leaves room for rounding.
  EXPECT_NEAR(g->pixel(0, 1).r, 0.5f, 0.01f);
}
