/*
 * Answers read-only questions about a built network by scanning its lists or following ids as
 * indices. A lane leads to its segment, whose forward and backward lists give the lanes around it.
 * Nothing here changes the network, so the calls can come in any order once it is built.
 */
#include "game/environment/road_network.h"

#include <sstream>

namespace world {

// Steps half a length along the heading and half a width to its right. A 16 by 3.5 m bay at the
// origin with heading 0 starts at x 1.75, z 8, then goes to z -8 on the same side.
std::vector<glm::vec3> Bay::corners() const {
  const glm::vec3 f = headingVector(headingDeg) * (length_m / 2);
  const glm::vec3 r = rightOf(headingVector(headingDeg)) * (width_m / 2);
  return {centre + f + r, centre - f + r, centre - f - r, centre + f - r};
}

int RoadNetwork::connectorCount() const {
  int n = 0;
  for (const Lane& l : lanes_) n += l.kind == LaneKind::Connector;
  return n;
}

std::vector<int> RoadNetwork::highwayLanes() const {
  std::vector<int> out;
  for (const Lane& l : lanes_) {
    if (l.kind == LaneKind::Highway) out.push_back(l.id);
  }
  return out;
}

// The first match wins, and null means no such street. The pointer refers into streets_, so it
// lasts only as long as that list is left unchanged.
const Street* RoadNetwork::findStreet(const std::string& name) const {
  for (const Street& s : streets_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const Bay* RoadNetwork::findBay(const std::string& name) const {
  for (const Bay& b : bays_) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

std::vector<int> RoadNetwork::opposingLanes(int lane) const {
  if (lane < 0 || lane >= static_cast<int>(lanes_.size())) return {};
  const Lane& l = lanes_[lane];
  // Connectors belong to no segment, so they have no opposing lanes.
  if (l.segment < 0) return {};
  const Segment& seg = segments_[l.segment];
  return l.forward ? seg.backwardLanes : seg.forwardLanes;
}

int RoadNetwork::laneBeside(int lane, bool towardKerb) const {
  if (lane < 0 || lane >= static_cast<int>(lanes_.size())) return -1;
  const Lane& l = lanes_[lane];
  if (l.segment < 0 || l.kind == LaneKind::Connector) return -1;
  const Segment& seg = segments_[l.segment];
  const std::vector<int>& sameWay = l.forward ? seg.forwardLanes : seg.backwardLanes;
  // Indices grow towards the kerb. Of three lanes, index 1 has 2 on its kerb side and 0 on the
  // other, while index 2 has nothing beyond it.
  const int i = l.index + (towardKerb ? 1 : -1);
  if (i < 0 || i >= static_cast<int>(sameWay.size())) return -1;
  return sameWay[static_cast<size_t>(i)];
}

std::string RoadNetwork::describe() const {
  std::ostringstream s;
  int streetLanes = 0, highway = 0, mapEdges = 0;
  float laneLength = 0;
  for (const Lane& l : lanes_) {
    if (l.kind == LaneKind::Street) ++streetLanes;
    if (l.kind == LaneKind::Highway) ++highway;
    // Connectors are left out of the total, which is later cut to whole metres.
    if (l.kind != LaneKind::Connector) laneLength += l.length();
  }
  for (const Junction& j : junctions_) mapEdges += j.mapEdge;
  s << file_ << ": " << streets_.size() << " streets, " << segments_.size() << " segments, "
    << junctions_.size() - mapEdges << " junctions, " << mapEdges << " map-edge ends, "
    << streetLanes << " street lanes, " << highway << " highway lanes, " << connectorCount()
    << " connectors, " << bays_.size() << " bays, " << lots_.size() << " lots, "
    << careerRoutes_.size() << " career routes, " << static_cast<int>(laneLength) << " m of lane\n";
  for (const Street& st : streets_) {
    s << "  " << (st.highway ? "highway " : "street  ") << st.name << ": "
      << static_cast<int>(st.centre.length()) << " m, " << st.lanesEachWay << " lane(s) each way, "
      << st.speed_kmh << " km/h, " << st.segments.size() << " segment(s)\n";
  }
  return s.str();
}

}  // namespace world
