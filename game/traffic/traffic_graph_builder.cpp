/*
 * Turns a road network's lane samples into linked scene nodes, spawn points and trigger zones. It
 * first thins the samples by removing unwanted junction connectors; the later steps work on the
 * surviving samples, whose index is also the index of the matching node. Nodes are made, linked
 * and checked for dead ends before spawn points and zones, which refer to node handles, and a
 * stranded node aborts the build with an exception. Zones find their points by walking sample
 * links up and down the road. The dead-end check reads finished scene objects rather than builder
 * state, so it can also be run on its own.
 */
#include "game/traffic/traffic_graph_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "game/environment/content_error.h"
#include "game/environment/road_network.h"
#include "game/rules/road_rules.h"
#include "game/traffic/traffic_node.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"

using platform::GameObject;
using platform::ObjectHandle;

namespace {

platform::Quat headingRotation(float headingDeg) {
  return platform::math::euler(0, headingDeg, 0);
}

// A lane's id doubles as its index in lanes(), here and throughout the builder, so laneId must be
// in range. The result is used in error text, for example "lane 12 (junction North)".
std::string laneLabel(const world::RoadNetwork& network, int laneId) {
  const world::Lane& lane = network.lanes()[static_cast<std::size_t>(laneId)];
  std::string where;
  if (lane.street >= 0) {
    where = network.streets()[static_cast<std::size_t>(lane.street)].name;
  } else if (lane.junction >= 0) {
    where = "junction " + network.junctions()[static_cast<std::size_t>(lane.junction)].name;
  } else {
    where = "no street";
  }
  return "lane " + std::to_string(laneId) + " (" + where + ")";
}

// Gives the ground-plane position only: height is left out, so (12.34, 5, -7.31) prints as "(12.3,
// -7.3)".
std::string formatPoint(const glm::vec3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.z);
  return text;
}

// Holds the state of a single build. The result is moved out at the end, so an instance is good
// for one call of build().
class GraphBuilder {
 public:
  GraphBuilder(platform::Scene& scene, const world::RoadNetwork& network,
               const TrafficGraphOptions& options)
      : scene_(scene), network_(network), options_(options) {}

  TrafficGraph build() {
    samples_ = network_.sampleLanes(options_.nodeSpacing_m);
    // Tight turns go before left turns, because the second pass accepts as another way on only a
    // lane that still has samples. A left turn whose sole alternative was a tight turn already
    // removed is therefore kept, and the lane leading to it does not become a dead end.
    dropConnectors([this](int lane) { return isTightTurn(lane); });
    if (!options_.leftTurns) dropConnectors([this](int lane) { return isLeftTurn(lane); });
    // Must follow both drops, since each of them renumbers the samples that the index tables refer
    // to.
    indexLanes();
    GameObject* root = scene_.createObject("TrafficGraph");
    graph_.root = root->handle();
    makeNodes(*scene_.createObject("Nodes", &root->transform()));
    checkWaysOn();
    makeSpawnPoints(*scene_.createObject("SpawnPoints", &root->transform()));
    makeZones(*scene_.createObject("SpawnZones", &root->transform()));
    return std::move(graph_);
  }

 private:
  bool isLeftTurn(int lane) const {
    const world::Lane& l = network_.lanes()[static_cast<std::size_t>(lane)];
    return l.kind == world::LaneKind::Connector && l.turn == world::Turn::Left;
  }

  // Estimates the radius as arc length over angle turned, in radians. A 6 m connector turning 90
  // degrees gives 6 / 1.571 = 3.8 m, which is tight against a minimum of 5; an 8 m one gives 5.1 m
  // and passes.
  bool isTightTurn(int lane) const {
    const world::Lane& l = network_.lanes()[static_cast<std::size_t>(lane)];
    if (l.kind != world::LaneKind::Connector || l.turn == world::Turn::Straight) return false;
    // The remainder wraps the difference into -180..180 degrees, so headings of 350 and 10 count
    // as a turn of 20 and not 340.
    const float turned =
        std::abs(std::remainder(l.path.headingAt(l.length()) - l.path.headingAt(0), 360.0f)) *
        platform::math::kDeg2Rad;
    // A connector that hardly turns has no useful radius; the threshold also keeps the division
    // away from zero.
    return turned > 1e-3f && l.length() / turned < options_.minTurnRadius_m;
  }

  // Leaves out every connector `avoid` picks whose lane in has another way on that it does not
  // pick: its samples go, the links to them go, and the remaining samples are renumbered.
  template <typename Avoid>
  void dropConnectors(Avoid avoid) {
    std::vector<bool> sampled(network_.lanes().size(), false);  // not left out before
    for (const world::LaneSample& s : samples_) sampled[static_cast<std::size_t>(s.lane)] = true;
    std::vector<bool> dropLane(network_.lanes().size(), false);
    for (const world::Lane& lane : network_.lanes()) {
      if (lane.kind != world::LaneKind::Connector || !avoid(lane.id)) continue;
      // Every lane leading in must have another way on, so one that depends on this connector is
      // enough to keep it. A connector with no lane leading in is kept as well.
      bool otherWay = !lane.predecessors.empty();
      for (int in : lane.predecessors) {
        const auto& outs = network_.lanes()[static_cast<std::size_t>(in)].successors;
        otherWay = otherWay && std::any_of(outs.begin(), outs.end(), [&](int out) {
                     // Asking avoid(out) as well as sampled stops two unwanted connectors from
                     // justifying each other's removal: both still count as sampled while this
                     // pass is deciding.
                     return !avoid(out) && sampled[static_cast<std::size_t>(out)];
                   });
      }
      dropLane[static_cast<std::size_t>(lane.id)] = otherWay;
    }
    // Maps old sample index to new, with -1 for a dropped one. If sample 2 of 0..4 goes, the table
    // reads 0, 1, -1, 2, 3.
    std::vector<int> renumbered(samples_.size(), -1);
    std::vector<world::LaneSample> kept;
    kept.reserve(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      if (dropLane[static_cast<std::size_t>(samples_[i].lane)]) continue;
      renumbered[i] = static_cast<int>(kept.size());
      kept.push_back(std::move(samples_[i]));
    }
    // Links are translated in a second loop because they may point to samples further on, whose
    // new index is known only once the table is complete.
    for (world::LaneSample& s : kept) {
      std::vector<int> links;
      for (int next : s.successors) {
        if (renumbered[static_cast<std::size_t>(next)] >= 0) {
          links.push_back(renumbered[static_cast<std::size_t>(next)]);
        }
      }
      s.successors = std::move(links);
    }
    samples_ = std::move(kept);
  }

  // Records the first and last sample of each lane and reverses the successor links. Other methods
  // treat firstOf_ to lastOf_ as an unbroken run, so the samples of one lane must lie next to each
  // other in lane order. A lane without samples keeps -1 in both tables.
  void indexLanes() {
    const std::size_t laneCount = network_.lanes().size();
    firstOf_.assign(laneCount, -1);
    lastOf_.assign(laneCount, -1);
    predecessors_.assign(samples_.size(), {});
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      const auto lane = static_cast<std::size_t>(samples_[i].lane);
      if (firstOf_[lane] < 0) firstOf_[lane] = static_cast<int>(i);
      lastOf_[lane] = static_cast<int>(i);
      for (int next : samples_[i].successors) {
        predecessors_[static_cast<std::size_t>(next)].push_back(static_cast<int>(i));
      }
    }
  }

  // Works in two passes: a link needs the handle of its target, which may be a node made later.
  // Nodes are pushed in sample order, and that keeps graph_.nodes[i] matched to samples_[i]. Names
  // are lane id and position on the lane, so "Node 7/0" is the first node of lane 7.
  void makeNodes(GameObject& parent) {
    graph_.nodes.reserve(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      const world::LaneSample& s = samples_[i];
      GameObject* node = scene_.createObject(
          "Node " + std::to_string(s.lane) + "/" +
              std::to_string(static_cast<int>(i) - firstOf_[static_cast<std::size_t>(s.lane)]),
          &parent.transform());
      node->transform().setPositionAndRotation(s.position, headingRotation(s.headingDeg));
      describeRoad(*node->addComponent<Traffic_Node>(), s);
      graph_.nodes.push_back(node->handle());
    }
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      auto* node = graph_.nodes[i].get()->getComponent<Traffic_Node>();
      for (int next : samples_[i].successors) {
        node->NextNodes.push_back(graph_.nodes[static_cast<std::size_t>(next)]);
      }
    }
  }

  void describeRoad(Traffic_Node& node, const world::LaneSample& s) const {
    const world::Lane& lane = network_.lanes()[static_cast<std::size_t>(s.lane)];
    node.speed_kmh = lane.trafficSpeed_kmh;
    node.cityStreet = lane.kind == world::LaneKind::Street;
    // Nodes off a junction keep the component's default junction fields.
    if (lane.kind != world::LaneKind::Connector || lane.junction < 0) return;
    const world::Junction& j = network_.junctions()[static_cast<std::size_t>(lane.junction)];
    node.junction = j.id;
    node.stopLine = s.along_m <= 0;
    node.signalled = rules::signalled(j);
    node.junctionCentre = j.centre;
    // The largest setback of all arms is taken, so with setbacks of 6 and 9 m the radius is 9.
    float radius = 0;
    for (const world::JunctionArm& arm : j.arms) radius = std::max(radius, arm.setback_m);
    node.junctionRadius_m = radius;
  }

  // Only the very last sample of a lane marked as ending at the map edge qualifies; a break
  // earlier on the same lane is still an error.
  bool intendedDeadEnd(std::size_t i) const {
    const world::LaneSample& s = samples_[i];
    const world::Lane& lane = network_.lanes()[static_cast<std::size_t>(s.lane)];
    return lane.mapEdgeEnd && lastOf_[static_cast<std::size_t>(s.lane)] == static_cast<int>(i);
  }

  // Checked on the objects made, not on the samples, so a linking mistake here is caught too.
  void checkWaysOn() {
    for (std::size_t i = 0; i < graph_.nodes.size(); ++i) {
      if (intendedDeadEnd(i)) graph_.deadEnds.push_back(graph_.nodes[i]);
    }
    // The dead ends have to be collected before this call, or the map-edge nodes would be reported
    // too.
    const std::vector<std::string> stranded = strandedNodes(graph_.nodes, graph_.deadEnds);
    if (stranded.empty()) return;
    // Only the first stranded node is reported. Its name is matched back to an index to recover
    // the lane and position for the message; the plainer error below covers a name that matches
    // nothing.
    for (std::size_t i = 0; i < graph_.nodes.size(); ++i) {
      GameObject* node = graph_.nodes[i].get();
      if (node->name() != stranded.front()) continue;
      throw world::ContentError(network_.file() + ": " + laneLabel(network_, samples_[i].lane) +
                                ": traffic node at " + formatPoint(samples_[i].position) +
                                " has no way on and is not at the map edge");
    }
    throw world::ContentError(network_.file() + ": traffic graph: " + stranded.front() +
                              " has no way on");
  }

  GameObject* makeSpawnPoint(GameObject& parent, const std::string& name, std::size_t sample) {
    const world::LaneSample& s = samples_[sample];
    GameObject* point = scene_.createObject(name, &parent.transform());
    point->transform().setPositionAndRotation(s.position, headingRotation(s.headingDeg));
    auto* spawn = point->addComponent<Traffic_SpawnPoint>();
    // The car already stands on this sample, so it is sent to the next one. At a dead end there is
    // no next one and the sample's own node is used.
    spawn->FirstNode = s.successors.empty()
                           ? graph_.nodes[sample]
                           : graph_.nodes[static_cast<std::size_t>(s.successors.front())];
    return point;
  }

  // Walks each street or highway lane and takes the first sample at or past nextAt. With samples
  // every 6 m on a 100 m lane, a margin of 8 and a spacing of 36, points land at 12, 48 and 84 m.
  // A lane shorter than twice the margin gets none.
  void makeSpawnPoints(GameObject& parent) {
    for (const world::Lane& lane : network_.lanes()) {
      if (lane.kind == world::LaneKind::Connector || firstOf_[lane.id] < 0) continue;
      const float length = lane.length();
      float nextAt = options_.spawnLaneMargin_m;
      for (int i = firstOf_[lane.id]; i <= lastOf_[lane.id]; ++i) {
        const float along = samples_[static_cast<std::size_t>(i)].along_m;
        if (along < nextAt || along > length - options_.spawnLaneMargin_m) continue;
        graph_.spawnPoints.push_back(
            makeSpawnPoint(parent, "Spawn " + std::to_string(graph_.spawnPoints.size()),
                           static_cast<std::size_t>(i))
                ->handle());
        // Counted from the sample actually used, so the gap between two points along a lane is
        // never less than spawnSpacing_m.
        nextAt = along + options_.spawnSpacing_m;
      }
    }
  }

  // Compares squared distances on the ground plane, ignoring height. Returns -1 for a lane whose
  // samples were dropped, which callers must test before using the result as an index.
  int nearestSampleOnLane(int lane, const glm::vec3& p) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = firstOf_[static_cast<std::size_t>(lane)];
         i >= 0 && i <= lastOf_[static_cast<std::size_t>(lane)]; ++i) {
      const glm::vec3 d = samples_[static_cast<std::size_t>(i)].position - p;
      const float dist = d.x * d.x + d.z * d.z;
      if (dist < bestDistance) {
        bestDistance = dist;
        best = i;
      }
    }
    return best;
  }

  // Samples at zoneFirstPoint_m, + zonePointSpacing_m, ... from `from`, walking the graph
  // downstream (first successor at each fork) or upstream (first predecessor).
  std::vector<int> walk(int from, bool downstream) const {
    std::vector<int> out;
    float travelled = 0;
    float want = options_.zoneFirstPoint_m;
    std::set<int> visited{from};
    int at = from;
    while (static_cast<int>(out.size()) < options_.zonePointsPerLane) {
      const auto& links = downstream ? samples_[static_cast<std::size_t>(at)].successors
                                     : predecessors_[static_cast<std::size_t>(at)];
      // Ends the walk at a dead end or when the road loops back on itself, so the list may be
      // shorter than zonePointsPerLane.
      if (links.empty() || visited.count(links.front())) break;
      const int next = links.front();
      travelled += glm::distance(samples_[static_cast<std::size_t>(at)].position,
                                 samples_[static_cast<std::size_t>(next)].position);
      visited.insert(next);
      at = next;
      if (travelled >= want) {
        out.push_back(at);
        // The target grows from the previous target, not from the distance reached, so rounding up
        // to a sample does not add up. With 6 m links, targets of 30, 45 and 60 m give points at
        // 30, 48 and 60.
        want += options_.zonePointSpacing_m;
      }
    }
    return out;
  }

  // The lanes' lists merged nearest first: every lane's first point, then every second, ...
  static std::vector<int> interleave(const std::vector<std::vector<int>>& perLane) {
    std::vector<int> out;
    for (std::size_t k = 0;; ++k) {
      bool any = false;
      for (const auto& list : perLane) {
        if (k < list.size()) {
          out.push_back(list[k]);
          any = true;
        }
      }
      if (!any) break;
    }
    return out;
  }

  // Places one trigger across the full road width, facing along the segment's centre line, and
  // attaches the two lists of spawn points. The segment must belong to a street, whose name goes
  // into the zone's name.
  void makeZone(GameObject& parent, const world::Segment& segment, float along, int k) {
    const glm::vec3 position = segment.centre.pointAt(along);
    const float heading = segment.centre.headingAt(along);
    const world::Street& street = network_.streets()[static_cast<std::size_t>(segment.street)];
    GameObject* zone = scene_.createObject(
        "SpawnZone " + street.name + " " + std::to_string(segment.id) + "/" + std::to_string(k),
        &parent.transform());
    zone->setTag("SpawnPoint");
    zone->transform().setPositionAndRotation(position, headingRotation(heading));
    auto* box = zone->addComponent<platform::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({2 * segment.halfWidth_m, options_.zoneHeight_m, options_.zoneDepth_m});
    // Raised by half its height so that the box stands on the road instead of being sunk halfway
    // into it.
    box->setCenter({0, options_.zoneHeight_m / 2, 0});
    auto* list = zone->addComponent<SpawnLinkedList>();

    // A bus crossing the way the zone faces has the zone's forward lanes running on ahead of it
    // and the backward lanes coming towards it from there; the other way round for BackwardPoints.
    std::vector<std::vector<int>> ahead, behind;
    for (int lane : segment.forwardLanes) {
      const int at = nearestSampleOnLane(lane, position);
      if (at < 0) continue;
      ahead.push_back(walk(at, true));
      behind.push_back(walk(at, false));
    }
    for (int lane : segment.backwardLanes) {
      const int at = nearestSampleOnLane(lane, position);
      if (at < 0) continue;
      ahead.push_back(walk(at, false));
      behind.push_back(walk(at, true));
    }
    int n = 0;
    for (int sample : interleave(ahead)) {
      list->ForwardPoints.push_back(
          makeSpawnPoint(*zone, "Forward " + std::to_string(n++), static_cast<std::size_t>(sample))
              ->handle());
    }
    n = 0;
    for (int sample : interleave(behind)) {
      list->BackwardPoints.push_back(
          makeSpawnPoint(*zone, "Backward " + std::to_string(n++), static_cast<std::size_t>(sample))
              ->handle());
    }
    graph_.zones.push_back(zone->handle());
  }

  void makeZones(GameObject& parent) {
    // The floor of 1 m guards the division below against a zero or negative spacing.
    const float spacing = std::max(options_.zoneSpacing_m, 1.0f);
    for (const world::Segment& segment : network_.segments()) {
      if (segment.street < 0 || segment.centre.empty()) continue;
      const float length = segment.centre.length();
      // Zones sit in the middle of equal shares of the segment. At a spacing of 150, a 400 m
      // segment gets two, at 100 and 300 m; one of 100 m still gets one, at 50.
      const int count = std::max(1, static_cast<int>(std::floor(length / spacing)));
      for (int k = 0; k < count; ++k) {
        makeZone(parent, segment, (static_cast<float>(k) + 0.5f) * length / count, k);
      }
    }
  }

  platform::Scene& scene_;
  const world::RoadNetwork& network_;
  TrafficGraphOptions options_;
  // Sample indices are the common currency: successors, predecessors_, firstOf_, lastOf_ and
  // graph_.nodes all use them. Once indexLanes has run, samples_ must not be reordered or resized.
  std::vector<world::LaneSample> samples_;
  std::vector<int> firstOf_, lastOf_;
  std::vector<std::vector<int>> predecessors_;
  TrafficGraph graph_;
};

}  // namespace

TrafficGraph buildTrafficGraph(platform::Scene& scene, const world::RoadNetwork& network,
                               const TrafficGraphOptions& options) {
  return GraphBuilder(scene, network, options).build();
}

// Looks one step ahead only: a node passes if at least one of its links resolves to a live object.
// An object without a Traffic_Node counts as stranded, while a handle that no longer resolves is
// skipped.
std::vector<std::string> strandedNodes(const std::vector<ObjectHandle>& nodes,
                                       const std::vector<ObjectHandle>& allowedDeadEnds) {
  std::set<const GameObject*> allowed;
  for (const ObjectHandle& h : allowedDeadEnds) allowed.insert(h.get());
  std::vector<std::string> out;
  for (const ObjectHandle& h : nodes) {
    const GameObject* object = h.get();
    if (!object) continue;
    const auto* node = object->getComponent<Traffic_Node>();
    const bool wayOn =
        node && std::any_of(node->NextNodes.begin(), node->NextNodes.end(),
                            [](const ObjectHandle& next) { return static_cast<bool>(next); });
    if (!wayOn && !allowed.count(object)) out.push_back(object->name());
  }
  return out;
}
