#pragma once
// Builds the city of a road network into a scene: ground and roads, buildings, street
// furniture and the light. What it makes:
//
//   "env"                      root of the city (the level controller's scenery root)
//     "Ground"                 grass to the horizon (render only)
//     "Roads"
//       "Asphalt"              streets, junctions, bays: MeshCollider, layer Ground, tag Grounds
//       "Pavements"            kerbs, pavements, verges, junction corners: same
//       "Road Markings"        paint (render only)
//       "Lot Floors"           (render only)
//     "Buildings"
//       "Block <lot id>"       LodGroup; children "Walls", "Windows Lit", "Windows Dark", "Far",
//         "Building <n>"       BoxCollider, layer Buildings
//     "Street Lamps", "Trees", "Benches", "Bus Stops", "Traffic Lights"  (furniture.h)
//     "Street Props"           a rotating sign and road works by the depot (props.h)
//   "Highway"                  root of the highway
//     "Highway Asphalt", "Highway Verges" (verges and guard rails): colliders as above
//     "Highway Markings", "Highway Lamps", "Highway Trees"
//   "Day Light", "Night Light", "Snow Light"   the three light rigs (lighting.h); the one of
//                              the installed set is shown
//   "LightMapSwitcher"         installs the "day", "night" or "snow" set
// plus the scene's RenderSettings with the three light-map sets, sky and fog.
//
// Layers and the ground tag are in layers.h. Everything is static but the street props.

#include <cstdint>

#include "game/environment/road_network.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "scenes/world/city_style.h"
#include "scenes/world/furniture.h"
#include "scenes/world/lighting.h"

namespace scenes::world {

struct CityBuildOptions {
  TimeOfDay time = TimeOfDay::Day;
  bool buildings = true;
  bool furniture = true;
  bool lighting = true;  // sun, moon, sky, fog and light-map sets
  // Screen-height fractions of a block's level-of-detail group: windows are dropped below the
  // first, the detailed walls give way to plain boxes below the second, and the whole block
  // goes below the third.
  float windowsLodHeight = 0.10f;
  float farLodHeight = 0.035f;
  float cullLodHeight = 0.012f;
};

struct CityStats {
  int lots = 0, buildings = 0;
  std::int64_t groundTriangles = 0, buildingTriangles = 0;
  FurnitureCounts furniture;
};

struct CityObjects {
  platform::ObjectHandle env, highway;
  platform::ObjectHandle roads, buildings;
  // Shared materials (kept alive by the renderers too); the rig points into this struct's
  // copy, so keep the CityObjects if you switch the time of day later.
  std::unique_ptr<CityMaterials> materials;
  CityLightRig rig;
  CityStats stats;
};

CityObjects buildCity(platform::Scene& scene, const ::world::RoadNetwork& net,
                      const CityBuildOptions& options = {},
                      const CityStyle& style = defaultCityStyle());

}  // namespace scenes::world
