#pragma once
// The city's light: a sun (and a moon for the night), hemispherical ambient, a gradient sky,
// gentle fog, and two light-map sets, "day" and "night". The night set brightens the ground
// under the street lamps; switching also lights windows and lamp heads and shows the lamps'
// light pools.
//
// Light-map slots: 0 is the grid city's ground, 1 the highway's (see roads.h for the frames).

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/render/render_settings.h"
#include "scenes/world/city_style.h"
#include "scenes/world/furniture.h"
#include "scenes/world/geometry.h"

namespace scenes::world {

enum class TimeOfDay { Day, Night };

inline constexpr int kCityLightmapSlot = 0;
inline constexpr int kHighwayLightmapSlot = 1;
inline constexpr const char* kDaySet = "day";
inline constexpr const char* kNightSet = "night";

struct CityLightRig {
  platform::ObjectHandle sun, moon;
  platform::ObjectHandle nightLight;  // the lamps' light pools, shown at night only
  CityMaterials* materials = nullptr;
};

// Light-map textures for one ground frame: neutral by day, lamp pools by night.
std::shared_ptr<platform::Texture> dayLightmap();
std::shared_ptr<platform::Texture> nightLightmap(const GroundFrame& frame,
                                                 const std::vector<Vec3>& lamps, int size);

// Registers both sets on the scene's settings and makes the sun and moon (roots "Sun" and
// "Moon").
CityLightRig setupCityLighting(platform::Scene& scene, const GroundFrame& cityFrame,
                               const GroundFrame& highwayFrame, const std::vector<LampSpot>& lamps);

// Installs the set and everything that goes with it. Missing rig objects are skipped.
void applyTimeOfDay(platform::Scene& scene, const CityLightRig& rig, TimeOfDay time);

}  // namespace scenes::world
