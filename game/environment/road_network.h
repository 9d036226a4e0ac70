#pragma once
// The city's road network derived from a CityLayout: streets and their segments between
// junctions, directed lanes, curved junction connectors, kerbside bus bays, building lots,
// the highway and the start positions, with the queries traffic, stops and the autopilot need.
//
// Sections: records (Junction ... Lot) / query results / RoadNetwork.
//
// Conventions: metres, degrees, km/h; the ground is y = 0; heading 0 is +Z, 90 is +X; traffic
// keeps to the right. Lane index 0 is next to the centre line, the highest index is the kerb
// lane. Ids are indices into the lists returned below; -1 means none. A network is immutable
// once built and every query is const, so one network can be shared by any number of readers.

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/environment/city_layout.h"
#include "game/environment/polyline.h"

namespace world {

enum class LaneKind { Street, Highway, Connector };
enum class Turn { None, Straight, Left, Right };

struct JunctionArm {
  int segment = -1;
  bool segmentStartsHere = false;
  float headingDeg = 0;  // pointing away from the junction
  float halfWidth_m = 0;
  float setback_m = 0;  // where the segment's lanes begin / end, from the junction centre
};

struct Junction {
  int id = -1;
  std::string name;  // "<column> / <row>" for grid junctions, "map edge ..." for ends
  glm::vec3 centre{0};
  bool mapEdge = false;  // a dead end at the edge of the map, where lanes may end
  std::vector<JunctionArm> arms;
  // Convex pieces whose union is the junction's asphalt (ground plane, x/z in the vec2).
  std::vector<std::vector<glm::vec2>> surface;
  std::vector<int> connectors;
};

struct Street {
  int id = -1;
  std::string name;
  bool highway = false;
  Polyline centre;  // from its start (south / west end, or the city end of the highway)
  int lanesEachWay = 1;
  float speed_kmh = 50;
  float trafficSpeed_kmh = 50;  // the pace traffic cars keep on it, at most speed_kmh
  float halfWidth_m = 0;        // centre line to kerb
  std::vector<int> segments;    // in order along the street
};

// A street between two junctions (or a junction and a map edge).
struct Segment {
  int id = -1;
  int street = -1;
  int fromJunction = -1, toJunction = -1;
  float startAlong_m = 0, endAlong_m = 0;  // on the street's centre line
  Polyline centre;
  float halfWidth_m = 0;
  std::vector<int> forwardLanes, backwardLanes;  // by lane index
};

struct Lane {
  int id = -1;
  LaneKind kind = LaneKind::Street;
  int street = -1, segment = -1;  // -1 for connectors
  int junction = -1;              // connectors: the junction they cross
  bool forward = true;            // street lanes: runs the way its street's centre line does
  int index = 0;                  // street lanes: 0 = next to the centre line
  Turn turn = Turn::None;         // connectors only
  Polyline path;
  float speed_kmh = 50;
  float trafficSpeed_kmh = 50;  // traffic cars' pace; connectors: the slower of their two lanes
  int fromJunction = -1, toJunction = -1;  // street lanes: the junctions at either end
  std::vector<int> successors;             // lanes a vehicle may take at the end
  std::vector<int> predecessors;
  bool mapEdgeEnd = false;  // ends at the map edge: the one kind of lane end with no way on
  float length() const { return path.length(); }
};

struct Bay {
  int id = -1;
  std::string name;
  glm::vec3 centre{0};
  float headingDeg = 0;  // the direction of travel along it
  float length_m = 16, width_m = 3.5f;
  BayPlacement placement = BayPlacement::Pavement;
  int street = -1;
  int lane = -1;          // the lane it sits beside (or on, for a kerb-lane bay)
  float laneAlong_m = 0;  // the bay centre's distance along that lane
  // The four corners on the ground, front-right first, clockwise seen from above.
  std::vector<glm::vec3> corners() const;
};

// A building lot: the interior of a block, inside its pavements and verges.
struct Lot {
  int id = -1;
  glm::vec2 min{0}, max{0};  // x/z
  glm::vec3 centre() const { return {(min.x + max.x) / 2, 0, (min.y + max.y) / 2}; }
  bool contains(const glm::vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.z >= min.y && p.z <= max.y;
  }
};

struct Pose {
  glm::vec3 position{0};
  float headingDeg = 0;
  int lane = -1;
  float along_m = 0;
};

struct CareerRoute {
  std::string name;
  std::vector<int> bays;  // in driving order
};

// ---- query results -------------------------------------------------------------------

struct LanePoint {
  int lane = -1;
  float along_m = 0;    // from the lane's start
  float lateral_m = 0;  // signed offset of the query from the lane, positive to its right
  float distance_m = 0;
  glm::vec3 position{0};  // on the lane
  float headingDeg = 0;   // of the lane there
  bool valid() const { return lane >= 0; }
};

struct LaneQuery {
  bool includeConnectors = true;
  // When set, only lanes whose heading at the closest point is within maxHeadingDiffDeg.
  std::optional<float> headingDeg;
  float maxHeadingDiffDeg = 90;
};

// A point every N metres along the lanes: the traffic lane graph's nodes and spawn points.
struct LaneSample {
  int lane = -1;
  float along_m = 0;
  glm::vec3 position{0};
  float headingDeg = 0;
  std::vector<int> successors;  // indices into the same sample list; empty only at map edges
};

struct SpawnPoints {
  std::vector<Pose> forward;   // ahead on the lane, nearest first, heading with the lane
  std::vector<Pose> backward;  // behind on the lane, nearest first, heading with the lane
};

struct Route {
  std::vector<int> lanes;  // every lane driven, connectors included, in order
  Polyline path;           // from the start lane point to the target, for an autopilot
  float length_m = 0;
  LanePoint start, end;
};

// ---- the network -----------------------------------------------------------------------

class RoadNetwork {
 public:
  // Derives and checks the network. Throws ContentError("<file>: <entry>: <fault>") for a
  // layout that cannot be built: names that refer to nothing, dead ends inside the map,
  // bays beside no lane or into a junction, blocks too small for their streets, ...
  static RoadNetwork build(const CityLayout& layout);
  // loadCityLayout + build.
  static RoadNetwork load(const std::string& path);

  const std::string& file() const { return file_; }
  const RoadStyle& style() const { return style_; }
  const std::vector<Street>& streets() const { return streets_; }
  const std::vector<Segment>& segments() const { return segments_; }
  const std::vector<Junction>& junctions() const { return junctions_; }
  // Street and highway lanes, then every junction connector.
  const std::vector<Lane>& lanes() const { return lanes_; }
  const std::vector<Bay>& bays() const { return bays_; }
  const std::vector<Lot>& lots() const { return lots_; }
  const std::vector<CareerRoute>& careerRoutes() const { return careerRoutes_; }
  int connectorCount() const;
  // Lanes of the highway, both ways (ids into lanes()).
  std::vector<int> highwayLanes() const;

  const Street* findStreet(const std::string& name) const;
  const Bay* findBay(const std::string& name) const;

  // Start positions: the career depot (every route starts there), free drive on the
  // highway, and the challenge start.
  const Pose& depotStart() const { return depot_; }
  const Pose& highwayStart() const { return highwayStart_; }
  const Pose& freeRunStart() const { return freeRun_; }

  // Closest lane point to p (y ignored); invalid when nothing matches the query or p is not a
  // number.
  LanePoint nearestLanePoint(const glm::vec3& p, const LaneQuery& query = {}) const;
  // The lane point `along` metres down a lane (clamped to the lane).
  LanePoint lanePoint(int lane, float along_m) const;
  // True on the asphalt of streets, junctions, the highway and bus bays; false on kerbs,
  // pavements, lots and outside the map.
  bool isOnRoad(const glm::vec3& p) const;
  // The street lanes of the same segment running the other way, by lane index.
  std::vector<int> opposingLanes(int lane) const;
  // The street or highway lane of the same segment running the same way right next to this
  // one: on its kerb side (towardKerb) or on its centre-line side. -1 when there is none
  // (a one-lane street, the kerb lane's kerb side, a connector).
  int laneBeside(int lane, bool towardKerb) const;

  // Shortest route by driving distance from a position and heading (the start is the
  // nearest lane point whose heading is within 90 degrees) to a lane point or a bay (ending
  // on the bay's lane beside its centre). Empty when there is no way.
  std::optional<Route> planRoute(const glm::vec3& from, float headingDeg,
                                 const LanePoint& to) const;
  std::optional<Route> planRouteToBay(const glm::vec3& from, float headingDeg, int bay) const;

  // Samples every spacing_m metres along every lane (always one at each lane's start), with
  // successor links that run on across junctions.
  std::vector<LaneSample> sampleLanes(float spacing_m) const;
  // For a point on a lane: up to `count` poses every spacing_m metres ahead of it and behind
  // it on that same lane.
  SpawnPoints spawnPointsAround(const LanePoint& at, float spacing_m, int count) const;
  // The same for a position and heading (a spawn zone's pose): the nearest street, highway or
  // connector lane running within 90 degrees of that heading. Empty when there is none.
  SpawnPoints spawnPointsAround(const glm::vec3& position, float headingDeg, float spacing_m,
                                int count) const;

  // Counts and a line per street, for logs and debugging.
  std::string describe() const;

 private:
  friend class NetworkBuilder;

  std::string file_;
  RoadStyle style_;
  std::vector<Street> streets_;
  std::vector<Segment> segments_;
  std::vector<Junction> junctions_;
  std::vector<Lane> lanes_;
  std::vector<Bay> bays_;
  std::vector<Lot> lots_;
  std::vector<CareerRoute> careerRoutes_;
  Pose depot_, highwayStart_, freeRun_;
  std::vector<glm::vec4> laneBounds_;  // per lane: min x, min z, max x, max z

  // The lanes by grid cell, for nearestLanePoint: a lane is filed under every cell that its
  // bounds (grown by a metre) touch. Cells of kLaneCell_m; cellStart_ indexes cellLanes_.
  static constexpr float kLaneCell_m = 50.0f;
  void buildLaneGrid();
  LanePoint nearestByScan(const glm::vec3& p, const LaneQuery& q,
                          std::vector<std::pair<float, int>>& order) const;
  glm::vec2 gridOrigin_{0};
  int gridCols_ = 0, gridRows_ = 0;
  std::vector<int> cellStart_;
  std::vector<int> cellLanes_;
  // Scratch of the search, kept to spare allocations (the game runs on one thread).
  mutable std::vector<std::pair<float, int>> candidates_;
  mutable std::vector<std::uint32_t> laneSeen_;
  mutable std::uint32_t searchStamp_ = 0;
};

}  // namespace world
