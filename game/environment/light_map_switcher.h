#pragma once
// The city's three baked lighting sets — day, night and snow — and the one operation per set
// that installs it: the set's light-map textures (by slot), its sky and its ambient sky colour
// go into the scene's RenderSettings, and the set's light rig is shown. Installing only swaps
// references; no light is computed.
//
// Rigs are only ever shown here, never hidden: a scene that installs day after night keeps the
// night rig too. A scene set-up that switches at will hides the rigs it no longer wants itself.
//
// On its first frame the switcher installs `startSet`. Left alone that is the snow set; the
// gameplay scenes set it from the weather the player chose, so a bought look is the one drawn.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"

enum class LightingSet { Day = 1, Night = 2, Snow = 3 };

class LightMapSwitcher : public platform::Component {
 public:
  // The light rigs of the three sets (sun, moon, lamps' pools, snow cover ...).
  platform::ObjectHandle dayLight, nightLight, snowLight;
  // The light-map colour textures of each set, in slot order.
  std::vector<std::shared_ptr<platform::Texture>> lightmap01Color, lightmap02Color, lightmap03Color;
  // Rebuilt from the textures each time the set is installed.
  std::vector<platform::LightmapData> lightmapData01, lightmapData02, lightmapData03;
  platform::Vec3 skyboxLightColor01{0.55f, 0.60f, 0.70f};
  platform::Vec3 skyboxLightColor02{0.12f, 0.15f, 0.30f};
  platform::Vec3 skyboxLightColor03{0.70f, 0.74f, 0.82f};
  platform::SkyGradient skybox01, skybox02, skybox03;

  LightingSet startSet = LightingSet::Snow;

  void setLightMap01();  // day
  void setLightMap02();  // night
  void setLightMap03();  // snow
  void install(LightingSet set);
  // The set installed last (none before the first install).
  bool hasInstalled() const { return installed_ != 0; }
  LightingSet installed() const { return static_cast<LightingSet>(installed_); }

  void start() override;

 private:
  void installSet(const std::vector<std::shared_ptr<platform::Texture>>& colours,
                  std::vector<platform::LightmapData>& data, const platform::SkyGradient& sky,
                  const platform::Vec3& ambient, const platform::ObjectHandle& rig, int index);
  int installed_ = 0;
};

// The set a gameplay level is drawn with. Free drive and challenges use the player's "Weather"
// choice (0 day, 1 night, 2 snow), each only while that weather is owned ("NightWeather",
// "SnowWeather" = 1) — a choice stored before a purchase, or by hand, falls back to day. Career
// routes keep their route set's own look (day, or night in the night scene).
LightingSet lightingForLevel(bool careerRoutes, bool nightScene, int weather, bool ownsNight,
                             bool ownsSnow);
