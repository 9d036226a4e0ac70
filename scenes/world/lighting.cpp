/*
 * Builds the day and night looks of the city and switches between them. setupCityLighting paints
 * the lightmaps, registers each set with its sky and upper ambient under kDaySet or kNightSet, and
 * creates both lights. applyTimeOfDay then installs one set by name, so setup has to run first on
 * the same scene. The returned rig links the two: nightLight and materials are still empty after
 * setup, and applyTimeOfDay skips them until they are filled in.
 */
#include "scenes/world/lighting.h"

#include <algorithm>
#include <cmath>

#include "platform/render/directional_light.h"

namespace scenes::world {

using platform::RenderSettings;
using platform::Texture;

std::shared_ptr<Texture> dayLightmap() {
  auto t = Texture::solid(Vec4(0.5f, 0.5f, 0.5f, 1));
  t->name = "City Lightmap Day";
  return t;
}

std::shared_ptr<Texture> nightLightmap(const GroundFrame& frame, const std::vector<Vec3>& lamps,
                                       int size) {
  // Keeps the division by size valid and caps the buffer at 1024 * 1024 floats.
  size = std::clamp(size, 4, 1024);
  std::vector<float> glow(std::size_t(size) * size, 0.0f);
  const float radius_m = 7.0f;
  const Vec2 texel = frame.size / float(size);
  for (const Vec3& lamp : lamps) {
    const Vec2 uv = frame.uv(lamp) * float(size);
    // The smaller texel side gives the larger reach, so the square covers the radius on both axes:
    // texels of 0.5 by 1 m give r = 14. The 0.01 floor stops an empty frame from dividing by zero.
    const int r = int(std::ceil(radius_m / std::max(std::min(texel.x, texel.y), 0.01f)));
    for (int y = int(uv.y) - r; y <= int(uv.y) + r; ++y) {
      for (int x = int(uv.x) - r; x <= int(uv.x) + r; ++x) {
        if (x < 0 || y < 0 || x >= size || y >= size) continue;
        // Measured in metres from the texel's centre, which keeps the pool round when the frame is
        // not square.
        const Vec2 d = (Vec2(x + 0.5f, y + 0.5f) - uv) * texel;
        const float k = 1.0f - glm::length(d) / radius_m;
        // Squared falloff: 3.5 m from a lamp k is 0.5 and adds 0.25. Overlapping pools add up, and
        // the test keeps a negative k from lighting texels beyond the radius once squared.
        if (k > 0) glow[std::size_t(y) * size + x] += k * k;
      }
    }
  }
  // Texture rows run from the top; uv2's v = 0 is the frame's south edge, row size-1.
  auto t = std::make_shared<Texture>(size, size, Vec4(0.5f, 0.5f, 0.5f, 1));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float g = std::min(glow[std::size_t(y) * size + x], 1.0f);
      const Vec3 c = Vec3(0.5f) + g * Vec3(0.5f, 0.42f, 0.25f);
      t->setPixel(x, size - 1 - y, Vec4(c, 1));
    }
  }
  t->name = "City Lightmap Night";
  t->wrap = platform::TextureWrap::Clamp;
  return t;
}

namespace {

platform::SkyGradient daySky() {
  platform::SkyGradient s;
  s.top = {0.36f, 0.58f, 0.88f};
  s.horizon = {0.80f, 0.87f, 0.93f};
  s.bottom = {0.60f, 0.66f, 0.60f};
  s.exponent = 1.8f;
  return s;
}

platform::SkyGradient nightSky() {
  platform::SkyGradient s;
  s.top = {0.02f, 0.03f, 0.10f};
  s.horizon = {0.10f, 0.13f, 0.26f};
  s.bottom = {0.04f, 0.05f, 0.08f};
  s.exponent = 1.4f;
  return s;
}

}  // namespace

CityLightRig setupCityLighting(platform::Scene& scene, const GroundFrame& cityFrame,
                               const GroundFrame& highwayFrame,
                               const std::vector<LampSpot>& lamps) {
  CityLightRig rig;
  std::vector<Vec3> cityLamps, highwayLamps;
  for (const LampSpot& l : lamps) (l.highway ? highwayLamps : cityLamps).push_back(l.position);
  RenderSettings& rs = RenderSettings::of(scene);
  platform::LightmapSet day;
  auto neutral = dayLightmap();
  // Order matters: index 0 is kCityLightmapSlot, index 1 kHighwayLightmapSlot.
  day.lightmaps = {{neutral}, {neutral}};
  day.sky = daySky();
  day.ambientSky = {0.55f, 0.60f, 0.70f};
  rs.addLightmapSet(kDaySet, day);
  platform::LightmapSet night;
  night.lightmaps = {{nightLightmap(cityFrame, cityLamps, 512)},
                     {nightLightmap(highwayFrame, highwayLamps, 512)}};
  night.sky = nightSky();
  night.ambientSky = {0.12f, 0.15f, 0.30f};
  rs.addLightmapSet(kNightSet, night);

  platform::GameObject* sun = scene.createObject("Sun");
  sun->transform().setEulerAngles({48, 35, 0});
  sun->addComponent<platform::DirectionalLight>(Vec3(1.0f, 0.95f, 0.86f), 0.8f);
  rig.sun = sun->handle();
  platform::GameObject* moon = scene.createObject("Moon");
  moon->transform().setEulerAngles({60, -40, 0});
  moon->addComponent<platform::DirectionalLight>(Vec3(0.55f, 0.65f, 0.95f), 0.28f);
  rig.moon = moon->handle();
  return rig;
}

void applyTimeOfDay(platform::Scene& scene, const CityLightRig& rig, TimeOfDay time) {
  const bool night = time == TimeOfDay::Night;
  RenderSettings& rs = RenderSettings::of(scene);
  rs.installLightmapSet(night ? kNightSet : kDaySet);
  // Setup gives the sets no ground ambient or fog, so both are chosen here.
  rs.ambientGround = night ? Vec3(0.05f, 0.05f, 0.09f) : Vec3(0.44f, 0.42f, 0.38f);
  rs.ambientIntensity = 1;
  rs.fog = true;
  rs.fogMode = platform::FogMode::Linear;
  rs.fogColor = night ? Vec3(0.08f, 0.10f, 0.20f) : Vec3(0.80f, 0.86f, 0.92f);
  rs.fogStart = night ? 60.0f : 140.0f;
  rs.fogEnd = night ? 520.0f : 950.0f;
  if (auto* o = rig.sun.get()) o->setActive(!night);
  if (auto* o = rig.moon.get()) o->setActive(night);
  if (auto* o = rig.nightLight.get()) o->setActive(night);
  if (CityMaterials* m = rig.materials) {
    if (m->windowsLit) {
      // Both branches write a value, so going back to day clears the night glow.
      m->windowsLit->emission = night ? Vec3(0.95f, 0.78f, 0.45f) : Vec3(0);
      m->windowsLit->color = night ? Vec4(1.0f, 0.9f, 0.6f, 1) : Vec4(0.42f, 0.52f, 0.62f, 1);
    }
    if (m->lampGlow) m->lampGlow->emission = night ? Vec3(1.0f, 0.9f, 0.62f) : Vec3(0);
  }
}

}  // namespace scenes::world
