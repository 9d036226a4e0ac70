#pragma once
// A career level of the gameplay scene, headless, with the passenger system, the stops of the
// route and (optionally) the autopilot at the wheel. Like the driving fixture, the city is built
// without buildings and furniture; traffic stays off unless asked for, so a run depends only on
// the route and the seed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/passengers/bus_stop.h"
#include "game/passengers/my_passenger_system.h"
#include "game/passengers/passenger_ticket_system.h"
#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/state/global_values.h"
#include "game/state/settings.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "tests/support/game_globals.h"

namespace route_test {

inline constexpr double kFrame = 1.0 / 60.0;

struct RouteSetup {
  int route = 1;  // "PD_CurrentLevel"
  bool autopilot = true;
  bool traffic = false;
  std::uint64_t seed = 1;
  bool colourBlind = false;  // "ColourBlind"
};

class RouteWorld {
 public:
  explicit RouteWorld(RouteSetup setup = {})
      : scope_(prefs), engine(test_support::engineConfigWithSeed(setup.seed)) {
    Settings::setAssetDirectory(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets");
    GlobalValues::engineStart = false;
    GlobalValues::sliderValue = 100;
    VelstraPkg::MyGlobalValues::lvlmode = static_cast<int>(LevelMode::Career);
    prefs.setInt("PD_CurrentLevel", setup.route);
    prefs.setInt("SelectedVehicle", 0);
    prefs.setInt("FirstTime", 1);
    if (setup.colourBlind) prefs.setInt("ColourBlind", 1);
    prefs.setInt("Coins", 500);
    prefs.setInt("LevelsUnlocked_s", 1);  // a first run: only route 1 open

    engine.addModule(std::make_unique<platform::Input>());
    physics = engine.addModule(std::make_unique<platform::PhysicsWorld>());
    platform::UiConfig ui;
    ui.headless = true;
    this->ui = engine.addModule(std::make_unique<platform::UiSystem>(engine, ui));
    engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));

    scenes::gameplay::GameplaySceneOptions options;
    options.buildings = false;
    options.furniture = false;
    options.autopilot = setup.autopilot;
    options.traffic = setup.traffic;
    engine.scenes().add("GamePlay", [options](platform::SceneBuild& b) {
      scenes::gameplay::buildGameplayScene(b, options);
    });
    engine.scenes().load("GamePlay");
    engine.frame(kFrame);
    engine.frame(kFrame);
  }

  ~RouteWorld() {
    engine.shutdown();
    test_support::resetGameGlobals();
  }

  // Frames until pred holds or limit_s of frame time has run; true when it held.
  bool runUntil(const std::function<bool()>& pred, double limit_s) {
    for (int i = 0; i < static_cast<int>(limit_s / kFrame); ++i) {
      if (pred()) return true;
      engine.frame(kFrame);
    }
    return pred();
  }
  void run(double seconds) {
    runUntil([] { return false; }, seconds);
  }

  GamePlay* gamePlay() const { return GamePlay::instance; }
  SimpleCarController* bus() const { return SimpleCarController::Instance; }
  MyPassengerSystem* passengers() const { return MyPassengerSystem::Instance; }
  PassengerTicketSystem* tickets() const { return PassengerTicketSystem::instance; }
  platform::GameObject* object(const std::string& name) {
    return engine.activeScene().findAny(name);
  }
  std::string result() const { return gamePlay() ? gamePlay()->levelResult() : "<none>"; }
  bool over() const {
    const std::string r = result();
    return r == "complete" || r == "failed";
  }

  platform::Preferences prefs;
  platform::Preferences::Scope scope_;
  platform::Engine engine;
  platform::PhysicsWorld* physics = nullptr;
  platform::UiSystem* ui = nullptr;
};

}  // namespace route_test
