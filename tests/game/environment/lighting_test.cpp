// The lighting sets, the rigs' looks, level-of-detail set-up and the snow fall, on tiny scenes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/environment/light_map_switcher.h"
#include "game/environment/light_rig_look.h"
#include "game/environment/lod_initializer.h"
#include "game/environment/night_lamps.h"
#include "game/environment/snow_fall.h"
#include "game/environment/update_lightmaps.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using platform::Vec4;

// The fixture gives each test its own engine, with a physics module and a fresh scene named City
// as the active one. Tests add objects by hand, run engine.frame so that components start, then
// read the outcome from the scene's RenderSettings, the objects' active flags or the components
// themselves. The lighting set and vehicle lamp tests begin with makeSwitcher, and any change to
// startSet has to come before the first frame, because that frame installs it. Cases on pure
// functions and meshes use plain TEST and need no scene.
class LightingScene : public ::testing::Test {
 protected:
  LightingScene() {
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
    engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, "City", 1));
  }
  // The body runs before the engine member is destroyed, so shutdown is called on a complete
  // engine, also after a failed ASSERT has ended the test early.
  ~LightingScene() override { engine.shutdown(); }
  platform::Scene& scene() { return engine.activeScene(); }
  platform::RenderSettings& settings() { return platform::RenderSettings::of(scene()); }

  static std::shared_ptr<platform::Texture> texture(float grey) {
    return platform::Texture::solid(Vec4(grey, grey, grey, 1));
  }

  // Gives the three sets different sizes (2, 1 and 3 lightmaps) and different sky tops, so a test
  // can tell from the settings alone which one was installed. The rigs start inactive, so one
  // found active was switched on later. startSet keeps its default for the caller to override.
  LightMapSwitcher* makeSwitcher() {
    GameObject* day = scene().createObject("DayRig");
    GameObject* night = scene().createObject("NightRig");
    GameObject* snow = scene().createObject("SnowRig");
    for (GameObject* o : {day, night, snow}) o->setActive(false);
    auto* s = scene().createObject("LightMapSwitcher")->addComponent<LightMapSwitcher>();
    s->dayLight = day->handle();
    s->nightLight = night->handle();
    s->snowLight = snow->handle();
    s->lightmap01Color = {texture(0.5f), texture(0.5f)};
    s->lightmap02Color = {texture(0.2f)};
    s->lightmap03Color = {texture(0.6f), texture(0.6f), texture(0.6f)};
    s->skybox01.top = {0, 0, 1};
    s->skybox02.top = {0, 0, 0.1f};
    s->skybox03.top = {0.8f, 0.8f, 0.8f};
    return s;
  }
  // Reads the object's own flag, not its parents'. A name that isn't found also counts as not
  // shown, so a misspelt name would satisfy an EXPECT_FALSE.
  bool shown(const char* name) {
    GameObject* o = scene().findAny(name);
    return o && o->activeSelf();
  }

  platform::Engine engine;
};

TEST_F(LightingScene, ACitySceneStartsInSnowUnlessItsSetUpChoseAnother) {
  auto* s = makeSwitcher();
  EXPECT_FALSE(s->hasInstalled());
  engine.frame(1.0 / 60);
  ASSERT_TRUE(s->hasInstalled());
  EXPECT_EQ(s->installed(), LightingSet::Snow);
  // Only the snow set has three lightmaps, so the count identifies it.
  EXPECT_EQ(settings().lightmaps.size(), 3u);
  EXPECT_EQ(s->lightmapData03.size(), 3u);
  EXPECT_EQ(settings().sky.top, Vec3(0.8f, 0.8f, 0.8f));
  EXPECT_EQ(settings().ambientSky, s->skyboxLightColor03);
  EXPECT_TRUE(shown("SnowRig"));
  EXPECT_FALSE(shown("DayRig"));
}

TEST_F(LightingScene, TheChosenSetIsTheOneTheFirstFrameInstalls) {
  auto* s = makeSwitcher();
  s->startSet = LightingSet::Night;
  engine.frame(1.0 / 60);
  EXPECT_EQ(s->installed(), LightingSet::Night);
  ASSERT_EQ(settings().lightmaps.size(), 1u);
  // Compares the texture itself, not its grey value: the installed entry must be the one the
  // switcher holds.
  EXPECT_EQ(settings().lightmaps[0].color, s->lightmap02Color[0]);
  EXPECT_TRUE(shown("NightRig"));
  EXPECT_FALSE(shown("SnowRig"));
}

TEST_F(LightingScene, RigsAreOnlyEverShown) {
  auto* s = makeSwitcher();
  s->startSet = LightingSet::Night;
  engine.frame(1.0 / 60);
  s->setLightMap01();
  EXPECT_EQ(s->installed(), LightingSet::Day);
  // The lightmap list is replaced, not extended: 2 entries, where adding to the night set would
  // give 3. Rig flags, by contrast, add up from one set to the next.
  EXPECT_EQ(settings().lightmaps.size(), 2u);
  EXPECT_EQ(settings().ambientSky, s->skyboxLightColor01);
  EXPECT_TRUE(shown("DayRig"));
  EXPECT_TRUE(shown("NightRig"));  // day after night leaves both rigs on
}

// In the career rows the scene alone decides, whatever the weather and ownership. In free drive,
// weather 0 is day, 1 is night and 2 is snow; the last two count only when owned, and everything
// else falls back to day.
TEST(LightingForLevel, CareerKeepsItsRouteSetAndFreeDriveTakesTheOwnedChoice) {
  struct Case {
    bool career, nightScene;
    int weather;
    bool ownsNight, ownsSnow;
    LightingSet expected;
  };
  const Case cases[] = {
      {true, false, 2, true, true, LightingSet::Day},     // career day routes stay day
      {true, true, 0, false, false, LightingSet::Night},  // the night route scene
      {false, false, 0, true, true, LightingSet::Day},
      {false, false, 1, true, false, LightingSet::Night},
      {false, false, 2, false, true, LightingSet::Snow},
      {false, false, 1, false, true, LightingSet::Day},  // night not bought: day
      {false, false, 2, true, false, LightingSet::Day},  // snow not bought: day
      {false, false, 7, true, true, LightingSet::Day},   // out of range
      {false, false, -1, true, true, LightingSet::Day},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lightingForLevel(c.career, c.nightScene, c.weather, c.ownsNight, c.ownsSnow),
              c.expected)
        << "career " << c.career << " weather " << c.weather;
  }
}

TEST_F(LightingScene, ARigsLookAppliesFogMaterialsGripAndRenderersWhenShown) {
  GameObject* ground = scene().createObject("Ground");
  auto* collider = ground->addComponent<platform::BoxCollider>();
  auto* renderer = ground->addComponent<platform::MeshRenderer>(platform::meshes::box(), nullptr);
  auto window = platform::Material::make(Vec4(0.4f, 0.5f, 0.6f, 1));
  GameObject* rig = scene().createObject("Rig");
  // The rig is switched off before the look is added, so the frame below can prove that a hidden
  // rig changes nothing.
  rig->setActive(false);
  auto* look = rig->addComponent<LightRigLook>();
  look->fogColor = {0.9f, 0.9f, 0.95f};
  look->fogStart_m = 50;
  look->fogEnd_m = 40;  // below the start: kept just past it
  look->materials = {{window, Vec4(1, 0.9f, 0.6f, 1), Vec3(0.9f, 0.7f, 0.4f)}};
  look->surfaces = {collider};
  look->surfaceGrip = 0.6f;
  look->hidden = {renderer};
  engine.frame(1.0 / 60);
  EXPECT_EQ(collider->surfaceGrip, 1.0f);  // nothing until shown

  // The checks follow with no frame in between, so the look has to be applied during setActive
  // itself.
  rig->setActive(true);
  EXPECT_EQ(settings().fogColor, Vec3(0.9f, 0.9f, 0.95f));
  EXPECT_GT(settings().fogEnd, settings().fogStart);
  EXPECT_EQ(window->emission, Vec3(0.9f, 0.7f, 0.4f));
  EXPECT_FLOAT_EQ(collider->surfaceGrip, 0.6f);
  EXPECT_FALSE(renderer->enabled());

  look->surfaceGrip = -3;  // a bad tuning value still leaves some grip
  // Values are applied on being shown, so the new grip needs a hide and a show to take effect.
  rig->setActive(false);
  rig->setActive(true);
  EXPECT_GT(collider->surfaceGrip, 0.0f);
}

TEST_F(LightingScene, LodInitializerUsesOwnAndChildMeshesAndCutsAtATenth) {
  GameObject* building = scene().createObject("Building");
  building->addComponent<platform::MeshRenderer>(platform::meshes::box(Vec3(10)), nullptr);
  for (int i = 0; i < 3; ++i) {
    GameObject* c = scene().createObject("Part" + std::to_string(i), &building->transform());
    c->addComponent<platform::MeshRenderer>(platform::meshes::box(Vec3(2)), nullptr);
  }
  auto* group = building->addComponent<platform::LodGroup>();
  // The starting heights differ from the expected 1.0 and 0.1 and the renderer lists are empty, so
  // the checks below can't pass on leftovers.
  group->setLevels({{0.5f, {}}, {0.01f, {}}});
  auto* lod = building->addComponent<LodInitializer>();
  EXPECT_FLOAT_EQ(lod->val, 0.1f);
  engine.frame(1.0 / 60);
  ASSERT_EQ(group->levelCount(), 2);
  for (const auto& level : group->levels()) {
    ASSERT_EQ(level.renderers.size(), 10u);
    int filled = 0;
    // Each level has ten slots; the building's own renderer and its three parts fill 4, and the
    // other 6 hold null.
    for (const auto& r : level.renderers) filled += r.get() ? 1 : 0;
    EXPECT_EQ(filled, 4);
  }
  EXPECT_FLOAT_EQ(group->levels()[0].screenRelativeHeight, 1.0f);
  EXPECT_FLOAT_EQ(group->levels()[1].screenRelativeHeight, 0.1f);
  // 0.11 lies between the cuts at 1.0 and 0.1, so the second level is drawn.
  EXPECT_EQ(group->selectLevel(0.11f), 1);
  EXPECT_EQ(group->selectLevel(0.09f), -1);  // culled below a tenth of the screen height
}

TEST_F(LightingScene, ARendererShownLaterTakesItsSlotAndEndsWithTheTilingOffset) {
  GameObject* o = scene().createObject("Cover");
  o->setActive(false);
  auto* r = o->addComponent<platform::MeshRenderer>(platform::meshes::box(), nullptr);
  auto* u = o->addComponent<UpdateLightmaps>();
  u->index = 1;
  u->scaleOffset = {2, 2, 0.5f, 0.5f};
  u->tilingOffset = {1, 1, 0.25f, 0};
  EXPECT_EQ(r->lightmapIndex, -1);
  o->setActive(true);
  // Showing the object is enough, without a frame. Both offsets are set on the component, and the
  // tiling offset must be the one left on the renderer.
  EXPECT_EQ(r->lightmapIndex, 1);
  EXPECT_EQ(r->lightmapScaleOffset, Vec4(1, 1, 0.25f, 0));
  r->lightmapIndex = 3;
  r->lightmapScaleOffset = {4, 4, 0, 0};
  // Copies the other way, from renderer to component, so the index becomes the 3 just written.
  u->getData();
  EXPECT_EQ(u->index, 3);
  EXPECT_EQ(u->scaleOffset, u->tilingOffset);
}

TEST_F(LightingScene, DisableXpHidesItsObject) {
  GameObject* o = scene().createObject("Dressing");
  o->addComponent<DisableXp>()->disable();
  EXPECT_FALSE(o->activeSelf());
}

TEST(SnowFall, TheBoxFollowsTheCameraInCellsAndFallsWrapping) {
  const Vec3 cam(57, 3, -12);
  // With 40 m cells, 57 / 40 = 1.425 lands in cell 1, at x 40, and -12 / 40 = -0.3 in cell 0;
  // rounding down would put z at -40. At 2 m/s, 3 s of fall lowers the box by 6 m.
  const Vec3 a = SnowFall::boxPosition(cam, 0, 40, 24, 2);
  EXPECT_EQ(a.x, 40.0f);
  EXPECT_EQ(a.z, 0.0f);
  const Vec3 b = SnowFall::boxPosition(cam, 3, 40, 24, 2);
  EXPECT_FLOAT_EQ(a.y - b.y, 6.0f);
  const Vec3 c = SnowFall::boxPosition(cam, 12, 40, 24, 2);  // 24 m fallen: back at the top
  EXPECT_NEAR(c.y, a.y, 1e-3f);
  // Whatever the fall, the camera stays inside the two stacked boxes.
  for (double t = 0; t < 30; t += 0.7) {
    const Vec3 p = SnowFall::boxPosition(cam, t, 40, 24, 2);
    EXPECT_LE(p.y, cam.y);
    // 48 is the height of two 24 m boxes, with p.y as the bottom of the lower one.
    EXPECT_GE(p.y + 48, cam.y);
  }
}

}  // namespace

// --- Vehicle lamps after dark ------------------------------------------------------------------

TEST_F(LightingScene, VehicleLampsComeOnAtNightOnlyAndFollowTheSetWhenReenabled) {
  auto* s = makeSwitcher();
  s->startSet = LightingSet::Night;
  auto makeCar = [&](const char* name) {
    GameObject* car = scene().createObject(name);
    GameObject* beam = scene().createObject(std::string(name) + " beam", &car->transform());
    // Beams start off, so a lit one was switched on by NightLamps.
    beam->setActive(false);
    auto* lamps = car->addComponent<NightLamps>();
    lamps->nightOnly.push_back(beam->handle());
    return std::pair{car, beam};
  };
  // Made before the switcher's first frame: it reads the set about to be installed.
  auto [early, earlyBeam] = makeCar("early");
  engine.frame(1.0 / 60);
  EXPECT_TRUE(earlyBeam->activeSelf());
  EXPECT_TRUE(early->getComponent<NightLamps>()->lit());

  // A pooled car put away by night and brought back by day turns its lamps off.
  early->setActive(false);
  // The set changes while the car is inactive, so the lamps must read the current set again when
  // the car returns.
  s->install(LightingSet::Day);
  early->setActive(true);
  engine.frame(1.0 / 60);
  EXPECT_FALSE(earlyBeam->activeSelf());
  auto [late, lateBeam] = makeCar("late");
  engine.frame(1.0 / 60);
  EXPECT_FALSE(lateBeam->activeSelf());
  // Snow counts as not night. Each change of set here is followed by a hide and a show, which is
  // when the lamps are checked again.
  s->install(LightingSet::Snow);
  late->setActive(false);
  late->setActive(true);
  EXPECT_FALSE(lateBeam->activeSelf());
  s->install(LightingSet::Night);
  late->setActive(false);
  late->setActive(true);
  EXPECT_TRUE(lateBeam->activeSelf());
}

TEST(NightLampMeshes, PoolsLieFlatFaceUpAndFadeAwayFromTheCar) {
  // The beam starts at z 5 and runs 10 further, to z 15; the alpha checks below pick out its two
  // ends with a 0.01 margin.
  const auto beam = headBeamMesh(1, 5, 10);
  const auto glow = tailGlowMesh(1, -5);
  for (const auto& m : {beam, glow}) {
    const auto& v = m->vertices();
    const auto& idx = m->indices();
    ASSERT_FALSE(idx.empty());
    // Indices come in threes, one triangle each, and the winding of every triangle is tested.
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
      // Front faces: cross(b - a, c - a) along the normal (up), or the renderer culls them.
      EXPECT_GT(glm::cross(b - a, c - a).y, 0) << m->name();
    }
    for (const auto& p : v) EXPECT_NEAR(p.position.y, 0.02f, 1e-5f);
  }
  // Brightest at the lamps, nothing at the far end.
  float nearA = 0, farA = 1;
  for (const auto& p : beam->vertices()) {
    if (p.position.z < 5.01f) nearA = std::max(nearA, p.color.a);
    if (p.position.z > 14.99f) farA = std::min(farA, p.color.a);
  }
  EXPECT_GT(nearA, 0.3f);
  EXPECT_EQ(farA, 0);
  // The glow must reach no further forward than the car's back at z -5, give or take rounding.
  EXPECT_LT(glow->bounds().max().z, -5 + 1e-4f) << "behind the back";
}
