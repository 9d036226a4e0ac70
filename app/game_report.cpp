#include "app/game_report.h"

#include <algorithm>
#include <memory>

#include "app/report.h"
#include "game/play/game_play.h"
#include "game/state/global_values.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/engine.h"

namespace app {

namespace {

// The fastest the bus went during the run, sampled at the end of every frame.
struct SpeedWatch {
  float maxKmh = 0;
};

int shownGear(const SimpleCarController& bus) {
  const auto& gears = bus.CurrentBusControleSetting.Gears;
  if (bus.gearNumber < 0 || bus.gearNumber >= static_cast<int>(gears.size())) return 0;
  return gears[static_cast<size_t>(bus.gearNumber)].gearNo;
}

}  // namespace

void addLevelReport(Report& report, platform::Engine& engine) {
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
    }
    if (GamePlay* gp = GamePlay::instance) {
      j["crashes"] = gp->CollisionAmountDone;
      j["result"] = gp->levelResult();
      j["time_left"] = gp->time;
    }
  });
}

}  // namespace app
