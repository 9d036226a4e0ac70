#pragma once
// The lane graph traffic drives on, and the places cars are put on it.
//
//   Traffic_Node        one point of a lane; NextNodes are the nodes a car may take after it
//                       (one on a plain lane, several where a lane meets a junction, none at a
//                       dead end).
//   Traffic_SpawnPoint  a place a car may be put; FirstNode is the node it drives to first.
//   SpawnLinkedList     a spawn zone (a trigger tagged "SpawnPoint"): the spawn points ahead of
//                       a bus entering it along the zone's forward axis (ForwardPoints) and
//                       against it (BackwardPoints).
// All three are plain data set by the lane-graph builder or a scene; nothing here has behaviour.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class Traffic_Node : public platform::Component {
 public:
  std::vector<platform::ObjectHandle> NextNodes;  // objects carrying a Traffic_Node
  bool Stop = false;                              // only motorbikes honour it

  // What a driver reads of the road here (set by the lane-graph builder; a hand-laid node
  // keeps the defaults: no pace of its own, no junction).
  float speed_kmh = 0;      // the lane's traffic pace; 0: the car's own top speed
  bool cityStreet = false;  // on a city street's lane (not a junction's curve, not the highway)
  int junction = -1;        // the junction whose turning curve this node lies on
  // The first node of a turning curve: the line a car waits at before entering `junction`.
  bool stopLine = false;
  bool signalled = false;  // that junction runs traffic signals (read through RoadRules)
  platform::Vec3 junctionCentre{0};
  float junctionRadius_m = 0;  // a vehicle nearer its centre than this is in the junction
};

class Traffic_SpawnPoint : public platform::Component {
 public:
  platform::ObjectHandle FirstNode;  // an object carrying a Traffic_Node
};

class SpawnLinkedList : public platform::Component {
 public:
  // Objects carrying a Traffic_SpawnPoint, nearest the zone first.
  std::vector<platform::ObjectHandle> ForwardPoints;
  std::vector<platform::ObjectHandle> BackwardPoints;
};
