#pragma once
// A headless engine with the interface and input modules, a memory-only store and stand-in
// scenes in the game's build order, each taking a few steps to load in the background as real
// scenes do. The start-up and route-screen tests build their components on it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/state/global_values.h"
#include "game/state/shared_assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_factory.h"

namespace startup_test {

inline constexpr double kFrame = 1.0 / 60.0;

struct StartupWorld {
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  platform::Engine engine;
  platform::Input* input = engine.addModule(std::make_unique<platform::Input>());
  platform::UiSystem* ui = engine.addModule(
      std::make_unique<platform::UiSystem>(engine, platform::UiConfig{.headless = true}));
  platform::GameObject* root = nullptr;
  int savedLvlmode = VelstraPkg::MyGlobalValues::lvlmode;
  RouteHandler savedRoutes = RouteHandler::instance();

  explicit StartupWorld(int buildIndex = 0, int loadSteps = 4) {
    for (const char* name : {"Startup", "UI", "GamePlay", "off", "GamePlay Bake Night"}) {
      engine.scenes().add(name, [loadSteps](platform::SceneBuild& b) {
        for (int i = 0; i < loadSteps; ++i) b.then([](platform::Scene&) {});
      });
    }
    engine.scenes().load(buildIndex);
    while (engine.activeScene().buildIndex() != buildIndex) engine.frame(kFrame);
    root = &platform::makeCanvas(engine.activeScene(), "Canvas")->gameObject();
  }
  ~StartupWorld() {
    engine.shutdown();
    VelstraPkg::MyGlobalValues::lvlmode = savedLvlmode;
    RouteHandler::instance() = savedRoutes;
  }
  std::string sceneName() { return engine.activeScene().name(); }
  void frame(double dt = kFrame) { engine.frame(dt); }
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // An object that stays hidden until the test has wired its component.
  platform::GameObject* hiddenObject(const std::string& name) {
    auto* o = engine.activeScene().createObject(name, &root->transform());
    o->setActive(false);
    return o;
  }
};

}  // namespace startup_test
