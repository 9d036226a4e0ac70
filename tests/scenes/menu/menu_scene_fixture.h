#pragma once
// The real start-up and menu scenes in a headless engine (input, interface, silent sound, a
// memory-only store), with stand-ins for the scenes the menu loads, in build-list order. Tests
// drive the menu by pressing widgets by name, as a player would.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/menu/ui_manager.h"
#include "game/services/store_pages.h"
#include "game/state/first_run_defaults.h"
#include "game/state/global_values.h"
#include "game/state/settings.h"
#include "game/state/shared_assets.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/startup/startup_scene.h"

namespace menu_scene_test {

inline constexpr double kFrame = 1.0 / 60.0;

inline void addMenuBuildList(platform::Engine& engine) {
  engine.scenes().add("Startup",
                      [](platform::SceneBuild& b) { scenes::startup::buildStartupScene(b); });
  engine.scenes().add("UI", [](platform::SceneBuild& b) { scenes::menu::buildMenuScene(b); });
  // Stubs up to the endless highway's position (8), where both highway choices go.
  for (const char* name : {"GamePlay", "off", "GamePlay Bake Night", "Vovariz Udav Odiz",
                           "GamePlayScene", "Parking New Fix", "Endless"}) {
    engine.scenes().add(name, [](platform::SceneBuild& b) {
      for (int i = 0; i < 3; ++i) b.then([](platform::Scene&) {});
    });
  }
}

class MenuSceneTest : public ::testing::Test {
 protected:
  std::unique_ptr<platform::Preferences> store = std::make_unique<platform::Preferences>();
  std::unique_ptr<platform::Preferences::Scope> scope =
      std::make_unique<platform::Preferences::Scope>(*store);
  std::unique_ptr<platform::Engine> engine;
  platform::Input* input = nullptr;
  platform::UiSystem* ui = nullptr;
  platform::AudioSystem* audio = nullptr;
  int savedLvlmode = VelstraPkg::MyGlobalValues::lvlmode;
  RouteHandler savedRoutes = RouteHandler::instance();
  LevelHandler savedLevels = LevelHandler::instance();

  void SetUp() override {
    Settings::setAssetDirectory(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets");
    writeFirstRunDefaults(*store);  // as the start-up scene does before the menu
    startEngine();
  }
  void TearDown() override {
    if (engine) engine->shutdown();
    engine.reset();
    VelstraPkg::MyGlobalValues::lvlmode = savedLvlmode;
    RouteHandler::instance() = savedRoutes;
    LevelHandler::instance() = savedLevels;
    Settings::setAssetDirectory({});
    store_pages::clearOpened();
  }
  // A fresh engine on the same store: the game started again.
  void startEngine() {
    if (engine) engine->shutdown();
    engine = std::make_unique<platform::Engine>();
    input = engine->addModule(std::make_unique<platform::Input>());
    audio =
        engine->addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    ui = engine->addModule(
        std::make_unique<platform::UiSystem>(*engine, platform::UiConfig{.headless = true}));
    ui->setWindowSize(1280, 800);
    addMenuBuildList(*engine);
  }
  // Loads the menu at once and runs until it has started.
  void openMenu() {
    engine->scenes().load("UI");
    frames(2);
    ASSERT_EQ(sceneName(), "UI");
    ASSERT_NE(UI_Manager::Instance, nullptr);
  }

  std::string sceneName() { return engine->activeScene().name(); }
  void frame(double dt = kFrame) { engine->frame(dt); }
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  // Runs until the scene is the named one or the frames run out.
  bool runUntilScene(const std::string& name, int maxFrames = 120) {
    for (int i = 0; i < maxFrames && sceneName() != name; ++i) frame();
    return sceneName() == name;
  }
  bool press(const std::string& name) {
    bool ok = ui->press(name);
    frame();
    return ok;
  }
  bool shown(const std::string& name) {
    auto* o = engine->activeScene().findAny(name);
    return o && o->activeInHierarchy();
  }
  platform::GameObject* object(const std::string& name) {
    return engine->activeScene().findAny(name);
  }
  template <class T>
  T* component(const std::string& name) {
    auto* o = object(name);
    return o ? o->getComponent<T>() : nullptr;
  }
  // A touch that begins and ends at a widget's centre, hit-tested like a finger.
  void tapAt(const std::string& name) {
    ui->layout();
    auto* o = object(name);
    ASSERT_NE(o, nullptr) << name;
    auto r = o->getComponent<platform::RectTransform>()->pixelRect();
    input->scriptTouchDown(r.center());
    frame();
    input->scriptTouchUp();
    frame();
  }
};

}  // namespace menu_scene_test
