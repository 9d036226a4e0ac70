#pragma once
// PlacedTrafficStarter: on the level's first frame, fits the traffic a scene placed outside the
// pool (overtaking cars, motorbikes, path traffic) to the "Traffic" setting, the way the pool is
// sized: "none" hides all of it, "light" and "normal" keep a third and two thirds of the
// vehicles (the first ones in placing order), "heavy" all. Challenges are played in heavy
// traffic whatever the setting, as the pool is.
//
// The overtaking cars stay out of challenges: a challenge judged on the rules has been seen to
// end with the bus over a line where it met them, which a player cannot get round.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class PlacedTrafficStarter : public platform::Component {
 public:
  std::vector<platform::ObjectHandle> vehicles;       // in placing order
  platform::ObjectHandle pathTraffic;                 // the spawner's object, hidden for "none"
  std::vector<platform::ObjectHandle> notInChallenges;  // also in vehicles; hidden in challenges

  void start() override;
};
