#pragma once
// A small career-level scene for the passenger tests: a GamePlay object with the guidance
// arrows, a bus (SimpleCarController, no physics) carrying two walking paths from the door to a
// seat, the stops of one level with their waiting spots on the pavement, boarding and alighting
// figures, MyPassengerSystem and PassengerTicketSystem. Everything runs through a real Engine
// at a fixed frame time with a memory-only preference store.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/passengers/bus_stop.h"
#include "game/passengers/my_passenger_system.h"
#include "game/passengers/passenger_figures.h"
#include "game/passengers/passenger_ticket_system.h"
#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/state/global_values.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/path_follower.h"
#include "platform/prefs/preferences.h"

namespace pass_test {

inline constexpr double kFrame = 1.0 / 60.0;

struct StopSetup {
  int pick = 0;
  int drop = 0;
  bool fuel = false;
};

struct PassengerWorldOptions {
  std::vector<StopSetup> stops = {{3, 0}, {2, 2}, {0, 3}};
  int figures = 6;
  int lvlmode = static_cast<int>(LevelMode::Career);
  int levelReward = 20;
  int careerLevel = 1;  // "PD_CurrentLevel"
};

class PassengerWorld {
 public:
  explicit PassengerWorld(PassengerWorldOptions o = {}) : scope_(prefs) {
    savedMode_ = VelstraPkg::MyGlobalValues::lvlmode;
    VelstraPkg::MyGlobalValues::lvlmode = o.lvlmode;
    prefs.setInt("PD_CurrentLevel", o.careerLevel);
    level_links::reset();
    platform::Scene& s = engine.activeScene();
    scene = &s;

    gamePlayObject = s.createObject("GamePlay");
    arrows = s.createObject("Arrows");
    arrows->setActive(false);
    gamePlay = gamePlayObject->addComponent<GamePlay>();
    gamePlay->Arrows = arrows->handle();

    busObject = s.createObject("Bus");
    busObject->setTag("PlayerFollow");
    bus = busObject->addComponent<SimpleCarController>();
    gamePlay->_currentCar = bus;
    // Two paths from the door (x 1.3) down the aisle to a seat; waypoints are bus children, so
    // they ride along with the bus.
    for (int p = 0; p < 2; ++p) {
      platform::GameObject* root =
          s.createObject("SeatPath" + std::to_string(p), &busObject->transform());
      const platform::Vec3 points[3] = {{1.3f, 0, 3}, {0, 0, 3}, {-0.6f, 0, -1.0f - p}};
      for (int k = 0; k < 3; ++k) {
        auto* w = s.createObject("W" + std::to_string(k), &root->transform());
        w->transform().setLocalPosition(points[k]);
      }
      paths.push_back(root);
      bus->WaypointsForPassengers.push_back(root->handle());
    }

    systemObject = s.createObject("PassengerSystem");
    for (std::size_t i = 0; i < o.stops.size(); ++i) {
      platform::GameObject* stopObject = s.createObject("Stop" + std::to_string(i + 1));
      stopObject->transform().setPosition({4, 0, 40.0f * static_cast<float>(i)});
      stopObject->setActive(false);
      auto* stop = stopObject->addComponent<BusStop>();
      stop->ToPick = o.stops[i].pick;
      stop->ToDrop = o.stops[i].drop;
      stop->isFuelStop = o.stops[i].fuel;
      for (int k = 0; k < 4; ++k) {
        auto* spot = s.createObject("Spot" + std::to_string(k), &stopObject->transform());
        spot->transform().setLocalPosition({0.5f, 0, -1.5f + static_cast<float>(k)});
        spot->transform().setLocalEulerAngles({0, -90, 0});
        stop->Positons.push_back(spot->handle());
      }
      stops.push_back(stop);
    }
    for (int i = 0; i < o.figures; ++i) {
      boarding.push_back(buildBoardingFigure(s, "Pick" + std::to_string(i), figureStyle(i)));
      alighting.push_back(buildAlightingFigure(s, "Drop" + std::to_string(i), figureStyle(i)));
    }

    system = systemObject->addComponent<MyPassengerSystem>();
    MyPassengerSystem::Levels level;
    level.LevelTime = 120;
    level.LevelReward = o.levelReward;
    level.CollisionChances = 5;
    for (auto* stop : stops) level.busStops.emplace_back(stop);
    system->LevelsData.push_back(level);
    MyPassengerSystem::Levels second = level;
    second.LevelTime = 240;
    second.LevelReward = 35;
    second.CollisionChances = 3;
    system->LevelsData.push_back(second);
    for (auto* f : boarding) system->Passengers.push_back(f->handle());
    for (auto* f : alighting) system->DropPassengers.push_back(f->handle());

    ticketObject = s.createObject("Tickets");
    tickets = ticketObject->addComponent<PassengerTicketSystem>();
    tickets->PerfectParkingReward = 30;
    tickets->GoodParkingReward = 20;
    tickets->AverageParkingReward = 10;
  }

  ~PassengerWorld() {
    engine.shutdown();
    VelstraPkg::MyGlobalValues::lvlmode = savedMode_;
    level_links::reset();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Frames until pred holds or limit seconds of frames have run; true when it held.
  bool runUntil(const std::function<bool()>& pred, double limit_s = 30) {
    for (int i = 0; i < static_cast<int>(limit_s / kFrame); ++i) {
      if (pred()) return true;
      engine.frame(kFrame);
    }
    return pred();
  }
  // What the bus does when it comes to rest in the stop's zone (the bus-stop view, and 0.4 s
  // later the passenger system's BusStationReached through GamePlay).
  // The bus first pulls up beside the stop (the stop stands 4 m to the right of the bus centre).
  void busStopsAtCurrentStop() {
    if (BusStop* stop = system->currentStop()) {
      busObject->transform().setPosition(stop->transform().position() - platform::Vec3(4, 0, 0));
    }
    gamePlay->camera().EnablePickCam();
  }

  bool shown(platform::GameObject* o) const { return o && o->activeInHierarchy(); }

  platform::Preferences prefs;
  platform::Engine engine;
  platform::Scene* scene = nullptr;
  platform::GameObject* gamePlayObject = nullptr;
  platform::GameObject* arrows = nullptr;
  GamePlay* gamePlay = nullptr;
  platform::GameObject* busObject = nullptr;
  SimpleCarController* bus = nullptr;
  std::vector<platform::GameObject*> paths;
  platform::GameObject* systemObject = nullptr;
  MyPassengerSystem* system = nullptr;
  std::vector<BusStop*> stops;
  std::vector<platform::GameObject*> boarding, alighting;
  platform::GameObject* ticketObject = nullptr;
  PassengerTicketSystem* tickets = nullptr;

 private:
  platform::Preferences::Scope scope_;
  int savedMode_ = 0;
};

}  // namespace pass_test
