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

class Traffic_Node : public platform::Component {
 public:
  std::vector<platform::ObjectHandle> NextNodes;  // objects carrying a Traffic_Node
  bool Stop = false;                              // only motorbikes honour it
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
