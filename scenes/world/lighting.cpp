/*
 * Builds three complete light rigs (day, night, snow) and later switches between them. Setup
 * creates a sun and a look for each rig, fills the switcher's light maps either from the bake or
 * from simple flat textures, registers the three sets by name, and leaves every rig switched off.
 * applyTimeOfDay then picks one, so it has to run after setup and with the rig that setup
 * returned. The switcher, the three rigs and the named sets share one numbering, in the order day,
 * night, snow.
 */
#include "scenes/world/lighting.h"

#include <algorithm>
#include <cmath>

#include "game/environment/light_rig_look.h"
#include "game/environment/lod_initializer.h"
#include "game/environment/snow_fall.h"
#include "game/environment/update_lightmaps.h"
#include "platform/core/random.h"
#include "platform/render/directional_light.h"
#include "scenes/world/baked_light.h"

namespace scenes::world {

using platform::RenderSettings;
using platform::Texture;

// One texel is enough, because open ground facing straight up gets the same light everywhere in a
// set.
std::shared_ptr<Texture> flatLightmap(const CityBakeInputs::SetLight& set, const char* name) {
  auto t = Texture::solid(openTexel(set, {0, 1, 0}));
  t->name = name;
  return t;
}

// Adds up a soft pool of light per lamp in a float buffer first and turns it into colour
// afterwards, so overlapping pools can sum before they are capped.
std::shared_ptr<Texture> nightLightmap(const GroundFrame& frame, const std::vector<Vec3>& lamps,
                                       int size, const CityBakeInputs::SetLight& set) {
  size = std::clamp(size, 4, 1024);
  std::vector<float> glow(std::size_t(size) * size, 0.0f);
  const float radius_m = 7.0f;
  const Vec2 texel = frame.size / float(size);
  for (const Vec3& lamp : lamps) {
    const Vec2 uv = frame.uv(lamp) * float(size);
    // The reach in texels comes from the finer axis, so the square covers the whole radius on
    // both. With texels of 1 m by 2 m it is 7 texels; the distance test below trims the surplus.
    const int r = int(std::ceil(radius_m / std::max(std::min(texel.x, texel.y), 0.01f)));
    for (int y = int(uv.y) - r; y <= int(uv.y) + r; ++y) {
      for (int x = int(uv.x) - r; x <= int(uv.x) + r; ++x) {
        // A lamp near the edge, or outside the frame, still lights the texels of its pool that
        // fall inside.
        if (x < 0 || y < 0 || x >= size || y >= size) continue;
        // Measured from the texel's centre and scaled back to metres, so pools stay round on a
        // frame that is not square. At 3.5 m from the lamp k is 0.5 and the texel gains 0.25.
        const Vec2 d = (Vec2(x + 0.5f, y + 0.5f) - uv) * texel;
        const float k = 1.0f - glm::length(d) / radius_m;
        if (k > 0) glow[std::size_t(y) * size + x] += k * k;
      }
    }
  }
  // The renderer uploads row 0 as v = 0, the frame's south edge.
  const Vec4 open = openTexel(set, {0, 1, 0});
  auto t = std::make_shared<Texture>(size, size, open);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Pools that overlap stop at full strength, so no texel gains more than half of kLampLight
      // over open ground.
      const float g = std::min(glow[std::size_t(y) * size + x], 1.0f);
      const Vec3 c = glm::min(Vec3(open) + g * kLampLight * 0.5f, Vec3(1));
      t->setPixel(x, y, Vec4(c, open.a));
    }
  }
  t->name = "City Lightmap Night";
  // Without clamping, filtering at one edge of the frame would blend in texels from the opposite
  // edge.
  t->wrap = platform::TextureWrap::Clamp;
  return t;
}

namespace {

using platform::GameObject;
using platform::SkyGradient;

// Each of the three sky functions is called once for the switcher and once for the named set, so
// both hold the same gradient.
SkyGradient daySky() {
  SkyGradient s;
  s.top = {0.36f, 0.58f, 0.88f};
  s.horizon = {0.80f, 0.87f, 0.93f};
  s.bottom = {0.60f, 0.66f, 0.60f};
  s.exponent = 1.8f;
  return s;
}

SkyGradient nightSky() {
  SkyGradient s;
  s.top = {0.02f, 0.03f, 0.10f};
  s.horizon = {0.10f, 0.13f, 0.26f};
  s.bottom = {0.04f, 0.05f, 0.08f};
  s.exponent = 1.4f;
  return s;
}

// A low overcast: pale grey-blue all round, whitest at the horizon.
SkyGradient snowSky() {
  SkyGradient s;
  s.top = {0.60f, 0.66f, 0.74f};
  s.horizon = {0.88f, 0.90f, 0.93f};
  s.bottom = {0.82f, 0.84f, 0.87f};
  s.exponent = 1.3f;
  return s;
}

// The light hangs under its rig's object, so switching the rig off takes the light with it. The
// angles set here are also what the bake uses, by way of the light's direction.
GameObject* sunObject(platform::Scene& scene, const char* name, platform::Transform* parent,
                      Vec3 euler, Vec3 colour, float intensity) {
  GameObject* o = scene.createObject(name, parent);
  o->transform().setEulerAngles(euler);
  o->addComponent<platform::DirectionalLight>(colour, intensity);
  return o;
}

// Takes a snapshot of the material's present colour and emission, so it has to run before a look
// changes them. A null material gives white and no emission.
LightRigLook::MaterialLook lookOf(const std::shared_ptr<platform::Material>& m) {
  return {m, m ? m->color : Vec4(1), m ? m->emission : Vec3(0)};
}

// The materials every look sets, with their day values; night and snow change some of them.
struct MaterialLooks {
  LightRigLook::MaterialLook windowsLit, lampGlow, leaves[3];
  // Every look lists all five materials, changed or not. A look that left out the leaves, for
  // instance, would keep the frost of the snow look after a switch.
  std::vector<LightRigLook::MaterialLook> all() const {
    return {windowsLit, lampGlow, leaves[0], leaves[1], leaves[2]};
  }
};

}  // namespace

LightingSet lightingSetOf(TimeOfDay time) {
  switch (time) {
    case TimeOfDay::Night:
      return LightingSet::Night;
    case TimeOfDay::Snow:
      return LightingSet::Snow;
    // Day shares the way out with any value outside the enum. Having no default case lets
    // compilers that check switches point out a newly added time.
    case TimeOfDay::Day:
      break;
  }
  return LightingSet::Day;
}

// Scatters the flakes over a square of cells by cells around the origin and up to twice height_m.
// With 3 cells the square reaches 1.5 times cell_m to each side. The fixed seed repeats the same
// pattern on each call.
std::shared_ptr<platform::Mesh> snowFlakes(int count, float cell_m, float height_m, int cells) {
  MeshAccumulator acc;
  platform::Random random(20261224u);
  const float half = cell_m * cells / 2;
  // Half the width of a flake, since the corners lie at plus and minus this from its centre.
  const float size = 0.07f;
  const Vec4 white(1);
  for (int i = 0; i < count; ++i) {
    const Vec3 c(random.range(-half, half), random.range(0.0f, 2 * height_m),
                 random.range(-half, half));
    // Two crossed quads, each drawn both ways: a flake shows from every side.
    const Vec3 a(size, 0, 0), b(0, size, 0), d(0, 0, size);
    acc.quad(c - a - b, c + a - b, c + a + b, c - a + b, {0, 0, -1}, white);
    acc.quad(c - a + b, c + a + b, c + a - b, c - a - b, {0, 0, 1}, white);
    acc.quad(c - d - b, c + d - b, c + d + b, c - d + b, {1, 0, 0}, white);
    acc.quad(c - d + b, c + d + b, c + d - b, c - d - b, {-1, 0, 0}, white);
  }
  return acc.finish("Snow Flakes");
}

namespace {

// What each set's light is made of, for its light maps.
struct SetLights {
  CityBakeInputs::SetLight day, night, snow;
};

// Reads the suns' directions and the switcher's sky colours back from the scene, so both must be
// set up first. If a sun or its light component is gone, sunTravel keeps its default.
SetLights setLightsOf(const LightMapSwitcher& switcher, const CityLightRig& rig) {
  auto light = [](const platform::ObjectHandle& sun, const Vec3& sky, const Vec3& ground) {
    CityBakeInputs::SetLight s;
    if (auto* o = sun.get()) {
      if (auto* l = o->getComponent<platform::DirectionalLight>()) s.sunTravel = l->direction();
    }
    s.ambientSky = sky;
    s.ambientGround = ground;
    return s;
  };
  // The ground halves are the rigs' LightRigLook values (setupCityLighting).
  SetLights out;
  out.day = light(rig.sun, switcher.skyboxLightColor01, {0.44f, 0.42f, 0.38f});
  out.night = light(rig.moon, switcher.skyboxLightColor02, {0.05f, 0.05f, 0.09f});
  out.night.lamps = true;
  out.snow = light(rig.snowSun, switcher.skyboxLightColor03, {0.62f, 0.64f, 0.68f});
  // Light thrown back off the snow fills the shade, with a cold cast.
  out.snow.tint = {1.10f, 1.13f, 1.20f};
  return out;
}

// Bakes the three sets' light maps (or takes them from the cache) and puts them in the
// switcher's slots; the walls take the atlas.
void bakeInto(LightMapSwitcher& switcher, const CityLightInputs& in, const SetLights& lights,
              CityLightRig& rig) {
  CityBakeInputs bake;
  bake.cityFrame = in.cityFrame;
  bake.highwayFrame = in.highwayFrame;
  bake.buildings = in.buildingBoxes;
  for (const auto& w : in.walls) {
    // Walls without a mesh add nothing to the bake, though the loop further down still gives them
    // the atlas slot.
    if (w && w->mesh) bake.walls.push_back(w->mesh);
  }
  for (const LampSpot& l : in.lamps) {
    (l.highway ? bake.highwayLamps : bake.cityLamps).push_back(l.position);
  }
  bake.day = lights.day;
  bake.night = lights.night;
  bake.snow = lights.snow;
  CityBake baked = bakeCityLight(bake, lightBake());
  rig.bake = {true, baked.fromCache, baked.milliseconds};
  switcher.lightmap01Color = baked.day;
  switcher.lightmap02Color = baked.night;
  switcher.lightmap03Color = baked.snow;
  for (const auto& w : in.walls) {
    if (!w) continue;
    w->lightmapIndex = kBuildingLightmapSlot;
    // All walls get the same scale and offset: they share one atlas, not one each.
    w->lightmapScaleOffset = baked.atlasScaleOffset;
    // The buildings' shadows on the ground and on each other are in the bake now.
    w->shadowBaked = true;
  }
}

}  // namespace

// Expects the materials to carry their day values on entry, because the day look is copied from
// them and the other two looks start from that copy.
CityLightRig setupCityLighting(platform::Scene& scene, const CityLightInputs& in,
                               CityMaterials& materials, platform::ObjectHandle nightPools) {
  CityLightRig rig;
  std::vector<Vec3> cityLamps, highwayLamps;
  // These two lists serve only the flat maps at the end; bakeInto sorts the lamps for itself.
  for (const LampSpot& l : in.lamps) (l.highway ? highwayLamps : cityLamps).push_back(l.position);

  // The sets are also registered by name, so tools and tests can tell which one is installed.
  RenderSettings& rs = RenderSettings::of(scene);
  auto* switcher = scene.createObject("LightMapSwitcher")->addComponent<LightMapSwitcher>();
  rig.switcher = switcher;
  switcher->skybox01 = daySky();
  switcher->skybox02 = nightSky();
  switcher->skybox03 = snowSky();
  switcher->skyboxLightColor01 = {0.55f, 0.60f, 0.70f};
  switcher->skyboxLightColor02 = {0.12f, 0.15f, 0.30f};
  switcher->skyboxLightColor03 = {0.66f, 0.70f, 0.78f};
  auto named = [](const std::vector<std::shared_ptr<Texture>>& colours, const SkyGradient& sky,
                  Vec3 ambient) {
    platform::LightmapSet set;
    for (const auto& c : colours) set.lightmaps.push_back({c});
    set.sky = sky;
    set.ambientSky = ambient;
    return set;
  };

  MaterialLooks day;
  day.windowsLit = lookOf(materials.windowsLit);
  day.lampGlow = lookOf(materials.lampGlow);
  for (int i = 0; i < 3; ++i) day.leaves[i] = lookOf(materials.leaves[i]);

  // Day.
  GameObject* dayRig = scene.createObject("Day Light");
  rig.sun = sunObject(scene, "Sun", &dayRig->transform(), {48, 35, 0}, {1.0f, 0.95f, 0.86f}, 0.8f)
                ->handle();
  auto* dayLook = dayRig->addComponent<LightRigLook>();
  dayLook->materials = day.all();
  dayLook->surfaces = in.surfaces;
  // This is the list the snow look hides. Day and night both name it as shown, so these objects
  // come back whichever of the two follows snow.
  dayLook->shown = in.snowHidden;

  // Night: lit windows and lamp heads, the lamps' pools, a short blue fog.
  GameObject* nightRig = scene.createObject("Night Light");
  rig.moon =
      sunObject(scene, "Moon", &nightRig->transform(), {60, -40, 0}, {0.55f, 0.65f, 0.95f}, 0.28f)
          ->handle();
  if (auto* pools = nightPools.get()) {
    pools->setName("Night Pools");
    // Under the night rig the pools follow its state, so their own flag can simply stay on.
    // Without pools the handle in the result stays unset.
    pools->transform().setParent(&nightRig->transform());
    pools->setActive(true);
    rig.nightLight = nightPools;
  }
  auto* nightLook = nightRig->addComponent<LightRigLook>();
  // Starts from the day values, so the leaves, which night does not alter, are still set back to
  // their day colour.
  MaterialLooks night = day;
  night.windowsLit.color = {1.0f, 0.9f, 0.6f, 1};
  night.windowsLit.emission = {0.95f, 0.78f, 0.45f};
  night.lampGlow.emission = {1.0f, 0.9f, 0.62f};
  nightLook->materials = night.all();
  // The same numbers are passed for the night ground in setLightsOf. Change them together, or the
  // light maps and the live ambient light drift apart.
  nightLook->ambientGround = {0.05f, 0.05f, 0.09f};
  nightLook->fogColor = {0.08f, 0.10f, 0.20f};
  nightLook->fogStart_m = 60;
  nightLook->fogEnd_m = 520;
  nightLook->surfaces = in.surfaces;
  nightLook->shown = in.snowHidden;

  // Snow: a low white sun, snow on everything that faces the sky, flakes, a pale haze, frost on
  // the trees and less grip on the streets.
  GameObject* snowRig = scene.createObject("Snow Light");
  rig.snowSun =
      sunObject(scene, "Snow Sun", &snowRig->transform(), {32, 150, 0}, {0.92f, 0.95f, 1.0f}, 0.62f)
          ->handle();
  // The cover is optional; without a mesh the snow rig still has its sun, flakes and look.
  if (in.snowCover) {
    GameObject* cover = scene.createObject("Snow Cover", &snowRig->transform());
    cover->addComponent<platform::MeshRenderer>(in.snowCover, materials.ground)->castShadows =
        false;
    // Shown long after the bake: it takes its slot each time the snow rig comes on.
    cover->addComponent<UpdateLightmaps>()->index = kCityLightmapSlot;
    rig.snowCover = cover->handle();
  }
  {
    GameObject* fall = scene.createObject("Snow Fall", &snowRig->transform());
    // The component comes before the flakes because its cell_m and height_m set the size of the
    // flake mesh. The flakes are then handed back to it through the handle.
    auto* snow = fall->addComponent<SnowFall>();
    fall->addComponent<DisableXp>();
    GameObject* flakes = scene.createObject("Flakes", &fall->transform());
    auto flakeMat = platform::Material::makeUnlit(Vec4(0.97f, 0.98f, 1.0f, 1), "Snow Flakes");
    flakes->addComponent<platform::MeshRenderer>(snowFlakes(900, snow->cell_m, snow->height_m, 3),
                                                 flakeMat);
    snow->flakes = flakes->handle();
    rig.snowFall = fall->handle();
  }
  auto* snowLook = snowRig->addComponent<LightRigLook>();
  MaterialLooks snow = day;
  for (auto& leaves : snow.leaves) {
    // Mixed from the day colour held in the copy, not from the material, so frost does not build
    // up. A red of 0.2 becomes 0.2 * 0.3 + 0.93 * 0.7 = 0.711.
    leaves.color = glm::mix(leaves.color, Vec4(0.93f, 0.95f, 0.97f, 1), 0.7f);
  }
  snowLook->materials = snow.all();
  // Kept equal to the snow ground colour in setLightsOf, for the same reason as at night.
  snowLook->ambientGround = {0.62f, 0.64f, 0.68f};
  snowLook->fogColor = {0.84f, 0.86f, 0.90f};
  snowLook->fogStart_m = 70;
  snowLook->fogEnd_m = 700;
  snowLook->surfaces = in.surfaces;
  snowLook->surfaceGrip = in.snowGrip;
  snowLook->hidden = in.snowHidden;

  // Has to wait until here, when all three suns exist and the switcher holds its sky colours.
  const SetLights lights = setLightsOf(*switcher, rig);
  if (lightBake().enabled) {
    bakeInto(*switcher, in, lights, rig);
  } else {
    // Flat maps: open ground's light everywhere, the lamps' pools at night.
    auto day = flatLightmap(lights.day, "City Lightmap Day");
    auto snow = flatLightmap(lights.snow, "City Lightmap Snow");
    // The slots are city first, then highway, and one texture can fill both because it has no
    // detail. This branch makes no building atlas and leaves the walls' slots and shadow flags
    // alone.
    switcher->lightmap01Color = {day, day};
    switcher->lightmap02Color = {nightLightmap(in.cityFrame, cityLamps, 512, lights.night),
                                 nightLightmap(in.highwayFrame, highwayLamps, 512, lights.night)};
    switcher->lightmap03Color = {snow, snow};
  }
  // The named sets copy the list of textures as it stands, so they are registered only once either
  // branch above has filled the slots.
  rs.addLightmapSet(kDaySet,
                    named(switcher->lightmap01Color, daySky(), switcher->skyboxLightColor01));
  rs.addLightmapSet(kNightSet,
                    named(switcher->lightmap02Color, nightSky(), switcher->skyboxLightColor02));
  rs.addLightmapSet(kSnowSet,
                    named(switcher->lightmap03Color, snowSky(), switcher->skyboxLightColor03));

  switcher->dayLight = dayRig->handle();
  switcher->nightLight = nightRig->handle();
  switcher->snowLight = snowRig->handle();
  rig.dayRig = dayRig->handle();
  rig.nightRig = nightRig->handle();
  rig.snowRig = snowRig->handle();
  // No rig is lit when setup returns; the scene waits for applyTimeOfDay to choose one.
  for (GameObject* o : {dayRig, nightRig, snowRig}) o->setActive(false);
  return rig;
}

// Switches the other rigs off before the install, so an outgoing sun is not left burning beside
// the new one. If the switcher is gone it stops there, with no set installed.
void applyTimeOfDay(platform::Scene& scene, const CityLightRig& rig, TimeOfDay time) {
  const LightingSet set = lightingSetOf(time);
  const platform::ObjectHandle* rigs[] = {&rig.dayRig, &rig.nightRig, &rig.snowRig};
  for (int i = 0; i < 3; ++i) {
    // Sets count from 1 and the array from 0. Night is 2, so index 1 is spared, 0 and 2 go dark,
    // and kNames[1] is installed below. The order of rigs and kNames must follow the enum.
    if (i + 1 == static_cast<int>(set)) continue;
    if (auto* o = rigs[i]->get()) o->setActive(false);
  }
  LightMapSwitcher* switcher = rig.switcher.get();
  if (!switcher) return;
  switcher->startSet = set;
  switcher->install(set);
  static constexpr const char* kNames[] = {kDaySet, kNightSet, kSnowSet};
  RenderSettings::of(scene).installLightmapSet(kNames[static_cast<int>(set) - 1]);
}

}  // namespace scenes::world
