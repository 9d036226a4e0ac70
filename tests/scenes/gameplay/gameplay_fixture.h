#pragma once
// The gameplay scene as a player meets it, headless: a real Engine with the physics, input,
// interface and silent sound modules (no renderer), the scene loaded through the build list,
// and helpers that press and hold widgets by name and hold keys.
//
// The city is built without buildings and street furniture: the roads, the highway and their
// colliders are all the drive needs, and the scene loads several times faster.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/play/game_play.h"
#include "game/play/level_initializer.h"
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
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/services_object.h"

namespace gameplay_test {

inline constexpr double kFrame = 1.0 / 60.0;

struct LevelSetup {
  int lvlmode = 0;         // MyGlobalValues::lvlmode
  int careerLevel = 1;     // "PD_CurrentLevel"
  int bus = 0;             // "SelectedVehicle"
  bool firstTime = false;  // no "FirstTime" key: the control chooser opens
  bool night = false;
  // Traffic cars start at random spawn points; the driving tests keep them off the road so a
  // car never lands in the bus's way. Traffic has tests of its own.
  bool traffic = false;
  bool cabView = false;      // "MainView" 1: the level opens in the cab
  bool openingShot = false;  // a career route opens with its cut-scene
  // The run's services object (both advert networks, analytics), as the program has it.
  bool services = true;
};

class GameplayWorld {
 public:
  explicit GameplayWorld(LevelSetup setup = {}) : scope_(prefs_) {
    Settings::setAssetDirectory(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets");
    GlobalValues::engineStart = false;
    GlobalValues::sliderValue = 100;
    VelstraPkg::MyGlobalValues::lvlmode = setup.lvlmode;
    prefs_.setInt("PD_CurrentLevel", setup.careerLevel);
    prefs_.setInt("SelectedVehicle", setup.bus);
    prefs_.setInt("SoundEnabled", 1);
    if (!setup.firstTime) prefs_.setInt("FirstTime", 1);
    if (setup.cabView) prefs_.setInt("MainView", 1);

    input = engine.addModule(std::make_unique<platform::Input>());
    physics = engine.addModule(std::make_unique<platform::PhysicsWorld>());
    platform::UiConfig ui;
    ui.headless = true;
    this->ui = engine.addModule(std::make_unique<platform::UiSystem>(engine, ui));
    audio =
        engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));

    if (setup.services) scenes::buildServicesObject(engine, scenes::ServicesOptions{});

    scenes::gameplay::GameplaySceneOptions options;
    options.buildings = false;
    options.furniture = false;
    options.night = setup.night;
    options.traffic = setup.traffic;
    options.openingShot = setup.openingShot;
    engine.scenes().add("GamePlay", [options](platform::SceneBuild& b) {
      scenes::gameplay::buildGameplayScene(b, options);
    });
    engine.scenes().load("GamePlay");
    engine.frame(kFrame);  // the load lands at the end of this frame
    engine.frame(kFrame);  // created and first-frame callbacks of the new scene
  }

  ~GameplayWorld() {
    engine.shutdown();
    GlobalValues::engineStart = false;
    GlobalValues::sliderValue = 100;
    VelstraPkg::MyGlobalValues::lvlmode = 0;
    level_links::reset();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  // Frames until this much real (unscaled) time has passed; game time may stand still.
  void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }
  // A rewarded advert just started, watched to its end: the 5 s countdown, then the end card
  // that closes by itself after 2 s.
  void watchAdvert() { run(7.5); }

  GamePlay* gamePlay() const { return GamePlay::instance; }
  SimpleCarController* bus() const { return SimpleCarController::Instance; }
  platform::GameObject* object(const std::string& name) {
    return engine.activeScene().findAny(name);
  }
  bool shown(const std::string& name) {
    platform::GameObject* o = object(name);
    return o && o->activeInHierarchy();
  }
  std::string textOf(const std::string& name) {
    platform::GameObject* o = object(name);
    auto* t = o ? o->getComponent<platform::Text>() : nullptr;
    return t ? t->text : std::string("<no text>");
  }

  bool press(const std::string& name) { return ui->press(name); }
  bool hold(const std::string& name) { return ui->hold(name); }
  bool release(const std::string& name) { return ui->release(name); }
  void keyDown(const std::string& key) { input->scriptKeyDown(key); }
  void keyUp(const std::string& key) { input->scriptKeyUp(key); }

  // Forward speed of the bus along its own heading, m/s (negative when reversing).
  float forwardSpeed() const {
    auto* b = bus();
    if (!b || !b->r_body) return 0;
    return glm::dot(b->r_body->velocity(), b->transform().forward());
  }
  platform::Vec3 busPosition() const {
    return bus() ? bus()->transform().position() : platform::Vec3(0);
  }

  platform::Preferences prefs_;
  platform::Preferences::Scope scope_;
  platform::Engine engine;
  platform::Input* input = nullptr;
  platform::PhysicsWorld* physics = nullptr;
  platform::UiSystem* ui = nullptr;
  platform::AudioSystem* audio = nullptr;
};

}  // namespace gameplay_test
