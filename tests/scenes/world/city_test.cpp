// The built city: solid ground under every lane, nothing but buildings on the lots, the named
// objects other parts of the game look for, and the day / night switch.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/environment/road_network.h"
#include "game/vehicle/prop_motion.h"
#include "game/vehicle/wheel_rotation.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/path_follower.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "scenes/world/buildings.h"
#include "scenes/world/city_builder.h"
#include "scenes/world/layers.h"

using namespace scenes::world;
namespace layers = scenes::layers;

namespace {

const world::RoadNetwork& cityNetwork() {
  static const world::RoadNetwork net =
      world::RoadNetwork::load(std::string(CITYBUS_SOURCE_DIR) + "/assets/world/city.json");
  return net;
}

// One engine with physics and the city built, shared by the suite (building takes a while).
class BuiltCity : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine_ = new platform::Engine();
    physics_ = engine_->addModule(std::make_unique<platform::PhysicsWorld>());
    city_ = new CityObjects(buildCity(engine_->activeScene(), cityNetwork()));
    engine_->frame(0.02);  // colliders join the world in the first fixed step
  }
  static void TearDownTestSuite() {
    delete city_;
    delete engine_;
    city_ = nullptr;
    engine_ = nullptr;
  }
  static platform::Engine* engine_;
  static platform::PhysicsWorld* physics_;
  static CityObjects* city_;
};
platform::Engine* BuiltCity::engine_ = nullptr;
platform::PhysicsWorld* BuiltCity::physics_ = nullptr;
CityObjects* BuiltCity::city_ = nullptr;

}  // namespace

TEST_F(BuiltCity, EveryLaneSampleHasGroundBelowIt) {
  const auto samples = cityNetwork().sampleLanes(3.0f);
  ASSERT_GT(samples.size(), 1000u);
  int misses = 0;
  for (const world::LaneSample& s : samples) {
    platform::RaycastHit hit;
    const bool got = physics_->raycast(s.position + glm::vec3(0, 2, 0), {0, -1, 0}, hit, 2.2f,
                                       layers::bit(layers::kGround));
    if (!got || hit.gameObject()->layer() != layers::kGround) {
      if (++misses < 5) {
        ADD_FAILURE() << "no ground under lane " << s.lane << " at " << s.along_m << " m ("
                      << s.position.x << ", " << s.position.z << ")";
      }
      continue;
    }
    // Lanes run on the asphalt itself, not on a kerb or pavement.
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f)
        << "lane " << s.lane << " (kind " << int(cityNetwork().lanes()[s.lane].kind) << ") at "
        << s.along_m << " m hits " << hit.gameObject()->name() << " at (" << hit.point.x << ", "
        << hit.point.z << ")";
  }
  EXPECT_EQ(misses, 0);
}

TEST_F(BuiltCity, LotCentresHoldOnlyBuildings) {
  for (const world::Lot& lot : cityNetwork().lots()) {
    const glm::vec3 c = lot.centre();
    // Down to the lot's floor level, short of the grass below the whole map.
    const auto hits =
        physics_->raycastAll(c + glm::vec3(0, 2, 0), {0, -1, 0}, 2.0f, platform::kAllLayers);
    for (const platform::RaycastHit& h : hits) {
      EXPECT_EQ(h.gameObject()->layer(), layers::kBuildings)
          << "lot " << lot.id << " centre hits " << h.gameObject()->name();
    }
    // And a building stands there: a ray from the side meets its wall.
    EXPECT_TRUE(physics_->raycast(c + glm::vec3(0, 1, -200), {0, 0, 1}, 400.0f,
                                  layers::bit(layers::kBuildings)))
        << "lot " << lot.id;
  }
}

TEST_F(BuiltCity, GroundCollidersAreTaggedAndOnTheGroundLayer) {
  platform::Scene& scene = engine_->activeScene();
  int ground = 0;
  for (auto* c : scene.findObjectsOfType<platform::MeshCollider>()) {
    EXPECT_EQ(c->gameObject().layer(), layers::kGround) << c->gameObject().name();
    EXPECT_EQ(c->gameObject().tag(), layers::kGroundTag) << c->gameObject().name();
    EXPECT_GT(c->triangleCount(), 0) << c->gameObject().name();
    ++ground;
  }
  EXPECT_EQ(ground, 4);  // city asphalt and pavements, highway asphalt and verges
  // A kerb stands proud of the road: the pavement beside a street is higher than its lanes.
  const world::Segment& seg = cityNetwork().segments().front();
  const glm::vec3 mid = seg.centre.pointAt(seg.centre.length() / 2);
  const glm::vec3 side = world::rightOf(seg.centre.directionAt(seg.centre.length() / 2));
  platform::RaycastHit hit;
  ASSERT_TRUE(physics_->raycast(mid + side * (seg.halfWidth_m + 1.5f) + glm::vec3(0, 2, 0),
                                {0, -1, 0}, hit, 3.0f, layers::bit(layers::kGround)));
  EXPECT_GT(hit.point.y, 0.1f);
}

// Past the pavements at the map's edge the grass holds a vehicle up, just below the kerbs.
TEST_F(BuiltCity, TheGrassBeyondTheMapsEdgeIsSolidGround) {
  float northmost = -1e9f;
  for (const world::Segment& seg : cityNetwork().segments()) {
    for (const glm::vec3& p : seg.centre.points()) northmost = std::max(northmost, p.z);
  }
  platform::RaycastHit hit;
  ASSERT_TRUE(physics_->raycast({100, 5, northmost + 25}, {0, -1, 0}, hit, 10.0f,
                                layers::bit(layers::kGround)));
  EXPECT_NEAR(hit.point.y, -0.03f, 0.02f);
  EXPECT_EQ(hit.gameObject()->tag(), layers::kGroundTag);
}

TEST_F(BuiltCity, RootsAndNamedObjectsExist) {
  platform::Scene& scene = engine_->activeScene();
  platform::GameObject* env = city_->env.get();
  platform::GameObject* highway = city_->highway.get();
  ASSERT_TRUE(env && highway);
  EXPECT_EQ(env->name(), "env");
  EXPECT_EQ(highway->name(), "Highway");
  EXPECT_EQ(env->transform().parent(), nullptr);
  EXPECT_EQ(highway->transform().parent(), nullptr);
  for (const char* name : {"Asphalt", "Pavements", "Road Markings", "Buildings", "Street Lamps",
                           "Trees", "Bus Stops", "Traffic Lights"}) {
    platform::GameObject* o = scene.find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_TRUE(o->transform().isChildOf(env->transform())) << name;
  }
  for (const char* name : {"Highway Asphalt", "Highway Verges", "Highway Markings"}) {
    platform::GameObject* o = scene.find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_TRUE(o->transform().isChildOf(highway->transform())) << name;
  }
  for (const world::Bay& bay : cityNetwork().bays()) {
    EXPECT_NE(scene.find("Shelter " + bay.name), nullptr) << bay.name;
    EXPECT_NE(scene.find("Sign " + bay.name), nullptr) << bay.name;
  }
  EXPECT_EQ(city_->stats.lots, static_cast<int>(cityNetwork().lots().size()));
  EXPECT_EQ(city_->stats.furniture.shelters, static_cast<int>(cityNetwork().bays().size()));
  EXPECT_GT(city_->stats.furniture.lamps, 100);
  EXPECT_GT(city_->stats.furniture.signals, 20);
  // Hiding the city root hides its pieces and leaves the highway alone.
  env->setActive(false);
  EXPECT_FALSE(scene.find("Asphalt") && scene.find("Asphalt")->activeInHierarchy());
  EXPECT_TRUE(highway->activeInHierarchy());
  env->setActive(true);
}

// A bus pulls into a pavement bay from its lane over the stretch before the cut; its nearside
// sweeps the pavement's edge there, so no lamp post may stand on the bay's line ahead of it (a
// post 22 m before Route 1's last bay held the bus fast).
TEST_F(BuiltCity, NoLampStandsInTheWayIntoAPavementBay) {
  platform::GameObject* lamps = engine_->activeScene().find("Street Lamps");
  ASSERT_NE(lamps, nullptr);
  std::vector<glm::vec3> posts;
  for (platform::Transform* child : lamps->transform().children()) {
    if (child->gameObject().name() == "Lamp") posts.push_back(child->position());
  }
  ASSERT_GT(posts.size(), 100u);
  constexpr float kBusHalfWidth_m = 1.3f, kApproach_m = 30;
  int pavementBays = 0;
  for (const world::Bay& bay : cityNetwork().bays()) {
    if (bay.placement != world::BayPlacement::Pavement) continue;
    ++pavementBays;
    const glm::vec3 f = world::headingVector(bay.headingDeg), r = world::rightOf(f);
    for (const glm::vec3& post : posts) {
      const glm::vec3 d = post - bay.centre;
      const float along = glm::dot(d, f), across = glm::dot(d, r);
      const bool onTheWayIn = along > -bay.length_m / 2 - kApproach_m &&
                              along < -bay.length_m / 2 &&
                              std::abs(across) < bay.width_m / 2 + kBusHalfWidth_m;
      EXPECT_FALSE(onTheWayIn) << "a lamp at (" << post.x << ", " << post.z << ") stands "
                               << -along - bay.length_m / 2 << " m before bay " << bay.name;
    }
  }
  EXPECT_GT(pavementBays, 10);
}

// A bus turning out of a junction sweeps the far pavement with its front corner: no lamp post
// stands on a pavement within 8 m of the corner where it starts.
TEST_F(BuiltCity, NoLampStandsWhereATurningBusSweepsThePavement) {
  platform::GameObject* lamps = engine_->activeScene().find("Street Lamps");
  ASSERT_NE(lamps, nullptr);
  const world::RoadNetwork& net = cityNetwork();
  const float pavement = net.style().kerbWidth_m + net.style().pavementWidth_m;
  constexpr float kSwept_m = 8;
  int checked = 0;
  for (platform::Transform* child : lamps->transform().children()) {
    if (child->gameObject().name() != "Lamp") continue;
    const glm::vec3 post = child->position();
    for (const world::Junction& j : net.junctions()) {
      if (j.mapEdge) continue;
      for (const world::JunctionArm& arm : j.arms) {
        const glm::vec3 f = world::headingVector(arm.headingDeg), r = world::rightOf(f);
        const glm::vec3 d = post - j.centre;
        const float along = glm::dot(d, f), across = std::abs(glm::dot(d, r));
        if (along <= 0 || across < arm.halfWidth_m || across > arm.halfWidth_m + pavement) {
          continue;  // not on this arm's pavements
        }
        float crossing = 0;  // the half width of the street this arm meets
        for (const world::JunctionArm& other : j.arms) {
          if (&other != &arm) crossing = std::max(crossing, other.halfWidth_m);
        }
        ++checked;
        EXPECT_GE(along - crossing - pavement, kSwept_m)
            << "a lamp at (" << post.x << ", " << post.z << ") stands on a corner of " << j.name;
      }
    }
  }
  EXPECT_GT(checked, 50);
}

TEST_F(BuiltCity, RepeatedPiecesShareMeshAndMaterial) {
  // Lamps of the whole city are two mesh / material pairs, so they draw instanced.
  std::set<std::pair<const void*, const void*>> pairs;
  platform::GameObject* lamps = engine_->activeScene().find("Street Lamps");
  ASSERT_NE(lamps, nullptr);
  int renderers = 0;
  for (auto* r : engine_->activeScene().findObjectsOfType<platform::MeshRenderer>()) {
    if (!r->transform().isChildOf(lamps->transform())) continue;
    pairs.insert({r->mesh.get(), r->material.get()});
    ++renderers;
  }
  EXPECT_GT(renderers, 200);
  EXPECT_EQ(pairs.size(), 2u);
}

TEST_F(BuiltCity, BlocksHaveLevelsOfDetailThatDropWindowsFirst) {
  std::vector<platform::LodGroup*> groups;
  for (auto* g : engine_->activeScene().findObjectsOfType<platform::LodGroup>()) {
    if (g->gameObject().name().rfind("Block ", 0) == 0) groups.push_back(g);
  }
  ASSERT_EQ(groups.size(), cityNetwork().lots().size());
  for (auto* g : groups) {
    ASSERT_EQ(g->levelCount(), 3);
    EXPECT_GT(g->levels()[0].screenRelativeHeight, g->levels()[1].screenRelativeHeight);
    EXPECT_GT(g->levels()[1].screenRelativeHeight, g->levels()[2].screenRelativeHeight);
    EXPECT_GT(g->levels()[0].renderers.size(), g->levels()[1].renderers.size());
    EXPECT_GT(g->size, 10.0f);
    // From afar the block is drawn with a far simpler mesh than its walls.
    ASSERT_EQ(g->levels()[2].renderers.size(), 1u);
    const auto* far = g->levels()[2].renderers[0].get();
    const auto* walls = g->levels()[1].renderers[0].get();
    ASSERT_TRUE(far && walls);
    EXPECT_EQ(far->gameObject().name(), "Far");
    EXPECT_LT(far->mesh->triangleCount() * 3, walls->mesh->triangleCount());
    // It stands where the walls stand: its box holds the walls' footprint and height.
    const platform::Bounds fb = far->mesh->bounds(), wb = walls->mesh->bounds();
    EXPECT_NEAR(fb.min().x, wb.min().x, 0.4f);
    EXPECT_NEAR(fb.max().z, wb.max().z, 0.4f);
    EXPECT_GT(fb.max().y, wb.max().y * 0.85f);
  }
}

TEST_F(BuiltCity, NightLightsWindowsLampsAndInstallsTheNightSet) {
  platform::Scene& scene = engine_->activeScene();
  platform::RenderSettings& rs = platform::RenderSettings::of(scene);
  EXPECT_EQ(rs.installedSet(), kDaySet);
  ASSERT_EQ(rs.lightmaps.size(), 2u);
  const glm::vec3 dayAmbient = rs.ambientSky;
  EXPECT_TRUE(rs.fog);

  applyTimeOfDay(scene, city_->rig, TimeOfDay::Night);
  EXPECT_EQ(rs.installedSet(), kNightSet);
  EXPECT_LT(rs.ambientSky.r + rs.ambientSky.g, dayAmbient.r + dayAmbient.g);
  EXPECT_GT(rs.ambientSky.b, rs.ambientSky.r);  // dark blue
  EXPECT_GT(city_->materials->windowsLit->emission.r, 0.5f);
  EXPECT_EQ(city_->materials->windowsDark->emission, glm::vec3(0));
  EXPECT_GT(city_->materials->lampGlow->emission.r, 0.5f);
  EXPECT_FALSE(city_->rig.sun.get()->activeInHierarchy());
  EXPECT_TRUE(city_->rig.moon.get()->activeInHierarchy());
  EXPECT_TRUE(city_->rig.nightLight.get()->activeInHierarchy());
  // The night light map is far brighter under a lamp than on the open ground (the lamp's
  // light, halved as the map holds light, is 0.42 in red).
  const auto& tex = rs.lightmaps[kCityLightmapSlot].color;
  ASSERT_TRUE(tex);
  float brightest = 0, darkest = 1;
  for (int y = 0; y < tex->height(); y += 2) {
    for (int x = 0; x < tex->width(); x += 2) {
      brightest = std::max(brightest, tex->pixel(x, y).r);
      darkest = std::min(darkest, tex->pixel(x, y).r);
    }
  }
  EXPECT_GT(brightest, darkest + 0.35f);

  applyTimeOfDay(scene, city_->rig, TimeOfDay::Day);
  EXPECT_EQ(rs.installedSet(), kDaySet);
  EXPECT_EQ(rs.ambientSky, dayAmbient);
  EXPECT_EQ(city_->materials->windowsLit->emission, glm::vec3(0));
  EXPECT_TRUE(city_->rig.sun.get()->activeInHierarchy());
  EXPECT_FALSE(city_->rig.nightLight.get()->activeInHierarchy());
}

TEST_F(BuiltCity, SnowCoversTheCityLowersGripAndDayRestoresIt) {
  platform::Scene& scene = engine_->activeScene();
  platform::RenderSettings& rs = platform::RenderSettings::of(scene);
  auto find = [&](const char* name) {
    platform::GameObject* o = scene.find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  };
  auto* asphalt = find("Asphalt")->getComponent<platform::MeshCollider>();
  auto* pavements = find("Pavements")->getComponent<platform::MeshRenderer>();
  ASSERT_TRUE(asphalt && pavements);
  const float dryGrip = asphalt->surfaceGrip;
  EXPECT_EQ(dryGrip, 1.0f);

  applyTimeOfDay(scene, city_->rig, TimeOfDay::Snow);
  EXPECT_EQ(rs.installedSet(), kSnowSet);
  EXPECT_TRUE(city_->rig.snowCover.get()->activeInHierarchy());
  EXPECT_TRUE(city_->rig.snowFall.get()->activeInHierarchy());
  EXPECT_FALSE(city_->rig.sun.get()->activeInHierarchy());
  EXPECT_FALSE(pavements->enabled());  // its white copy is drawn instead
  EXPECT_LT(asphalt->surfaceGrip, 0.9f);
  EXPECT_GT(asphalt->surfaceGrip, 0.3f);
  EXPECT_GT(rs.fogColor.r, 0.7f);  // a pale haze, not the night's blue
  // Roof caps, pavements, lots and the field: far more than a plane.
  const auto* cover = city_->rig.snowCover.get()->getComponent<platform::MeshRenderer>();
  ASSERT_TRUE(cover && cover->mesh);
  EXPECT_GT(cover->mesh->triangleCount(), 1000u);

  applyTimeOfDay(scene, city_->rig, TimeOfDay::Day);
  EXPECT_EQ(rs.installedSet(), kDaySet);
  EXPECT_FALSE(city_->rig.snowRig.get()->activeInHierarchy());
  EXPECT_TRUE(pavements->enabled());
  EXPECT_EQ(asphalt->surfaceGrip, dryGrip);
}

// Props are culled as a whole, the prop with its parts, once they are a sliver of the screen.
TEST_F(BuiltCity, PropsLeaveThePictureWithTheirPartsWhenSmall) {
  engine_->frame(1.0 / 60);  // the groups are set up on the first frame
  int trees = 0;
  for (auto* g : engine_->activeScene().findObjectsOfType<platform::LodGroup>()) {
    if (g->gameObject().name() != "Tree") continue;
    ++trees;
    ASSERT_EQ(g->levelCount(), 2);
    int parts = 0;
    for (const auto& r : g->levels()[1].renderers) parts += r.get() ? 1 : 0;
    EXPECT_EQ(parts, 2);  // trunk and crown
    EXPECT_EQ(g->selectLevel(0.05f), 1);
    EXPECT_EQ(g->selectLevel(0.01f), -1);
  }
  EXPECT_GT(trees, 100);
}

TEST(CityBuildings, SameLotGivesTheSameBuildingsAndLotsDiffer) {
  const auto& lots = cityNetwork().lots();
  ASSERT_GE(lots.size(), 4u);
  const glm::vec2 centre(245, 250);
  std::set<int> floorCounts;
  std::set<std::tuple<float, float, float>> colours;
  for (const world::Lot& lot : lots) {
    const auto a = planLotBuildings(lot, centre, 350);
    const auto b = planLotBuildings(lot, centre, 350);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty()) << "lot " << lot.id;
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].min, b[i].min);
      EXPECT_EQ(a[i].height_m, b[i].height_m);
      // Inside the lot, with room between neighbours.
      EXPECT_GE(a[i].min.x, lot.min.x - 1e-3f);
      EXPECT_LE(a[i].max.y, lot.max.y + 1e-3f);
      floorCounts.insert(a[i].floors);
      colours.insert({a[i].wall.r, a[i].wall.g, a[i].wall.b});
    }
  }
  EXPECT_GE(floorCounts.size(), 5u);
  EXPECT_GE(colours.size(), 5u);
}

TEST(CityBuild, ASmallGridWithNoHighwayBuildsAnEmptyHighwayRoot) {
  const char* kCity = R"({
    "road": {"lane_width_m": 3.5, "kerb_width_m": 0.3, "pavement_width_m": 3.0},
    "grid": {
      "columns": [{"name": "West St", "x": 0, "lanes": 1}, {"name": "East St", "x": 80, "lanes": 2}],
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
  const world::RoadNetwork net =
      world::RoadNetwork::build(world::parseCityLayout(kCity, "small.json"));
  platform::Engine engine;
  auto* physics = engine.addModule(std::make_unique<platform::PhysicsWorld>());
  CityObjects city = buildCity(engine.activeScene(), net);
  engine.frame(0.02);
  ASSERT_TRUE(city.highway.get());
  EXPECT_EQ(city.highway.get()->transform().find("Highway Asphalt"), nullptr);
  EXPECT_EQ(city.stats.lots, 1);
  for (const world::LaneSample& s : net.sampleLanes(2.0f)) {
    EXPECT_TRUE(physics->raycast(s.position + glm::vec3(0, 2, 0), {0, -1, 0}, 2.2f,
                                 layers::bit(layers::kGround)))
        << s.lane << " " << s.along_m;
  }
  // The bay is cut into the pavement: asphalt at its centre, not a kerb.
  const world::Bay& bay = net.bays().front();
  platform::RaycastHit hit;
  ASSERT_TRUE(physics->raycast(bay.centre + glm::vec3(0, 2, 0), {0, -1, 0}, hit, 3.0f,
                               layers::bit(layers::kGround)));
  EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
  EXPECT_EQ(hit.gameObject()->name(), "Asphalt");
}

// The depot's street shows a tumbling sign and road works whose lamps alternate, off the road
// where no bus drives through them.
TEST_F(BuiltCity, StreetPropsStandOnThePavementByTheDepot) {
  platform::GameObject* sign = engine_->activeScene().find("Rotating Sign");
  platform::GameObject* works = engine_->activeScene().find("Road Works");
  ASSERT_NE(sign, nullptr);
  ASSERT_NE(works, nullptr);
  const world::Pose& depot = cityNetwork().depotStart();
  for (platform::GameObject* prop : {sign, works}) {
    SCOPED_TRACE(prop->name());
    const glm::vec3 p = prop->transform().position();
    EXPECT_FALSE(cityNetwork().isOnRoad(p));
    EXPECT_LT(glm::distance(p, depot.position), 60.0f);
  }
  EXPECT_NE(sign->getComponentInChildren<Rotation>(), nullptr);
  auto* lights = works->getComponent<Lights>();
  ASSERT_NE(lights, nullptr);
  EXPECT_NE(lights->light0.get(), nullptr);
  EXPECT_NE(lights->light1.get(), nullptr);
}

// Behind the road works a van drives out along the pavement and back in reverse, never onto the
// road, and waits while the bus stands in its way.
TEST(StreetProps, TheWorksVanShuttlesOnThePavementAndWaitsForTheBus) {
  platform::Engine engine;
  engine.addModule(std::make_unique<platform::PhysicsWorld>());
  buildCity(engine.activeScene(), cityNetwork());
  auto seconds = [&engine](double s) {
    for (int i = 0; i < int(std::lround(s * 60)); ++i) engine.frame(1.0 / 60);
  };
  seconds(1.0 / 60);
  platform::GameObject* van = engine.activeScene().find("Works Van");
  ASSERT_NE(van, nullptr);
  auto* follower = van->getComponent<platform::PathFollower>();
  auto* spin = van->getComponent<WheelRotation>();
  ASSERT_NE(spin, nullptr);
  ASSERT_TRUE(follower->isMoving());
  ASSERT_EQ(follower->waypointCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(cityNetwork().isOnRoad(follower->waypoint(i))) << i;
  const glm::vec3 start = van->transform().position();
  const glm::vec3 ahead = van->transform().forward();
  platform::GameObject* wheel = van->transform().find("Wheel_FL")
                                    ? &van->transform().find("Wheel_FL")->gameObject()
                                    : nullptr;
  ASSERT_NE(wheel, nullptr);

  seconds(3);
  EXPECT_EQ(spin->point(), 0);
  EXPECT_GT(glm::dot(van->transform().position() - start, ahead), 5) << "out, nose first";
  const platform::Quat wheelBefore = wheel->transform().localRotation();
  seconds(0.25);
  EXPECT_NEAR(platform::math::angle(wheelBefore, wheel->transform().localRotation()), 90, 2)
      << "rolling at 360 degrees a second";
  seconds(6);  // the far waypoint is 16 m out at 2.2 m/s
  EXPECT_EQ(spin->point(), 1);
  const glm::vec3 back = van->transform().position();
  seconds(1);
  EXPECT_LT(glm::dot(van->transform().position() - back, ahead), -1) << "coming back";
  EXPECT_GT(glm::dot(van->transform().forward(), ahead), 0.99f) << "in reverse, not turned";

  // The bus noses into its way from behind.
  platform::GameObject* bus = engine.activeScene().createObject("Bus");
  bus->setTag("PlayerFollow");
  bus->addComponent<platform::RigidBody>()->setIsKinematic(true);
  bus->addComponent<platform::BoxCollider>()->setSize({2.5f, 3, 12});
  bus->transform().setPosition(van->transform().position() - ahead * 11.0f + glm::vec3(0, 1.5f, 0));
  seconds(0.1);
  EXPECT_TRUE(follower->isPaused());
  const glm::vec3 held = van->transform().position();
  seconds(2);
  EXPECT_LT(glm::distance(van->transform().position(), held), 1e-3f);
  bus->transform().setPosition({0, -200, 0});
  seconds(0.1);
  EXPECT_FALSE(follower->isPaused()) << "on its way once the bus has gone";
}
