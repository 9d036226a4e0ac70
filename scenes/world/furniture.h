#pragma once
// Street furniture: lamps, trees and benches along the pavements, a shelter and a named sign at
// every bus bay, and decorative traffic lights at the grid junctions. Each kind is a handful
// of shared meshes and materials, so the renderer draws all pieces of a kind instanced.
//
// Objects made (under `parent`): "Street Lamps" (each "Lamp" with a child "Lamp Head"),
// "Trees" ("Tree"), "Benches" ("Bench"), "Bus Stops" ("Shelter <bay>", "Sign <bay>"),
// "Traffic Lights" ("Signal <junction>"). Lamp posts, trunks, shelters and signal poles carry
// box colliders on the Buildings layer.

#include <vector>

#include "game/environment/road_network.h"
#include "platform/core/scene.h"
#include "scenes/world/city_style.h"
#include "scenes/world/roads.h"

namespace scenes::world {

struct FurnitureCounts {
  int lamps = 0, trees = 0, benches = 0, shelters = 0, signals = 0;
};

struct LampSpot {
  Vec3 position{0};
  bool highway = false;
};

// Places everything along the pavement runs (city runs under `city`, highway runs under
// `highway`). lampSpots receives the foot of every lamp, for the night light.
FurnitureCounts buildFurniture(platform::Scene& scene, const ::world::RoadNetwork& net,
                               const std::vector<PavementRun>& runs, const CityStyle& style,
                               const CityMaterials& mats, platform::Transform* city,
                               platform::Transform* highway, std::vector<LampSpot>& lampSpots);

}  // namespace scenes::world
