// The city's baked light: what each set's light maps show (shade by the walls, the sun's
// shadows, lamp pools at night, a cold cast in snow), and the bake kept between loads of the
// same city and redone when the city changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/environment/city_layout.h"
#include "game/environment/road_network.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "scenes/world/baked_light.h"
#include "scenes/world/city_builder.h"

using namespace scenes::world;

namespace {

// A small city: one lot of buildings between four streets.
std::string smallCity(int eastX) {
  return R"({
    "road": {"lane_width_m": 3.5, "kerb_width_m": 0.3, "pavement_width_m": 3.0},
    "grid": {
      "columns": [{"name": "West St", "x": 0, "lanes": 1}, {"name": "East St", "x": )" +
         std::to_string(eastX) + R"(, "lanes": 2}],
      "rows": [{"name": "South Rd", "z": 0, "lanes": 1}, {"name": "North Rd", "z": 80, "lanes": 1}]
    },
    "bays": [{"name": "Corner Shop", "street": "South Rd", "from": "West St", "toward": "East St", "at_m": 40}],
    "starts": {
      "depot": {"street": "West St", "from": "South Rd", "toward": "North Rd", "at_m": 30},
      "highway": {"street": "North Rd", "direction": "forward", "at_m": 40},
      "free_run": {"street": "East St", "direction": "backward", "at_m": 40}
    },
    "career_routes": [{"name": "Route 1", "stops": ["Corner Shop"]}]
  })";
}

// The bake switched on for a test, off again after.
class BakeOn : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("citybus-city-bake-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    LightBakeConfig c;
    c.enabled = true;
    c.cacheFolder = dir_;
    c.groundSize = 96;
    setLightBake(c);
  }
  void TearDown() override {
    setLightBake({});
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

// A frame of 100 m around the origin, one 20 m tall building in it, a lamp to its west and a
// sun from the east, low.
CityBakeInputs oneBuilding() {
  CityBakeInputs in;
  in.cityFrame = {{-50, -50}, {100, 100}};
  in.highwayFrame = {{200, 200}, {10, 10}};
  in.buildings = {{{0, 0, -5}, {10, 20, 5}}};
  in.cityLamps = {{-25, 0, 30}};
  in.day.sunTravel = glm::normalize(Vec3(-1, -0.8f, 0));
  in.night.sunTravel = glm::normalize(Vec3(0, -1, 0.3f));
  in.night.ambientSky = Vec3(0.2f);
  in.night.ambientGround = Vec3(0.06f);
  in.night.lamps = true;
  in.snow = in.day;
  in.snow.tint = {1.1f, 1.13f, 1.2f};
  return in;
}

// The ground texel under a point of the frame (rows go up with z).
Vec4 groundAt(const platform::Texture& t, const GroundFrame& f, float x, float z) {
  const Vec2 uv = f.uv({x, 0, z});
  return t.pixel(static_cast<int>(uv.x * t.width()), static_cast<int>(uv.y * t.height()));
}

}  // namespace

TEST_F(BakeOn, EachSetShowsItsOwnLight) {
  CityBakeInputs in = oneBuilding();
  // The building's walls, and a neighbour 1 m off its west wall.
  auto wall = platform::meshes::box({10, 20, 10});
  for (platform::Vertex& v : wall->mutableVertices()) v.position += Vec3(5, 10, 0);
  wall->markChanged();
  in.walls = {wall};
  in.buildings.push_back({{-4, 0, -5}, {-1, 20, 5}});
  const CityBake b = bakeCityLight(in, lightBake());
  ASSERT_EQ(b.day.size(), 3u);
  ASSERT_EQ(b.night.size(), 3u);
  ASSERT_EQ(b.snow.size(), 3u);
  const platform::Texture& day = *b.day[0];
  const GroundFrame& f = in.cityFrame;
  const Vec4 open = groundAt(day, f, 30, 35);
  const Vec4 shadow = groundAt(day, f, -8, 0);     // west of the building, the sun from the east
  const Vec4 sunnyFoot = groundAt(day, f, 11, 0);  // right at the sunny wall
  // Open ground holds the light a moving thing on it would get: the sky's at half scale, and
  // the sun's share at its angle (the sun 39 degrees up: (sin + 0.25) / 1.25 of it).
  const Vec4 flat = openTexel(in.day, {0, 1, 0});
  EXPECT_NEAR(open.r, 0.3f, 0.01f) << "the sky's 0.6, halved";
  EXPECT_NEAR(open.r, flat.r, 0.02f);
  EXPECT_NEAR(open.a, (0.8f / glm::length(Vec3(1, 0.8f, 0)) + 0.25f) / 1.25f, 0.01f);
  EXPECT_NEAR(flat.a, open.a, 0.01f);
  EXPECT_LT(shadow.a, 0.05f) << "the sun does not reach behind the building";
  EXPECT_LT(shadow.r, open.r - 0.01f) << "the walls hide some of the sky there";
  EXPECT_LT(sunnyFoot.r, open.r - 0.01f) << "the foot of a wall sees less of the sky";
  EXPECT_NEAR(sunnyFoot.a, open.a, 0.03f) << "in the sun";
  // Where the building stands, the texel lights its roof (the snow on it samples it).
  EXPECT_NEAR(groundAt(day, f, 5, 0).r, open.r, 0.02f);
  EXPECT_NEAR(groundAt(day, f, 5, 0).a, open.a, 0.03f);

  const platform::Texture& night = *b.night[0];
  const Vec4 pool = groundAt(night, f, -25, 30);
  const Vec4 dark = groundAt(night, f, 30, 35);
  EXPECT_GT(pool.r, dark.r + 0.2f) << "a lamp's pool";
  EXPECT_GT(pool.r, pool.b) << "warm light";

  const Vec4 snow = groundAt(*b.snow[0], f, 30, 35);
  EXPECT_GT(snow.b, snow.r) << "a cold cast";

  // The walls' atlas: the wall on the narrow alley darker than the one facing the open, and
  // only the wall facing the sun takes a share of it.
  const auto& v = wall->vertices();
  float west = 1, east = 0, westSun = 1, eastSun = 0;
  for (const platform::Vertex& p : v) {
    const Vec4 t = b.day[2]->pixel(static_cast<int>(p.uv2.x), static_cast<int>(p.uv2.y));
    if (p.normal.x < -0.9f && p.position.y > 0) {
      west = std::min(west, t.r);
      westSun = std::min(westSun, t.a);
    }
    if (p.normal.x > 0.9f && p.position.y > 0) {
      east = std::max(east, t.r);
      eastSun = std::max(eastSun, t.a);
    }
  }
  EXPECT_LT(west, east);
  EXPECT_LT(westSun, 0.05f) << "the west wall faces away from the sun";
  EXPECT_GT(eastSun, 0.75f) << "the east wall faces it";
}

TEST_F(BakeOn, TheCityBakeIsKeptAndRedoneWhenTheCityChanges) {
  auto build = [](int eastX) {
    const world::RoadNetwork net =
        world::RoadNetwork::build(world::parseCityLayout(smallCity(eastX), "small.json"));
    platform::Engine engine;
    CityObjects city = buildCity(engine.activeScene(), net);
    auto* rs = platform::RenderSettings::find(engine.activeScene());
    std::vector<std::uint8_t> pixels;
    if (rs) {
      for (const auto& lm : rs->lightmapSets().at("day").lightmaps) {
        pixels.insert(pixels.end(), lm.color->pixels().begin(), lm.color->pixels().end());
      }
    }
    int walls = 0;
    for (const auto& o : engine.activeScene().objects()) {
      if (o->name() != "Walls") continue;
      auto* r = o->getComponent<platform::MeshRenderer>();
      if (r && r->lightmapIndex == kBuildingLightmapSlot) ++walls;
    }
    return std::make_tuple(city.rig.bake, pixels, walls);
  };
  const auto [first, firstPixels, walls] = build(80);
  EXPECT_TRUE(first.baked);
  EXPECT_FALSE(first.fromCache);
  EXPECT_GT(walls, 0) << "walls sample the atlas";
  EXPECT_TRUE(std::filesystem::exists(dir_ / kLightBakeFile));

  const auto [second, secondPixels, walls2] = build(80);
  EXPECT_TRUE(second.fromCache) << "the same city loads its bake";
  EXPECT_EQ(secondPixels, firstPixels);

  const auto [moved, movedPixels, walls3] = build(96);
  EXPECT_FALSE(moved.fromCache) << "a wider lot is another city";
  EXPECT_NE(movedPixels, firstPixels);
  EXPECT_TRUE(std::get<0>(build(96)).fromCache);
}

TEST_F(BakeOn, ADamagedBakeFileIsBakedAgain) {
  const world::RoadNetwork net =
      world::RoadNetwork::build(world::parseCityLayout(smallCity(80), "small.json"));
  {
    platform::Engine engine;
    buildCity(engine.activeScene(), net);
  }
  const auto file = dir_ / kLightBakeFile;
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
  platform::Engine engine;
  CityObjects city = buildCity(engine.activeScene(), net);
  EXPECT_TRUE(city.rig.bake.baked);
  EXPECT_FALSE(city.rig.bake.fromCache);
}

TEST(CityBake, OffLeavesTheFlatMapsAndNoAtlas) {
  setLightBake({});
  const world::RoadNetwork net =
      world::RoadNetwork::build(world::parseCityLayout(smallCity(80), "small.json"));
  platform::Engine engine;
  CityObjects city = buildCity(engine.activeScene(), net);
  EXPECT_FALSE(city.rig.bake.baked);
  for (const auto& o : engine.activeScene().objects()) {
    if (o->name() != "Walls") continue;
    EXPECT_EQ(o->getComponent<platform::MeshRenderer>()->lightmapIndex, -1);
  }
}
