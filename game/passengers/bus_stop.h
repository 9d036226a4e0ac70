#pragma once
// BusStop: one stop of a career route, on the stop's scene object. The object stays hidden until
// MyPassengerSystem makes the stop current. Plain data: no behaviour of its own.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class BusStop : public platform::Component {
 public:
  // Waiting spots: the k-th passenger boarding here stands at Positons[k] (position and
  // rotation). Must hold at least ToPick entries.
  std::vector<platform::ObjectHandle> Positons;
  int ToPick = 0;           // passengers who board here
  int ToDrop = 0;           // riders who get off here (oldest riders first)
  bool isFuelStop = false;  // nobody waits; completed by MyPassengerSystem::FuelMissionCompleted
  bool isLastStop = false;  // scene data only
};
