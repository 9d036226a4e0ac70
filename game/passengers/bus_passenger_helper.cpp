/*
 * Reports when a passenger figure reaches the end of its walk and counts it toward the stop's
 * total. After a short delay, start hooks a handler to one waypoint of the figure's path; that
 * handler calls the bound event, which leads to ReachedInBus or ReachedStation. Both end in
 * countArrival, whose count is shared by all figures through MyPassengerSystem, and the last
 * arrival closes the bus doors.
 */
#include "game/passengers/bus_passenger_helper.h"

#include "game/passengers/figure.h"
#include "game/passengers/my_passenger_system.h"
#include "game/play/game_play.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/path_follower.h"

void Bus_Passenger_Helper::bindArrivalEvents() {
  ReachedInBus_event = [this] { ReachedInBus(); };
  ReachedInStation_event = [this] { ReachedStation(); };
}

void Bus_Passenger_Helper::start() {
  follower_ = gameObject().getComponent<platform::PathFollower>();
  invoke(kSetupCall, kSetupDelay_s, [this] { setupWaypointEvents(); });
}

void Bus_Passenger_Helper::setupWaypointEvents() {
  auto* f = follower_.get();
  // Without a follower or waypoints nothing is hooked, so this figure would not be counted through
  // a waypoint.
  if (!f) return;
  const int n = f->waypointCount();
  if (n <= 0) return;
  auto& events = f->waypointEvents();
  // Appended, not resized: entry i belongs to waypoint i only when the list started empty, which
  // the figure templates guarantee.
  for (int i = 0; i < n; ++i) events.emplace_back();
  if (isPickup) {
    // The event is read when the waypoint fires, not now, so a handler bound later still runs and
    // an empty one is skipped.
    events[static_cast<std::size_t>(n - 1)] = [this](int) {
      if (ReachedInBus_event) ReachedInBus_event();
    };
  } else {
    events[0] = [this](int) {
      if (ReachedInStation_event) ReachedInStation_event();
    };
  }
}

void Bus_Passenger_Helper::ReachedInBus() {
  if (GamePlay* gp = GamePlay::instance) {
    if (auto* bus = gp->_currentCar.get()) {
      // As a child of the bus, the seated figure travels with it.
      transform().setParent(&bus->transform(), true);
    }
  }
  if (auto* anim = gameObject().getComponent<FigureAnimator>())
    anim->Play(FigureAnimator::kSitting);
  countArrival();
}

void Bus_Passenger_Helper::ReachedStation() {
  if (auto* anim = gameObject().getComponent<FigureAnimator>()) anim->Play(FigureAnimator::kIdle);
  countArrival();
}

void Bus_Passenger_Helper::countArrival() {
  MyPassengerSystem* system = MyPassengerSystem::Instance;
  if (!system) return;
  system->NoOfPassReached += 1;
  // With a total of 3, the first two arrivals return here and the third goes on to finish the
  // stop.
  if (system->NoOfPassReached < system->totalStopPassengers) return;
  system->AllPassengersReached();
  if (GamePlay* gp = GamePlay::instance) {
    if (auto* bus = gp->_currentCar.get()) bus->CloseDoors();
  }
}
