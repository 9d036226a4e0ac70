#pragma once
// Bus_Passenger_Helper: on every boarding and alighting figure; reports the figure's arrival to
// MyPassengerSystem.
//
// On the figure's first frame (the first time it is shown) it fetches the figure's PathFollower
// and, one second later, fills the follower's per-waypoint event list with one empty entry per
// waypoint of its path, then hooks ReachedInBus_event to the last waypoint (boarding figure) or
// ReachedInStation_event to the first (alighting figure). The list must be empty before that
// (template set-up), and the path must be set before the figure is first shown.
//
// Template set-up binds ReachedInBus_event to ReachedInBus() and ReachedInStation_event to
// ReachedStation() (bindArrivalEvents does exactly that).

#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class PathFollower;
}

class Bus_Passenger_Helper : public platform::Component {
 public:
  // True for a boarding figure (set by MyPassengerSystem when it places the figure); false, as
  // the template sets it, for an alighting figure.
  bool isPickup = false;
  std::function<void()> ReachedInBus_event;
  std::function<void()> ReachedInStation_event;

  // Boarding figure at its seat: it rides along as a child of the bus and sits down.
  void ReachedInBus();
  // Alighting figure back at the stop: it stands idle.
  void ReachedStation();

  // The template binding of both events to the operations above.
  void bindArrivalEvents();

  void start() override;

  static constexpr const char* kSetupCall = "SetupWaypointEvents";
  // Delay between the first frame and hooking the waypoint events, seconds.
  static constexpr double kSetupDelay_s = 1.0;

 private:
  void setupWaypointEvents();
  void countArrival();
  platform::Ref<platform::PathFollower> follower_;
};
