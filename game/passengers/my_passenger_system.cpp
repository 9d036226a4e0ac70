/*
 * Moves passenger figures through index lists as the bus works along a career level's stops.
 * ActivateNextStation() draws unused indexes at random and appends them to the riders;
 * BusStationReached() starts the newest riders walking and retires the oldest from the front. One
 * index means the same person in Passengers, DropPassengers and pathOfFigure_, which is how an
 * alighting twin gets its rider's path. AllPassengersReached() advances StopCompleted and either
 * opens the next stop or ends the level.
 */
#include "game/passengers/my_passenger_system.h"

#include <optional>
#include <string>

#include "game/passengers/bus_passenger_helper.h"
#include "game/passengers/bus_stop.h"
#include "game/passengers/figure.h"
#include "game/passengers/passenger_ticket_system.h"
#include "game/play/career_levels.h"
#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/path_follower.h"
#include "platform/prefs/preferences.h"

MyPassengerSystem* MyPassengerSystem::Instance = nullptr;

namespace {

// An index outside the list gives null, so the -1 kept in pathOfFigure_ can be passed straight in.
// Callers must check the result.
platform::GameObject* at(const std::vector<platform::ObjectHandle>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

void playWalk(platform::GameObject* figure) {
  if (!figure) return;
  if (auto* anim = figure->getComponent<FigureAnimator>()) {
    anim->Play(FigureAnimator::kWalk);
    anim->speed = MyPassengerSystem::kWalkPlaybackSpeed;
  }
}

// currentStops() returns a reference, so its no-record case needs an empty list that outlives the
// call.
const std::vector<platform::Ref<BusStop>> kNoStops;

}  // namespace

// A null root gives an empty list, so callers can pass a lookup result without checking it first.
std::vector<platform::Transform*> passengerPathWaypoints(platform::GameObject* pathRoot) {
  std::vector<platform::Transform*> out;
  if (!pathRoot) return out;
  const auto& children = pathRoot->transform().children();
  if (children.empty()) {
    out.push_back(&pathRoot->transform());
  } else {
    out.assign(children.begin(), children.end());
  }
  return out;
}

bool MyPassengerSystem::careerMode() const {
  return VelstraPkg::MyGlobalValues::lvlmode == static_cast<int>(LevelMode::Career);
}

void MyPassengerSystem::awake() {
  Instance = this;
  // Published in every mode: the level controller asks for the record only in career levels,
  // and a scene without this component falls back to its own defaults.
  setCareerLevelProvider([](int index) -> std::optional<CareerLevelRecord> {
    // Looks up Instance at call time instead of capturing this, so a late call finds null and gets
    // no record.
    MyPassengerSystem* self = MyPassengerSystem::Instance;
    if (!self || index < 0 || index >= static_cast<int>(self->LevelsData.size())) {
      return std::nullopt;
    }
    const Levels& l = self->LevelsData[static_cast<std::size_t>(index)];
    return CareerLevelRecord{l.LevelTime, l.LevelReward, l.CollisionChances};
  });
  level_links::setBusStationReachedHandler([] {
    if (MyPassengerSystem* self = MyPassengerSystem::Instance) self->BusStationReached();
  });
  if (!careerMode()) return;

  StopCompleted = 0;
  // The stored level is 1-based: a stored 3 gives level 2, the third entry of LevelsData. An index
  // without a record makes currentStops() empty, and no stop is opened.
  level = getPref(pref::kPdCurrentLevel) - 1;
  totalStopPassengers = 0;
  NoOfPassReached = 0;
  AvailablePassengers.clear();
  for (int i = 0; i < static_cast<int>(Passengers.size()); ++i) AvailablePassengers.push_back(i);
  usedPassengersIndexes.clear();
  // One slot for each figure, -1 until a path has been drawn for it.
  pathOfFigure_.assign(Passengers.size(), -1);
  setPref(pref::kTotalLevels, static_cast<int>(LevelsData.size()));
}

void MyPassengerSystem::start() {
  const int mode = VelstraPkg::MyGlobalValues::lvlmode;
  platform::log::debug("CurerntMode" + std::to_string(mode));
  if (careerMode()) {
    invoke(kStartStepCall, kStartStepDelay_s, [this] { startStep(); });
  } else {
    scene().destroy(&gameObject());
  }
}

void MyPassengerSystem::onDestroy() {
  // If a newer component has taken over Instance, the provider and the handler serve that one and
  // must stay set.
  if (Instance != this) return;
  Instance = nullptr;
  setCareerLevelProvider(nullptr);
  level_links::setBusStationReachedHandler(nullptr);
}

const std::vector<platform::Ref<BusStop>>& MyPassengerSystem::currentStops() const {
  if (level < 0 || level >= static_cast<int>(LevelsData.size())) return kNoStops;
  return LevelsData[static_cast<std::size_t>(level)].busStops;
}

BusStop* MyPassengerSystem::currentStop() const {
  const auto& stops = currentStops();
  if (StopCompleted < 0 || StopCompleted >= static_cast<int>(stops.size())) return nullptr;
  return stops[static_cast<std::size_t>(StopCompleted)].get();
}

void MyPassengerSystem::startStep() {
  if (GamePlay* gp = GamePlay::instance) {
    // With no current car, the list keeps what it already held.
    if (auto* bus = gp->_currentCar.get()) WaypointsForPassengers = bus->WaypointsForPassengers;
  }
  ActivateNextStation();
}

void MyPassengerSystem::ActivateNextStation() {
  const auto& stops = currentStops();
  if (StopCompleted >= static_cast<int>(stops.size())) return;
  BusStop* stop = stops[static_cast<std::size_t>(StopCompleted)].get();
  if (!stop) return;
  stop->gameObject().setActive(true);
  // StopCompleted is the zero-based index of the stop being opened, so the arrows come on with the
  // second stop.
  if (StopCompleted == 1) {
    if (GamePlay* gp = GamePlay::instance) {
      if (auto* arrows = gp->Arrows.get()) arrows->setActive(true);
    }
  }
  // A fuel stop places nobody; FuelMissionCompleted() moves the sequence on from it.
  if (stop->isFuelStop) return;

  for (int k = 0; k < stop->ToPick; ++k) {
    if (AvailablePassengers.empty()) break;  // more to pick than figures: a content fault
    // j is a position in the pool and b the figure index stored there: with {0, 2, 5} left, j = 1
    // takes figure 2 and leaves {0, 5}.
    int j = random().range(0, static_cast<int>(AvailablePassengers.size()));
    int b = AvailablePassengers[static_cast<std::size_t>(j)];
    usedPassengersIndexes.push_back(b);
    if (b >= static_cast<int>(pathOfFigure_.size()))
      pathOfFigure_.resize(static_cast<std::size_t>(b) + 1, -1);
    AvailablePassengers.erase(AvailablePassengers.begin() + j);

    platform::GameObject* figure = at(Passengers, b);
    // The index has already joined the riders here, so an empty slot keeps its place in their
    // order but adds no ticket.
    if (!figure) continue;
    if (platform::GameObject* spot = at(stop->Positons, k)) {
      figure->transform().setPositionAndRotation(spot->transform().position(),
                                                 spot->transform().rotation());
    }
    if (!WaypointsForPassengers.empty()) {
      int p = random().range(0, static_cast<int>(WaypointsForPassengers.size()));
      // Remembered so that the alighting twin can be given the same path at a later stop.
      pathOfFigure_[static_cast<std::size_t>(b)] = p;
      if (auto* f = figure->getComponent<platform::PathFollower>()) {
        f->setPath(passengerPathWaypoints(at(WaypointsForPassengers, p)));
      }
    }
    if (auto* helper = figure->getComponent<Bus_Passenger_Helper>()) helper->isPickup = true;
    // Shown only after its spot, path and pickup flag have been set.
    figure->setActive(true);
    if (PassengerTicketSystem* tickets = PassengerTicketSystem::instance) {
      tickets->TotalPassangerInTrip += 1;
    }
  }
}

void MyPassengerSystem::BusStationReached() {
  BusStop* stop = currentStop();
  if (!stop) return;
  // The arrival count and its target are both set before any figure starts to walk.
  NoOfPassReached = 0;
  totalStopPassengers = stop->ToPick + stop->ToDrop;

  // Boarding: the newest riders are the ones this stop placed.
  const int riders = static_cast<int>(usedPassengersIndexes.size());
  // With riders {4, 1, 7, 3} and ToPick 2, figure 3 starts first and then 7. This loop must run
  // before the alighting one, because riders is a count taken before that loop shortens the list.
  for (int k = 0; k < stop->ToPick && k < riders; ++k) {
    int b = usedPassengersIndexes[static_cast<std::size_t>(riders - 1 - k)];
    platform::GameObject* figure = at(Passengers, b);
    if (!figure) continue;
    playWalk(figure);
    if (auto* f = figure->getComponent<platform::PathFollower>()) f->startMove();
  }

  // Alighting: the oldest riders leave, each replaced by its alighting twin on the same path.
  for (int k = 0; k < stop->ToDrop && !usedPassengersIndexes.empty(); ++k) {
    int e = usedPassengersIndexes.front();
    platform::GameObject* rider = at(Passengers, e);
    platform::GameObject* leaving = at(DropPassengers, e);
    if (leaving) {
      if (auto* f = leaving->getComponent<platform::PathFollower>()) {
        int p = e < static_cast<int>(pathOfFigure_.size())
                    ? pathOfFigure_[static_cast<std::size_t>(e)]
                    : -1;
        // The path has to be in place before the twin is shown, since an alighting figure's
        // follower starts by itself on being shown.
        f->setPath(passengerPathWaypoints(at(WaypointsForPassengers, p)));
      }
    }
    if (rider) rider->setActive(false);
    if (leaving) {
      leaving->setActive(true);
      playWalk(leaving);
    }
    // Removed whether or not the figures exist, so each turn retires exactly one rider.
    usedPassengersIndexes.erase(usedPassengersIndexes.begin());
  }
}

void MyPassengerSystem::AllPassengersReached() {
  StopCompleted += 1;
  // With three stops the indexes run 0 to 2; once StopCompleted is 3, currentStop() returns null
  // and the level ends.
  if (StopCompleted < static_cast<int>(currentStops().size())) {
    ActivateNextStation();
    if (GamePlay* gp = GamePlay::instance) gp->camera().DisablePickCam();
    platform::log::debug("finish panel check 3");
    return;
  }
  if (PassengerTicketSystem* tickets = PassengerTicketSystem::instance) {
    // Both totals must be worked out before the level finishes, because the payout reads them as
    // they stand.
    tickets->CalculateParkingReward();
    tickets->CalculatePassengerReward();
  }
  platform::log::debug("finish panel check 2");
  if (GamePlay* gp = GamePlay::instance) gp->FinishLevel();
}

void MyPassengerSystem::FuelMissionCompleted() {
  // A fuel stop has no arrivals to count, so its completion stands for the whole stop.
  AllPassengersReached();
}
