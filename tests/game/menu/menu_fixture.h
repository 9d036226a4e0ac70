#pragma once
// A headless menu world for the menu components' tests: the interface and input modules, a
// silent sound module, a memory-only preference store, a build list of empty stand-in scenes in
// the game's order (so build positions and names match), and the "UI" stand-in loaded as the
// active scene. Widgets are plain objects under one canvas; components are added to objects that
// start hidden so the test can wire every field before the created callback runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/state/global_values.h"
#include "game/state/shared_assets.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_factory.h"

namespace menu_test {

inline constexpr double kFrame = 1.0 / 60.0;
inline const std::vector<std::string> kBuildList = {
    "Startup", "UI", "GamePlay", "off", "GamePlay Bake Night", "Vovariz Udav Odiz"};

class LogCatcher {
 public:
  LogCatcher() {
    id_ = platform::log::addSink(
        [this](platform::LogLevel, std::string_view m) { lines.emplace_back(m); });
  }
  ~LogCatcher() { platform::log::removeSink(id_); }
  bool saw(std::string_view part) const {
    for (auto& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

class MenuWorld {
 public:
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  platform::Engine engine;
  platform::Input* input = engine.addModule(std::make_unique<platform::Input>());
  platform::UiSystem* ui = engine.addModule(
      std::make_unique<platform::UiSystem>(engine, platform::UiConfig{.headless = true}));
  platform::AudioSystem* audio =
      engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
  platform::GameObject* root = nullptr;

  explicit MenuWorld(int buildIndex = 1) {
    // Each stand-in takes three steps, so a background load lasts a few frames as a real one.
    for (const auto& name : kBuildList) {
      engine.scenes().add(name, [](platform::SceneBuild& b) {
        for (int i = 0; i < 3; ++i) b.then([](platform::Scene&) {});
      });
    }
    engine.scenes().load(buildIndex);
    engine.frame(kFrame);
    while (engine.activeScene().buildIndex() != buildIndex) engine.frame(kFrame);
    root = &platform::makeCanvas(engine.activeScene(), "Canvas")->gameObject();
  }
  ~MenuWorld() {
    engine.shutdown();
    VelstraPkg::MyGlobalValues::lvlmode = savedLvlmode_;
    GlobalValues::sliderValue = savedSlider_;
    RouteHandler::instance() = savedRoutes_;
    LevelHandler::instance() = savedLevels_;
  }

  platform::Scene& scene() { return engine.activeScene(); }
  std::string sceneName() { return engine.activeScene().name(); }
  void frame(double dt = kFrame) { engine.frame(dt); }
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }

  // A hidden object to carry the component under test; show() it once wired.
  platform::GameObject* hiddenObject(const std::string& name) {
    platform::GameObject* o = scene().createObject(name, &root->transform());
    o->setActive(false);
    return o;
  }
  platform::GameObject* object(const std::string& name, platform::GameObject* parent = nullptr) {
    return scene().createObject(name, &(parent ? parent : root)->transform());
  }
  platform::Button* button(const std::string& name, platform::GameObject* parent = nullptr) {
    return platform::makeButton(parent ? *parent : *root, name, name);
  }
  platform::Text* text(const std::string& name, platform::GameObject* parent = nullptr) {
    return platform::makeText(parent ? *parent : *root, name, "");
  }
  platform::Slider* slider(const std::string& name) {
    return platform::makeSlider(*root, name, 0, 1, 0);
  }
  platform::Image* image(const std::string& name, platform::GameObject* parent = nullptr) {
    return platform::makeImage(parent ? *parent : *root, name);
  }
  std::vector<platform::ObjectHandle> objects(const std::string& prefix, int n) {
    std::vector<platform::ObjectHandle> out;
    for (int i = 0; i < n; ++i) out.push_back(object(prefix + std::to_string(i))->handle());
    return out;
  }

 private:
  int savedLvlmode_ = VelstraPkg::MyGlobalValues::lvlmode;
  float savedSlider_ = GlobalValues::sliderValue;
  RouteHandler savedRoutes_ = RouteHandler::instance();
  LevelHandler savedLevels_ = LevelHandler::instance();
};

inline bool shown(const platform::ObjectHandle& h) {
  return h.get() && h.get()->activeSelf();
}
inline bool shown(const platform::GameObject* o) {
  return o && o->activeSelf();
}

}  // namespace menu_test
