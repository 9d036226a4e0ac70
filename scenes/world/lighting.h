#pragma once
// The city's light: three baked sets, "day", "night" and "snow", each with light maps, a
// gradient sky, an ambient colour and a light rig. A LightMapSwitcher (object
// "LightMapSwitcher") installs a set; each rig carries a LightRigLook that brings the rest of
// the set's look when the rig is shown (fog, ambient ground, lit windows and lamp heads at
// night, frosted trees and lower tyre grip in snow).
//
//   "Day Light"    "Sun"
//   "Night Light"  "Moon", "Night Pools" (the lamps' light pools)
//   "Snow Light"   "Snow Sun", "Snow Cover" (white roofs, pavements, verges and fields),
//                  "Snow Fall" (flakes around the camera)
//
// Light-map slots: 0 is the grid city's ground, 1 the highway's (see roads.h for the frames), 2
// the building walls' atlas. With the bake on (baked_light.h) every set's maps are baked;
// without it (headless runs) they are flat, and the walls use none.

#include <vector>

#include "game/environment/light_map_switcher.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/light_bake.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "scenes/world/baked_light.h"
#include "scenes/world/city_style.h"
#include "scenes/world/furniture.h"
#include "scenes/world/geometry.h"

namespace scenes::world {

enum class TimeOfDay { Day, Night, Snow };

inline constexpr int kCityLightmapSlot = 0;
inline constexpr int kHighwayLightmapSlot = 1;
inline constexpr int kBuildingLightmapSlot = 2;
inline constexpr const char* kDaySet = "day";
inline constexpr const char* kNightSet = "night";
inline constexpr const char* kSnowSet = "snow";

LightingSet lightingSetOf(TimeOfDay time);

struct CityLightRig {
  platform::ObjectHandle dayRig, nightRig, snowRig;
  platform::ObjectHandle sun, moon, snowSun;
  platform::ObjectHandle nightLight;  // the lamps' light pools, in the night rig
  platform::ObjectHandle snowCover, snowFall;
  platform::Ref<LightMapSwitcher> switcher;
  // How the light maps were made this time (baked_light.h).
  struct BakeRecord {
    bool baked = false, fromCache = false;
    double milliseconds = 0;
  } bake;
};

// What the rigs need of the city that buildCity made.
struct CityLightInputs {
  GroundFrame cityFrame, highwayFrame;
  std::vector<LampSpot> lamps;
  // Drivable and walkable colliders (their grip changes with the weather).
  std::vector<platform::Ref<platform::Collider>> surfaces;
  // Renderers the snow cover draws over with white copies; hidden while it snows.
  std::vector<platform::Ref<platform::MeshRenderer>> snowHidden;
  // The snow cover: white copies of pavements, verges and lots, caps on the roofs, a field.
  std::shared_ptr<platform::Mesh> snowCover;
  float snowGrip = 0.7f;
  // For the baked light (baked_light.h): the buildings as boxes, and the wall renderers that
  // take the atlas slot once their meshes are charted.
  std::vector<platform::BakeBox> buildingBoxes;
  std::vector<platform::Ref<platform::MeshRenderer>> walls;
};

// Light-map textures for one ground frame with no bake: a set's open ground everywhere, and
// at night the lamp pools on it.
std::shared_ptr<platform::Texture> flatLightmap(const CityBakeInputs::SetLight& set,
                                                const char* name);
std::shared_ptr<platform::Texture> nightLightmap(const GroundFrame& frame,
                                                 const std::vector<Vec3>& lamps, int size,
                                                 const CityBakeInputs::SetLight& set);

// Registers the three sets on the scene's settings, makes the rigs (hidden) and the switcher.
// `nightPools` (may be empty) moves into the night rig.
CityLightRig setupCityLighting(platform::Scene& scene, const CityLightInputs& inputs,
                               CityMaterials& materials, platform::ObjectHandle nightPools);

// Scene set-up that switches at will (demos, the gameplay scene's chosen weather): hides the
// other rigs, installs the set and has the switcher install it again on its first frame.
void applyTimeOfDay(platform::Scene& scene, const CityLightRig& rig, TimeOfDay time);

// The flakes of the snow fall: small crossed quads scattered over `cells` x `cells` cells of
// cell_m and two stacked boxes of height_m (so the fall can wrap), seeded for a stable look.
std::shared_ptr<platform::Mesh> snowFlakes(int count, float cell_m, float height_m, int cells);

}  // namespace scenes::world
