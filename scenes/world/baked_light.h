#pragma once
// The city's baked light: light-map textures for the ground (one per ground frame) and for the
// building walls (one atlas), for each of the three sets.
//
//   day    sky occlusion (darker in corners, alleys and at the foot of walls) and the sun's
//          shadows of the buildings
//   night  the same occlusion under the moon, with the street lamps' pools on the ground and
//          on the walls beside them
//   snow   the occlusion under a cold overcast sky and a low sun
//
// A texel's RGB multiplies the light (0.5 = as lit) and holds all of it, the sun's shadows
// included; its alpha is whether the sun reaches it, so a renderer that draws shadows of
// moving things too lets them darken only where the bake left the sun.
//
// The rays are the slow part: their result is kept in the data folder ("light-bake.bin"),
// keyed by a hash of everything that feeds it (ground frames, building boxes and faces, the
// suns' directions, the bake's own settings), and reused on the next load of the same city.
// Headless runs draw nothing and skip the bake; the app turns it on when it has a window.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/render/light_bake.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "scenes/world/geometry.h"

namespace scenes::world {

struct LightBakeConfig {
  bool enabled = false;
  // Where the bake is kept between runs; empty keeps nothing.
  std::filesystem::path cacheFolder;
  int threads = 4;
  int groundSize = 512;  // texels across a ground frame
};
// The process-wide setting buildCity reads (off until the app sets it).
void setLightBake(LightBakeConfig config);
const LightBakeConfig& lightBake();

inline constexpr const char* kLightBakeFile = "light-bake.bin";

struct CityBakeInputs {
  GroundFrame cityFrame, highwayFrame;
  std::vector<platform::BakeBox> buildings;
  // Wall meshes: charted into the atlas by bakeCityLight (their uv2 is rewritten).
  std::vector<std::shared_ptr<platform::Mesh>> walls;
  // Lamp feet.
  std::vector<Vec3> cityLamps, highwayLamps;
  // What each set's light is made of, as the shaders mix it (brightness, not colour).
  struct SetLight {
    Vec3 sunTravel{0, -1, 0};  // the sun's (the moon's) way
    float sun = 0.8f;          // its strength
    float ambientSky = 0.6f, ambientGround = 0.4f;
    Vec3 tint{1};  // on the whole set (a cold cast in snow)
    bool lamps = false;
  };
  SetLight day, night, snow;
};

struct CityBake {
  // Per set, by slot: city ground, highway ground, building atlas.
  std::vector<std::shared_ptr<platform::Texture>> day, night, snow;
  Vec4 atlasScaleOffset{1, 1, 0, 0};
  bool fromCache = false;
  double milliseconds = 0;
};

CityBake bakeCityLight(CityBakeInputs& inputs, const LightBakeConfig& config);

}  // namespace scenes::world
