#pragma once
// The whole game in one headless engine, as the citybus program assembles it: the real build
// list (start-up, menu, the gameplay scenes and the placeholders), the services object, input,
// physics, interface and silent sound, over a memory-only save store that starts empty. The
// run begins at build position 0 and is driven only through widget presses by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/state/global_values.h"
#include "game/state/settings.h"
#include "game/state/shared_assets.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"
#include "scenes/services_object.h"

namespace e2e {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kFramesPerSecond = 60;

class GameRun : public ::testing::Test {
 protected:
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  std::unique_ptr<platform::Engine> engine;
  platform::UiSystem* ui = nullptr;
  int frameCount = 0;
  // Where the services object writes its analytics lines.
  const std::filesystem::path data =
      std::filesystem::path(::testing::TempDir()) / "citybus_e2e_menu";

  int savedLvlmode = VelstraPkg::MyGlobalValues::lvlmode;
  RouteHandler savedRoutes = RouteHandler::instance();
  LevelHandler savedLevels = LevelHandler::instance();

  void SetUp() override {
    platform::log::setPrintLevel(platform::LogLevel::Warning);
    Settings::setAssetDirectory(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets");
    GlobalValues::engineStart = false;
    GlobalValues::sliderValue = 100;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);

    engine = std::make_unique<platform::Engine>();
    engine->addModule(std::make_unique<platform::Input>());
    engine->addModule(std::make_unique<platform::PhysicsWorld>());
    engine->addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    ui = engine->addModule(
        std::make_unique<platform::UiSystem>(*engine, platform::UiConfig{.headless = true}));
    ui->setWindowSize(1280, 800);
    scenes::buildServicesObject(*engine, data);

    scenes::RunSetup setup;
    setup.autopilot = true;  // only a level's bus is driven; the menus are pressed
    scenes::registerBuildList(*engine, setup);
    ASSERT_TRUE(scenes::startFirstScene(*engine));
  }

  void TearDown() override {
    if (engine) engine->shutdown();
    engine.reset();
    VelstraPkg::MyGlobalValues::lvlmode = savedLvlmode;
    RouteHandler::instance() = savedRoutes;
    LevelHandler::instance() = savedLevels;
    GlobalValues::engineStart = false;
    GlobalValues::sliderValue = 100;
    level_links::reset();
    Settings::setAssetDirectory({});
    std::filesystem::remove_all(data);
  }

  void frame() {
    engine->frame(kFrame);
    ++frameCount;
  }
  // Frames until pred holds, at most maxSeconds of frame time (unscaled: a finished level
  // stops game time); true when it held.
  bool runUntil(const std::function<bool()>& pred, double maxSeconds) {
    const int limit = static_cast<int>(maxSeconds * kFramesPerSecond);
    for (int i = 0; i < limit; ++i) {
      if (pred()) return true;
      frame();
    }
    return pred();
  }

  std::string sceneName() const { return engine->activeScene().name(); }
  platform::GameObject* object(const std::string& name) const {
    return engine->activeScene().findAny(name);
  }
  bool shown(const std::string& name) const {
    auto* o = object(name);
    return o && o->activeInHierarchy();
  }
  // Shown and accepting presses, so that a press now is one a player could make.
  bool pressable(const std::string& name) const {
    auto* w = ui->findWidget(name);
    if (!w || !w->activeInHierarchy()) return false;
    auto* b = w->getComponent<platform::Button>();
    return !b || b->interactable;
  }
  // Waits until the widget can be pressed (panel clips, loads) and presses it.
  bool pressWhenReady(const std::string& name, double maxSeconds = 5) {
    if (!runUntil([&] { return pressable(name); }, maxSeconds)) {
      ADD_FAILURE() << name << " never became pressable (scene " << sceneName() << ")";
      return false;
    }
    bool ok = ui->press(name);
    frame();
    return ok;
  }
  bool inScene(const std::string& name, double maxSeconds = 10) {
    return runUntil([&] { return sceneName() == name; }, maxSeconds);
  }
  std::string levelResult() const {
    return GamePlay::instance ? GamePlay::instance->levelResult() : "<no level>";
  }
};

}  // namespace e2e
