// The light bake: rays against boxes, what a texel sees of the sky and the sun, the atlas that
// gives every face its own texels, and the cache that keeps a bake between runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "platform/render/light_bake.h"
#include "platform/render/mesh_builder.h"

using namespace platform;

namespace {

BakeBox boxAt(Vec3 lo, Vec3 hi) {
  return {lo, hi};
}

std::filesystem::path freshFolder(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("citybus-bake-" + name + "-" +
                    std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

// --- Rays ---------------------------------------------------------------------------------------

TEST(OccluderGrid, RaysFindTheNearestBoxAcrossCells) {
  // Boxes in different grid cells along one line, the nearer one second in the list.
  OccluderGrid grid({boxAt({40, 0, -1}, {42, 10, 1}), boxAt({20, 0, -1}, {22, 10, 1}),
                     boxAt({0, 0, 30}, {5, 50, 35})},
                    8);
  struct Case {
    Vec3 origin, dir;
    float reach, expected;  // -1: a miss
  } cases[] = {
      {{0, 1, 0}, {1, 0, 0}, 100, 20},   // first of two boxes in a row
      {{30, 1, 0}, {1, 0, 0}, 100, 10},  // past the first
      {{0, 1, 0}, {1, 0, 0}, 15, -1},    // short of it
      {{0, 11, 0}, {1, 0, 0}, 100, -1},  // over the tops
      {{21, 1, 0}, {1, 0, 0}, 100, 0},   // starting inside
      {{0, 1, 0}, {-1, 0, 0}, 100, -1},  // the other way
      {{2, 1, 0}, {0, 0, 1}, 100, 30},   // along z into the tall one
  };
  for (const Case& c : cases) {
    const float t = grid.hit(c.origin, glm::normalize(c.dir), c.reach);
    if (c.expected < 0) {
      EXPECT_LT(t, 0) << c.origin.x << "," << c.origin.y << "," << c.origin.z;
    } else {
      EXPECT_NEAR(t, c.expected, 1e-3f) << c.origin.x << "," << c.origin.y << "," << c.origin.z;
    }
  }
  // A slanting ray from high up comes down onto the tall box's top.
  const Vec3 d = glm::normalize(Vec3(0, -1, 1));
  const float t = grid.hit({2, 80, 0}, d, 500);
  ASSERT_GT(t, 0);
  const Vec3 p = Vec3(2, 80, 0) + d * t;
  EXPECT_NEAR(p.y, 50, 0.01f);
  EXPECT_GE(p.z, 30 - 0.01f);
  EXPECT_FLOAT_EQ(grid.topAt(2, 32), 50);
  EXPECT_FLOAT_EQ(grid.topAt(10, 10), 0);
}

TEST(OccluderGrid, NoBoxesMeansNothingIsHit) {
  OccluderGrid grid({});
  EXPECT_LT(grid.hit({0, 1, 0}, {1, 0, 0}, 100), 0);
  EXPECT_FLOAT_EQ(grid.topAt(0, 0), 0);
}

TEST(BakeVisibility, CornersAreDarkerAndShadowsFallAwayFromTheSun) {
  // One tall building; the sun comes from +x, low, so its shadow falls toward -x.
  OccluderGrid grid({boxAt({-5, 0, -5}, {5, 20, 5})});
  std::vector<BakeSample> s(6);
  s[0] = {{-6, 0, 0}, {0, 1, 0}, true};    // at the foot of the shaded wall
  s[1] = {{-60, 0, 0}, {0, 1, 0}, true};   // out in the open, far away
  s[2] = {{-15, 0, 0}, {0, 1, 0}, true};   // in the shadow, off the wall
  s[3] = {{6, 0, 0}, {0, 1, 0}, true};     // at the foot of the sunny wall
  s[4] = {{-5, 10, 0}, {-1, 0, 0}, true};  // on the wall facing away from the sun
  s[5] = {{0, 0, 0}, {0, 1, 0}, false};    // an unused texel
  BakeOptions o;
  o.sunDirections = {glm::normalize(Vec3(-1, -1, 0))};
  o.threads = 1;
  const auto vis = bakeVisibility(s, grid, o);
  ASSERT_EQ(vis.size(), s.size() * 2);
  auto sky = [&](int i) { return vis[i * 2]; };
  auto sun = [&](int i) { return vis[i * 2 + 1]; };
  EXPECT_LT(sky(0), sky(1) - 40) << "the foot of a wall sees less sky than the open";
  EXPECT_LT(sky(0), sky(2));
  EXPECT_EQ(sky(1), 255);
  EXPECT_EQ(sun(2), 0) << "shadow of the building";
  EXPECT_EQ(sun(1), 255);
  EXPECT_EQ(sun(3), 255);
  // A face turned from the sun is left to the lighting (no baked shadow on top of its own).
  EXPECT_EQ(sun(4), 255);
  EXPECT_EQ(sky(5), 255);
  EXPECT_EQ(sun(5), 255);
}

// A texel with an extent finds the sun from points over it: where the shadow's edge crosses
// it, it is partly lit; its points inside a box (ground by a wall) do not count.
TEST(BakeVisibility, ATexelTheShadowsEdgeCrossesIsPartlyLit) {
  // The sun from +x at 45 degrees: the 20 m box's shadow reaches to x = -24.94 on the ground.
  OccluderGrid grid({boxAt({-5, 0, -5}, {5, 20, 5})});
  const Vec3 du(1, 0, 0), dv(0, 0, 1);
  struct Case {
    const char* what;
    Vec3 at;
    bool spread;
    int lo, hi;  // the sun's byte, inclusive
  } cases[] = {
      {"on the shadow's edge", {-25, 0, 0}, true, 64, 192},
      {"the same point alone", {-25, 0, 0}, false, 255, 255},
      {"well inside the shadow", {-15, 0, 0}, true, 0, 0},
      {"well outside it", {-30, 0, 0}, true, 255, 255},
      {"half inside the sunny wall", {5.2f, 0, 0}, true, 255, 255},
      {"half inside the shaded wall", {-5.2f, 0, 0}, true, 0, 0},
  };
  std::vector<BakeSample> s;
  for (const Case& c : cases) {
    BakeSample b{c.at, {0, 1, 0}, true};
    if (c.spread) {
      b.spanU = du;
      b.spanV = dv;
    }
    s.push_back(b);
  }
  BakeOptions o;
  o.sunDirections = {glm::normalize(Vec3(-1, -1, 0))};
  o.threads = 1;
  const auto vis = bakeVisibility(s, grid, o);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const int sun = vis[i * 2 + 1];
    EXPECT_GE(sun, cases[i].lo) << cases[i].what;
    EXPECT_LE(sun, cases[i].hi) << cases[i].what;
  }
}

TEST(BakeVisibility, ThreadsGiveTheSameBytes) {
  std::vector<BakeBox> boxes;
  for (int i = 0; i < 12; ++i) {
    boxes.push_back(boxAt({i * 12.0f, 0, 0}, {i * 12.0f + 8, 6.0f + i * 2, 9}));
  }
  OccluderGrid grid(boxes);
  std::vector<BakeSample> s;
  for (int z = 0; z < 90; ++z) {
    for (int x = 0; x < 100; ++x) s.push_back({{x * 1.5f - 5, 0, z * 0.3f - 10}, {0, 1, 0}, true});
  }
  BakeOptions o;
  o.sunDirections = {glm::normalize(Vec3(0.3f, -1, 0.5f))};
  o.threads = 1;
  const auto one = bakeVisibility(s, grid, o);
  o.threads = 4;
  EXPECT_EQ(bakeVisibility(s, grid, o), one);
}

// --- Atlas --------------------------------------------------------------------------------------

TEST(LightmapAtlas, EveryFaceGetsItsOwnTexelsAndTheyMapBackOntoTheFace) {
  auto small = meshes::box({2, 3, 4});
  auto big = meshes::box({20, 3, 3});  // its four long faces get bigger cells
  LightmapAtlas atlas(64, 4, 8, 14);
  const auto v0 = small->version();
  atlas.add(*small);
  atlas.add(*big);
  EXPECT_GT(small->version(), v0) << "the renderer must upload the new uv2";
  const Vec4 st = atlas.scaleOffset();
  ASSERT_GT(atlas.height(), 0);
  const auto samples = atlas.samples();
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(atlas.width() * atlas.height()));
  std::set<std::tuple<int, int>> texelsOfFaces;
  for (const auto* mesh : {small.get(), big.get()}) {
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    // Faces are quads: two triangles, one cell; no cell is shared with another face.
    std::set<std::tuple<int, int>> cellsOfMesh;
    for (std::size_t t = 0; t < idx.size(); t += 6) {
      Vec2 lo(1e9f), hi(-1e9f);
      for (std::size_t k = 0; k < 6; ++k) {
        const Vertex& p = v[idx[t + k]];
        const Vec2 uv = p.uv2 * Vec2(st.x, st.y) + Vec2(st.z, st.w);
        EXPECT_GE(uv.x, 0);
        EXPECT_LE(uv.x, 1);
        EXPECT_GE(uv.y, 0);
        EXPECT_LE(uv.y, 1);
        lo = glm::min(lo, p.uv2);
        hi = glm::max(hi, p.uv2);
        // The texel under each corner holds that corner of the face.
        const int tx = static_cast<int>(p.uv2.x), ty = static_cast<int>(p.uv2.y);
        const BakeSample& s = samples[static_cast<std::size_t>(ty) * atlas.width() + tx];
        EXPECT_TRUE(s.used);
        EXPECT_NEAR(glm::distance(s.position, p.position), 0, 1e-3f);
        EXPECT_NEAR(glm::dot(s.normal, p.normal), 1, 1e-4f);
      }
      // Corners sit on texel centres, half a texel in from the cell's edge.
      EXPECT_FLOAT_EQ(lo.x - std::floor(lo.x), 0.5f);
      for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y) {
        for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
          EXPECT_TRUE(texelsOfFaces.insert({x, y}).second)
              << "texel " << x << "," << y << " shared";
        }
      }
    }
  }
  EXPECT_EQ(texelsOfFaces.size(), 6u * 16 + 4u * 64 + 2u * 16)
      << "small faces 4x4 texels; the long box's four long faces 8x8, its two ends 4x4";
}

TEST(LightmapAtlas, ALoneTriangleIsChartedToo) {
  Mesh m({{{0, 0, 0}, {0, 0, -1}}, {{0, 5, 0}, {0, 0, -1}}, {{5, 0, 0}, {0, 0, -1}}}, {0, 1, 2});
  LightmapAtlas atlas(16);
  atlas.add(m);
  const auto samples = atlas.samples();
  for (const Vertex& v : m.vertices()) {
    const auto& s =
        samples[static_cast<std::size_t>(v.uv2.y) * 16 + static_cast<std::size_t>(v.uv2.x)];
    EXPECT_NEAR(glm::distance(s.position, v.position), 0, 1e-4f);
  }
}

// --- Cache --------------------------------------------------------------------------------------

class BakeCache : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  CachedBake run(std::uint64_t key, std::uint8_t fill = 7) {
    return cachedBake(dir_ / "bake.bin", key, 100, [&, fill] {
      ++bakes_;
      return std::vector<std::uint8_t>(100, fill);
    });
  }
  std::filesystem::path dir_;
  int bakes_ = 0;
};

TEST_F(BakeCache, ASecondLoadReusesTheBakeAndAChangedKeyBakesAgain) {
  EXPECT_FALSE(run(1).fromCache);
  const CachedBake again = run(1, 9);
  EXPECT_TRUE(again.fromCache);
  EXPECT_EQ(again.data, std::vector<std::uint8_t>(100, 7)) << "the first bake's bytes";
  EXPECT_EQ(bakes_, 1);
  const CachedBake changed = run(2, 9);
  EXPECT_FALSE(changed.fromCache);
  EXPECT_EQ(changed.data, std::vector<std::uint8_t>(100, 9));
  EXPECT_TRUE(run(2).fromCache) << "the new content's bake replaced the old";
  EXPECT_EQ(bakes_, 2);
}

TEST_F(BakeCache, ADamagedFileIsIgnoredAndRebuilt) {
  run(1);
  const auto file = dir_ / "bake.bin";
  const auto size = std::filesystem::file_size(file);
  struct Damage {
    const char* what;
    std::function<void()> apply;
  } damages[] = {
      {"a flipped byte in the data",
       [&] {
         std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(static_cast<std::streamoff>(size - 10));
         f.put('\x55');
       }},
      {"cut short", [&] { std::filesystem::resize_file(file, size / 2); }},
      {"grown", [&] { std::filesystem::resize_file(file, size + 3); }},
      {"empty", [&] { std::filesystem::resize_file(file, 0); }},
      {"another file's header",
       [&] {
         std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
         f.write("NOTABAKE", 8);
       }},
  };
  for (const Damage& d : damages) {
    d.apply();
    const int before = bakes_;
    const CachedBake r = run(1);
    EXPECT_FALSE(r.fromCache) << d.what;
    EXPECT_EQ(bakes_, before + 1) << d.what;
    EXPECT_EQ(r.data.size(), 100u) << d.what;
    EXPECT_TRUE(run(1).fromCache) << d.what << ": rewritten whole";
  }
}

TEST_F(BakeCache, AFolderThatCannotBeWrittenStillGivesTheBake) {
  // A file where the folder should be: nothing can be kept, the bake still comes back.
  std::ofstream(dir_ / "blocked") << "x";
  const CachedBake r = cachedBake(dir_ / "blocked" / "bake.bin", 1, 10,
                                  [] { return std::vector<std::uint8_t>(10, 3); });
  EXPECT_FALSE(r.fromCache);
  EXPECT_EQ(r.data, std::vector<std::uint8_t>(10, 3));
  const CachedBake none = cachedBake({}, 1, 10, [] { return std::vector<std::uint8_t>(10, 4); });
  EXPECT_EQ(none.data, std::vector<std::uint8_t>(10, 4));
}
