#include "scenes/build_list.h"

#include "game/state/scene_placeholder.h"
#include "platform/core/engine.h"
#include "platform/ui/widget_demo.h"

namespace scenes {

namespace {

platform::SceneBuilder placeholder(std::string name, bool returns) {
  return [name, returns](platform::SceneBuild& b) {
    auto* p = b.scene().createObject("Placeholder")->addComponent<ScenePlaceholder>();
    p->sceneName = name;
    p->returns = returns;
  };
}

RunSetup gSetup;

}  // namespace

void registerBuildList(platform::Engine& engine, const RunSetup& setup) {
  gSetup = setup;
  auto& list = engine.scenes();
  // Positions 0, 1 and 2 are fixed: start-up, the menu "UI", the main gameplay scene.
  list.add("Startup", [](platform::SceneBuild& b) {
    b.scene().createObject("Startup")->addComponent<StartupPlaceholder>();
  });
  list.add("UI", placeholder("UI", false));
  list.add("GamePlay", placeholder("GamePlay", true));
  list.add("off", placeholder("off", true));
  list.add("GamePlay Bake Night", placeholder("GamePlay Bake Night", true));
  list.add("GamePlayScene", placeholder("GamePlayScene", true));
  list.add("Vovariz Udav Odiz", placeholder("Vovariz Udav Odiz", true));
  list.add("Parking New Fix", placeholder("Parking New Fix", true));
  list.add("Endless", placeholder("Endless", true));
  // Not part of the game: a screen showing every widget, for screenshots of the look.
  list.add("WidgetDemo", [](platform::SceneBuild& b) { platform::buildWidgetDemo(b.scene()); });
}

bool startFirstScene(platform::Engine& engine) {
  if (gSetup.widgetDemo) return engine.scenes().load("WidgetDemo");
  return engine.scenes().load(0);
}

}  // namespace scenes
