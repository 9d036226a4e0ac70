#pragma once
// The ground of the city as static batches: asphalt of streets, junctions, bays and the
// highway; paint; kerbs, pavements and verges with their junction corners; highway shoulders,
// verges and barriers; the lot floors. Pure mesh data, so it can be built and checked headless.
//
// Heights: asphalt at y = 0 (the network's ground), kerbs and pavements at the kerb height,
// paint a little above the asphalt.

#include <vector>

#include "game/environment/road_network.h"
#include "scenes/world/city_style.h"
#include "scenes/world/geometry.h"

namespace scenes::world {

// A stretch of pavement beside a street segment, clear of junction corners and bays, where
// lamps, trees and benches may stand. side is +1 right of the segment's centre line, -1 left.
struct PavementRun {
  int segment = -1;
  int side = 1;
  float from_m = 0, to_m = 0;  // along the segment's centre line
  float kerbOffset_m = 0;      // centre line to the kerb's road edge
  bool highway = false;
};

struct GroundBatch {
  MeshAccumulator drivable;  // asphalt: collider and renderer
  MeshAccumulator kerbs;     // kerbs, pavements, verges (and highway barriers): collider too
  MeshAccumulator paint;     // markings: renderer only
  MeshAccumulator lots;      // lot floors: renderer only
  explicit GroundBatch(GroundFrame frame)
      : drivable(frame), kerbs(frame), paint(frame), lots(frame) {}
};

struct RoadGeometry {
  GroundFrame cityFrame, highwayFrame;
  GroundBatch city, highway;
  std::vector<PavementRun> runs;
  RoadGeometry(GroundFrame c, GroundFrame h) : cityFrame(c), highwayFrame(h), city(c), highway(h) {}
};

// Ground rectangles of the grid city (streets, pavements and lots) and of the highway, with a
// small margin.
GroundFrame cityGroundFrame(const ::world::RoadNetwork& net);
GroundFrame highwayGroundFrame(const ::world::RoadNetwork& net, const CityStyle& style);

RoadGeometry buildRoadGeometry(const ::world::RoadNetwork& net, const CityStyle& style);

// Width from the kerb's road edge to the lot: kerb, pavement and verge.
float pavementBand(const ::world::RoadStyle& road);

}  // namespace scenes::world
