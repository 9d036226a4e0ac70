#pragma once
// A headless menu world for the menu components' tests: the interface and input modules, a
// silent sound module, a memory-only preference store, a build list of empty stand-in scenes in
// the game's order (so build positions and names match), and the "UI" stand-in loaded as the
// active scene. Widgets are plain objects under one canvas; components are added to objects that
// start hidden so the test can wire every field before the created callback runs.

#include <memory>
#include <string>
#include <vector>

#include "game/state/global_values.h"
#include "game/state/shared_assets.h"
#include "platform/audio/audio_system.h"
#include "platform/prefs/preferences.h"
#include "tests/support/headless_ui.h"

namespace menu_test {

using testsupport::kFrame;
using testsupport::LogCatcher;

inline const std::vector<std::string> kBuildList = {
    "Startup", "UI", "GamePlay", "off", "GamePlay Bake Night", "Vovariz Udav Odiz"};

// The memory-only store, made before the engine and gone after it.
struct MemoryPrefs {
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
};

class MenuWorld : public MemoryPrefs, public testsupport::HeadlessUi {
 public:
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
