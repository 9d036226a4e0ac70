#pragma once
// Internal to the road network: the one-shot builder that derives a RoadNetwork from a
// CityLayout. Split over road_network_builder.cpp (streets, junctions, lanes, connectors) and
// network_placement.cpp (building lots, bays, start positions, career routes). Every step
// throws ContentError naming the layout entry at fault.

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/environment/content_error.h"
#include "game/environment/road_network.h"

namespace world {

// Rounds to centimetres for messages.
inline std::string formatMetres(float v) {
  std::ostringstream s;
  s << std::round(v * 100.0f) / 100.0f;
  return s.str();
}

class NetworkBuilder {
 public:
  NetworkBuilder(const CityLayout& layout, RoadNetwork& net) : L(layout), N(net) {}
  void run();

 private:
  struct Extent {
    float start = 0, end = 0;  // coordinate along the street's axis
  };
  struct Placed {
    int lane = -1;
    float along = 0;
  };

  [[noreturn]] void fail(const std::string& entry, const std::string& fault) const {
    throw ContentError(L.file + ": " + entry + ": " + fault);
  }

  int addJunction(const std::string& name, const glm::vec3& centre, bool mapEdge);
  int addStreet(const std::string& name, bool highway, Polyline centre, int lanes, float speed,
                float trafficSpeed, const std::string& entry);
  void addCut(int street, float along, int junction);

  void buildGridStreets();
  void buildHighway();
  void buildSegments();
  float setback(const Segment& seg, bool atStart) const;
  void buildLanes();
  void buildConnectors();
  void connect(Junction& j, int fromLane, int toLane, Turn turn);
  void checkLaneEnds() const;

  void buildLots();
  // Finds the lane for a place on a street; halfLength is how much lane it needs either side.
  Placed place(const PlaceSpec& p, bool kerbLane, float halfLength) const;
  void buildBays();
  Pose startPose(const PlaceSpec& p) const;
  void buildStarts();
  void buildRoutes();

  const CityLayout& L;
  RoadNetwork& N;
  std::vector<std::string> entries_;                      // per street: its file entry
  std::vector<std::vector<std::pair<float, int>>> cuts_;  // per street: (along, junction)
  std::vector<std::vector<int>> junctionStreets_;         // per junction: streets meeting
  std::vector<int> columnStreets_, rowStreets_;
  std::vector<Extent> columnExtent_, rowExtent_;
  std::map<std::pair<size_t, size_t>, int> gridJunction_;  // (column, row) -> junction
  int highwayStreet_ = -1;
};

}  // namespace world
