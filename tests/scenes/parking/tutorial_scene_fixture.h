#pragma once
// The game as a player meets it, headless: a real engine (input, physics, interface, silent
// sound), a memory-only store and the game's own build list, opened on a parking level the way
// the level grid opens it, or at the start-up scene. Helpers press and hold widgets by name and
// hold keys. The shared values the tutorials and the parking scene touch are put back after.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/camera/auto_cam.h"
#include "game/menu/level_manager.h"
#include "game/modes/triggering.h"
#include "game/state/first_run_defaults.h"
#include "game/state/global_values.h"
#include "game/state/settings.h"
#include "game/state/shared_assets.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"

namespace parking_tutorial_test {

inline constexpr double kFrame = 1.0 / 60.0;

class Game {
 public:
  explicit Game(bool autopilot = false) : scope_(prefs) {
    Settings::setAssetDirectory(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets");
    GlobalValues::stop1 = GlobalValues::stop2 = GlobalValues::stop3 = false;
    input = engine.addModule(std::make_unique<platform::Input>());
    physics = engine.addModule(std::make_unique<platform::PhysicsWorld>());
    ui = engine.addModule(
        std::make_unique<platform::UiSystem>(engine, platform::UiConfig{.headless = true}));
    ui->setWindowSize(1280, 800);
    engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    scenes::RunSetup setup;
    setup.autopilot = autopilot;
    scenes::registerBuildList(engine, setup);
  }
  ~Game() {
    engine.shutdown();
    Settings::setAssetDirectory({});
    LevelHandler::instance() = savedLevels_;
    GlobalValues::stop1 = saved_.stop1;
    GlobalValues::stop2 = saved_.stop2;
    GlobalValues::stop3 = saved_.stop3;
    GlobalValues::dir = saved_.dir;
    GlobalValues::SteerSpeed = saved_.steerSpeed;
    GlobalValues::sliderValue = saved_.slider;
    AutoCam::isCamRotate = saved_.camRotate;
    LevelManager::gearCounter = saved_.gearCounter;
  }

  // Parking level `level` (1 to 30) with `open` levels unlocked, as the grid opens it.
  void openLevel(int level, int open) {
    writeFirstRunDefaults(prefs);
    prefs.setInt("levelUnlocked", open);
    LevelHandler::instance().LevelsUnlocked = open;
    LevelHandler::instance().CurrentLevel = level - 1;
    engine.scenes().load("Vovariz Udav Odiz");
    frames(3);
  }
  void openGame() {
    ASSERT_TRUE(scenes::startFirstScene(engine));
    frame();
  }

  void frame() { engine.frame(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames until `done` holds or `seconds` of real time have passed; true if it held.
  template <class F>
  bool runUntil(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }

  std::string sceneName() { return engine.activeScene().name(); }
  platform::GameObject* object(const std::string& name) {
    return engine.activeScene().findAny(name);
  }
  bool shown(const std::string& name) {
    platform::GameObject* o = object(name);
    return o && o->activeInHierarchy();
  }
  template <class T>
  T* component(const std::string& name) {
    auto* o = object(name);
    return o ? o->getComponent<T>() : nullptr;
  }
  platform::GameObject* bus() { return object("ParkingBus"); }
  Triggering* bay() { return component<Triggering>("ParkingBus"); }
  platform::RigidBody* body() { return component<platform::RigidBody>("ParkingBus"); }
  float timeScale() { return engine.time().timeScale(); }

  bool press(const std::string& name) {
    bool ok = ui->press(name);
    frame();
    return ok;
  }
  bool hold(const std::string& name) { return ui->hold(name); }
  bool release(const std::string& name) { return ui->release(name); }
  void keyDown(const std::string& key) { input->scriptKeyDown(key); }
  void keyUp(const std::string& key) { input->scriptKeyUp(key); }

  platform::Preferences prefs;

 private:
  platform::Preferences::Scope scope_;

 public:
  platform::Engine engine;
  platform::Input* input = nullptr;
  platform::PhysicsWorld* physics = nullptr;
  platform::UiSystem* ui = nullptr;

 private:
  struct Saved {
    bool stop1 = GlobalValues::stop1, stop2 = GlobalValues::stop2, stop3 = GlobalValues::stop3;
    int dir = GlobalValues::dir;
    float steerSpeed = GlobalValues::SteerSpeed, slider = GlobalValues::sliderValue;
    bool camRotate = AutoCam::isCamRotate;
    int gearCounter = LevelManager::gearCounter;
  } saved_;
  LevelHandler savedLevels_ = LevelHandler::instance();
};

}  // namespace parking_tutorial_test
