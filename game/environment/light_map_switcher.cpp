/*
 * Puts one of three prepared lighting sets into the scene's render settings, and separately picks
 * which set a level should use. Every way of installing a set ends in installSet(), which writes
 * the shared settings, shows the rig and records the index that hasInstalled() and installed()
 * read. lightingForLevel() depends on its arguments alone and touches no scene.
 */
#include "game/environment/light_map_switcher.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

void LightMapSwitcher::installSet(const std::vector<std::shared_ptr<platform::Texture>>& colours,
                                  std::vector<platform::LightmapData>& data,
                                  const platform::SkyGradient& sky, const platform::Vec3& ambient,
                                  const platform::ObjectHandle& rig, int index) {
  data.resize(colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) data[i] = platform::LightmapData{colours[i]};
  platform::RenderSettings& rs = platform::RenderSettings::of(gameObject().scene());
  rs.sky = sky;
  rs.lightmaps = data;
  // A handle that yields no object is skipped, so the textures and sky still change without a rig.
  if (auto* o = rig.get()) o->setActive(true);
  rs.ambientSky = ambient;
  // Must match the LightingSet values 1 to 3, because installed() casts it back; 0 means nothing
  // installed yet.
  installed_ = index;
}

void LightMapSwitcher::setLightMap01() {
  installSet(lightmap01Color, lightmapData01, skybox01, skyboxLightColor01, dayLight, 1);
}

void LightMapSwitcher::setLightMap02() {
  installSet(lightmap02Color, lightmapData02, skybox02, skyboxLightColor02, nightLight, 2);
}

void LightMapSwitcher::setLightMap03() {
  installSet(lightmap03Color, lightmapData03, skybox03, skyboxLightColor03, snowLight, 3);
}

void LightMapSwitcher::install(LightingSet set) {
  switch (set) {
    case LightingSet::Day:
      setLightMap01();
      break;
    case LightingSet::Night:
      setLightMap02();
      break;
    case LightingSet::Snow:
      setLightMap03();
      break;
  }
}

void LightMapSwitcher::start() {
  install(startSet);
}

LightingSet lightingForLevel(bool careerRoutes, bool nightScene, int weather, bool ownsNight,
                             bool ownsSnow) {
  if (careerRoutes) return nightScene ? LightingSet::Night : LightingSet::Day;
  if (weather == 1 && ownsNight) return LightingSet::Night;
  // Weather 2 without ownsSnow falls through to the scene's own look.
  if (weather == 2 && ownsSnow) return LightingSet::Snow;
  return nightScene ? LightingSet::Night : LightingSet::Day;
}
