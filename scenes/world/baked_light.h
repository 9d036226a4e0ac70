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
// A texel is all the light of its point, so a frame lights no static surface: its RGB is the
// light from the sky (darkened where walls hide it, tinted by the set) and, at night, from the
// lamps, at half scale; its alpha is the share of the sun's light that reaches it (the sun's
// angle to the surface, and nothing standing in the way). The shaders add the sun's colour
// times that share times the shadow map, so moving things' shadows fall only where the bake
// left the sun.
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
  // What each set's light is made of. The sun's colour stays with its light (the shaders
  // read it); only its way matters here.
  struct SetLight {
    Vec3 sunTravel{0, -1, 0};  // the sun's (the moon's) way
    // The sky's light on a surface facing up and on one facing down (a hemisphere between).
    Vec3 ambientSky{0.6f}, ambientGround{0.4f};
    Vec3 tint{1};  // on the sky's light (a cold cast in snow)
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

// The texel of an open surface facing `normal`, nothing in the sun's way and the whole sky in
// sight: the flat light maps of a city drawn without the bake.
Vec4 openTexel(const CityBakeInputs::SetLight& set, const Vec3& normal);
// What a street lamp's light adds to a texel's RGB at full strength (before halving).
inline constexpr Vec3 kLampLight{0.84f, 0.68f, 0.36f};

}  // namespace scenes::world
