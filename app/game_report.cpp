/*
 * Fills the level part of the JSON report from the scene's singletons, and tells whether the level
 * has ended. addLevelReport() only registers work: an end-of-frame hook samples the top speed
 * while the run goes on, and the callbacks given to the report read the bus, the level and the
 * mode objects when they are called. Objects are looked up afresh each time, so a scene change
 * leaves no stale pointer here. Some keys are written by more than one block and the later write
 * wins, so the order of the blocks matters.
 */
#include "app/game_report.h"

#include <algorithm>
#include <memory>

#include "app/report.h"
#include "game/guidance/route_guide.h"
#include "game/modes/challenge_mode_controller.h"
#include "game/modes/endless_distance.h"
#include "game/modes/highway_sections.h"
#include "game/modes/levels_parking.h"
#include "game/modes/triggering.h"
#include "game/passengers/my_passenger_system.h"
#include "game/passengers/passenger_ticket_system.h"
#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/rules/rule_breaks.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/state/shared_assets.h"
#include "game/traffic/traffic_pool.h"
#include "game/vehicle/simple_car_controller.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text.h"

namespace app {

namespace {

// The fastest the bus went during the run, sampled at the end of every frame.
struct SpeedWatch {
  // Starts at 0, so speeds below zero never show as the maximum.
  float maxKmh = 0;
};

// gearNumber is an index into the Gears table, while the report shows that entry's gearNo. An
// index outside the table, as with an empty one, gives 0 instead of a read past the end.
int shownGear(const SimpleCarController& bus) {
  const auto& gears = bus.CurrentBusControleSetting.Gears;
  if (bus.gearNumber < 0 || bus.gearNumber >= static_cast<int>(gears.size())) return 0;
  return gears[static_cast<size_t>(bus.gearNumber)].gearNo;
}

// The endless highway: the section under the bus (counted from the start of the run), the run's
// distance and the best one stored.
void addEndlessReport(Report& report) {
  report.add([](nlohmann::json& j) {
    EndlessDistance* run = EndlessDistance::Instance;
    if (!run) return;
    j["distance_km"] = run->distance_m() / 1000.0;
    j["best_distance_km"] = run->best_m() / 1000.0;
    if (HighwaySections* road = HighwaySections::Instance) {
      if (SimpleCarController* bus = SimpleCarController::Instance) {
        j["section"] = road->sectionNumberAt(bus->transform().position().z);
      }
    }
  });
}

}  // namespace

void addLevelReport(Report& report, platform::Engine& engine) {
  addEndlessReport(report);
  // Shared because the hook and the report callback both use the watch after this function has
  // returned. The maximum carries over when one bus is replaced by another.
  auto watch = std::make_shared<SpeedWatch>();
  engine.addEndOfFrameHook([watch](platform::Engine&) {
    if (SimpleCarController* bus = SimpleCarController::Instance) {
      watch->maxKmh = std::max(watch->maxKmh, bus->CurrentSpeed);
    }
  });
  report.add([watch](nlohmann::json& j) {
    j["level_mode"] = VelstraPkg::MyGlobalValues::lvlmode;
    if (SimpleCarController* bus = SimpleCarController::Instance) {
      j["speed_kmh"] = bus->CurrentSpeed;
      j["max_speed_kmh"] = watch->maxKmh;
      j["gear"] = shownGear(*bus);
      const platform::Vec3 at = bus->transform().position();
      j["bus_position"] = {at.x, at.y, at.z};
    }
    if (GamePlay* gp = GamePlay::instance) {
      j["crashes"] = gp->CollisionAmountDone;
      j["result"] = gp->levelResult();
      j["camera"] = gp->camera().cameraView();
      j["time_left"] = gp->time;
      // Only levels with a clock have a limit (career routes); free drive has none.
      if (gp->LevelTime > 0) j["time_limit"] = gp->LevelTime;
    }
    // Parking mode: only while a parking bus is in the scene.
    if (VehicleController* parkingBus = VehicleController::Instance) {
      // CurrentLevel counts from 0, so index 0 is reported as parking level 1.
      j["parking_level"] = LevelHandler::instance().CurrentLevel + 1;
      j["levels_unlocked"] = LevelHandler::instance().LevelsUnlocked;
      const auto* bay = parkingBus->gameObject().getComponent<Triggering>();
      j["parked"] = bay && (bay->state() == Triggering::State::Parked ||
                            bay->state() == Triggering::State::Complete);
      // Replaces the result set from GamePlay, as the lines below replace the speed and position
      // of the driving bus, when both exist. Without a Triggering component the result is
      // "driving" and parked is false.
      j["result"] = bay ? bay->result() : "driving";
      // A CurrentSpeed of 100 gives 100 / 10 * 3.6 = 36.
      j["speed_kmh"] = parkingBus->CurrentSpeed / 10 * 3.6f;
      const platform::Vec3 at = parkingBus->transform().position();
      j["bus_position"] = {at.x, at.y, at.z};
    }
    // Rule breaks count in every mode.
    if (rules::RuleBreaks* rb = rules::RuleBreaks::Instance) {
      j["rule_breaks"] = rb->count();
      j["last_rule_break"] = rb->lastBreak();
    }
    // Whichever mode measures a distance publishes it (a distance challenge, the endless road).
    if (auto km = level_links::distanceKm()) j["distance_km"] = *km;
    if (ChallengeModeController* c = ChallengeModeController::Instante; c && c->running()) {
      j["challenge"] = c->currentMissionIndex;
      j["challenge_result"] = c->outcome();
      // A running challenge with no mission object reports a reward of 0.
      j["challenge_reward"] = c->mission() ? c->mission()->Reward : 0;
      j["challenge_clock"] = c->timeCount;
      if (GamePlay* gp = GamePlay::instance) j["overtakes"] = gp->OverTakeAmountDone;
    }
    j["complete_challenges"] = getPref(pref::kCompleteChallenges);
    if (TrafficPool* pool = TrafficPool::Instance) {
      int cars = static_cast<int>(pool->CarsInPool.size());
      j["traffic_pool"] = cars;
      // Cars in the pool that are not available count as active: 40 in the pool with 28 available
      // gives 12.
      j["traffic_active"] = cars - static_cast<int>(pool->AvailableCars.size());
    }
    if (VelstraPkg::MyGlobalValues::lvlmode == static_cast<int>(LevelMode::Career)) {
      j["route"] = getPref(pref::kPdCurrentLevel);
      if (MyPassengerSystem* ps = MyPassengerSystem::Instance) {
        j["stops_served"] = ps->stopCompleted();
        j["stops_total"] = static_cast<int>(ps->currentStops().size());
      }
      // What the driving display's guidance says: metres along the route to the next stop
      // (null with no route to it) and the cue shown ("" for none).
      if (RouteGuide* g = RouteGuide::Instance) {
        if (auto d = g->nextStopDistance_m()) {
          j["next_stop_distance_m"] = *d;
        } else {
          // An explicit null says that the guide exists but has no distance to give; a missing key
          // means no guide, or a mode other than career.
          j["next_stop_distance_m"] = nullptr;
        }
        j["turn_cue"] = g->turnCue();
      }
      if (PassengerTicketSystem* t = PassengerTicketSystem::instance) {
        j["perfect"] = t->PerfectCount;
        j["good"] = t->GoodCount;
        j["average"] = t->AverageCount;
        j["fares"] = t->TotalEarnedCoins;
        j["stop_rewards"] = t->TotalEarnedCoinsByParking;
        j["passengers"] = t->TotalPassangerInTrip;
      }
    }
  });
}

// A parking bus whose level has not ended does not settle the answer: control falls through to
// GamePlay, so either source can report the end. A missing Triggering component gives an empty
// string, which matches neither word.
bool levelShowsResult() {
  if (VehicleController* parkingBus = VehicleController::Instance) {
    const auto* bay = parkingBus->gameObject().getComponent<Triggering>();
    const std::string r = bay ? bay->result() : "";
    if (r == "complete" || r == "failed") return true;
  }
  GamePlay* gp = GamePlay::instance;
  if (!gp) return false;
  std::string r = gp->levelResult();
  return r == "complete" || r == "failed";
}

}  // namespace app
