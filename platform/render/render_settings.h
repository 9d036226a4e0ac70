#pragma once
// Per-scene look: ambient light, fog, sky and baked light. One RenderSettings component lives on
// an object of each scene (RenderSettings::of makes it on first use); the renderer reads the
// active scene's, and objects of the persistent scene are drawn with those too. Plain data: a
// headless run sets and reads it with no graphics at all.
//
// Light-map sets: a set is a list of light-map textures (by slot), a sky and an ambient colour.
// Installing one only swaps these references, so switching day / night / snow costs nothing at
// run time. A light-map texel is all the light of a lit renderer that uses its slot: its RGB
// the sky's and lamps' light at half scale (0.5 is a light of 1), its alpha the share of the
// sun that reaches it (shaders.h). The ambient colour here then lights only what moves.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

class Scene;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// A gradient sky: zenith colour above, horizon colour at the horizon, ground colour below.
struct SkyGradient {
  Vec3 top{0.36f, 0.58f, 0.86f};
  Vec3 horizon{0.78f, 0.86f, 0.93f};
  Vec3 bottom{0.52f, 0.55f, 0.57f};
  // Larger makes the horizon band thinner; 1 blends linearly from horizon to zenith.
  float exponent = 1.6f;
};

struct LightmapData {
  std::shared_ptr<Texture> color;
};

struct LightmapSet {
  std::vector<LightmapData> lightmaps;
  SkyGradient sky;
  Vec3 ambientSky{0.46f, 0.52f, 0.60f};
};

class RenderSettings : public Component {
 public:
  // The scene's settings, made (on a new object named "RenderSettings") if it has none.
  static RenderSettings& of(Scene& scene);
  // The scene's settings or nullptr, without making any.
  static RenderSettings* find(const Scene& scene);

  // Hemispherical ambient: normals facing up get ambientSky, facing down ambientGround.
  Vec3 ambientSky{0.46f, 0.52f, 0.60f};
  Vec3 ambientGround{0.30f, 0.28f, 0.26f};
  float ambientIntensity = 1;

  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Vec3 fogColor{0.75f, 0.82f, 0.88f};
  float fogStart = 30;  // metres (linear)
  float fogEnd = 300;
  float fogDensity = 0.01f;  // per metre (exponential modes)
  // Fog factor at a distance: 1 = clear, 0 = all fog. 1 when fog is off.
  float fogVisibility(float distance) const;

  SkyGradient sky;

  // The installed light maps, by slot (see MeshRenderer::lightmapIndex).
  std::vector<LightmapData> lightmaps;

  // Named sets ("day", "night", "snow", ...). installLightmapSet copies the set's light maps,
  // sky and ambient sky colour into the live settings; an unknown name changes nothing and
  // returns false.
  void addLightmapSet(const std::string& name, LightmapSet set);
  bool installLightmapSet(const std::string& name);
  void installLightmapSet(const LightmapSet& set);
  const std::map<std::string, LightmapSet>& lightmapSets() const { return sets_; }
  // Name of the set installed last ("" if none or one installed by value).
  const std::string& installedSet() const { return installed_; }

 private:
  std::map<std::string, LightmapSet> sets_;
  std::string installed_;
};

}  // namespace platform
