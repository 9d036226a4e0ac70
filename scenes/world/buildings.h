#pragma once
// Low-poly buildings on the building lots. Each lot is split into a grid of parcels (an odd
// count each way, so one building always stands on the lot's centre) and every parcel gets a
// building whose footprint, height, tier, roof and colour come from a generator seeded with the
// lot index: every run builds the same city.

#include <cstdint>
#include <vector>

#include "game/environment/road_network.h"
#include "scenes/world/city_style.h"
#include "scenes/world/geometry.h"

namespace scenes::world {

struct BuildingShape {
  Vec2 min{0}, max{0};  // footprint on the ground (x, z)
  float height_m = 9;   // to the top of the main body (roof slab included)
  int floors = 3;
  bool pitchedRoof = false;
  float upperTier_m = 0;  // a set-back storey block on top, 0 for none
  Vec4 wall{1}, roof{1};
};

// The buildings of one lot, in a fixed order (row by row).
std::vector<BuildingShape> planLotBuildings(const ::world::Lot& lot, const Vec2& cityCentre,
                                            float cityRadius_m);

// The meshes of one lot's buildings: bodies and roofs, and window bands split between the
// ones lit at night and the ones that stay dark; and the far look: each building a plain box
// (a set-back top storey its own, a pitched roof a box to half its rise) in its wall and roof
// colours, a fraction of the triangles for a block seen from afar.
struct LotMeshes {
  MeshAccumulator walls, windowsLit, windowsDark, far;
};
void buildLotMeshes(const std::vector<BuildingShape>& buildings, std::uint32_t seed,
                    LotMeshes& out);

}  // namespace scenes::world
