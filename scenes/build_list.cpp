#include "scenes/build_list.h"

#include <algorithm>

#include "game/modes/challenge.h"
#include "game/modes/challenge_ui_controller.h"
#include "game/state/first_run_defaults.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_placeholder.h"
#include "game/state/settings.h"
#include "game/state/shared_assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/widget_demo.h"
#include "scenes/endless/endless_scene.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/parking/parking_scene.h"
#include "scenes/startup/startup_scene.h"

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

platform::SceneBuilder gameplayScene(bool night) {
  return [night](platform::SceneBuild& b) {
    gameplay::GameplaySceneOptions options;
    options.night = night;
    options.autopilot = gSetup.autopilot;
    options.openingShot = gSetup.openingShot;
    gameplay::buildGameplayScene(b, options);
  };
}

platform::SceneBuilder parkingScene() {
  return [](platform::SceneBuild& b) {
    parking::ParkingSceneOptions options;
    options.autopilot = gSetup.autopilot;
    parking::buildParkingScene(b, options);
  };
}

platform::SceneBuilder endlessScene() {
  return [](platform::SceneBuild& b) {
    endless::EndlessSceneOptions options;
    options.autopilot = gSetup.autopilot;
    endless::buildEndlessScene(b, options);
  };
}

constexpr int kCareerRoutes = 15;

// The level a --mode or --route run opens, written where the gameplay scene reads it; empty when
// the run starts at the start-up scene.
std::optional<std::string> directLevel(const RunSetup& setup) {
  if (setup.route) {
    int route = *setup.route;
    if (route < 1 || route > kCareerRoutes) {
      platform::log::warning("--route " + std::to_string(route) + " is not a route (1 to " +
                             std::to_string(kCareerRoutes) + "); driving route 1");
      route = 1;
    }
    VelstraPkg::MyGlobalValues::lvlmode = static_cast<int>(LevelMode::Career);
    setPref(pref::kPdCurrentLevel, route);
    return "off";
  }
  if (setup.parking) {
    // What pressing level N on the parking grid does: the level, then the parking scene. A
    // level the save has not opened yet is played too (with a note), as --route does.
    const int level = *setup.parking;
    LevelHandler& handler = LevelHandler::instance();
    // The grid reads the open levels as it opens; so does this shortcut past it.
    handler.LevelsUnlocked = getPref(pref::kLevelUnlocked);
    if (level > handler.LevelsUnlocked) {
      platform::log::info("--parking " + std::to_string(level) + ": the save has " +
                          std::to_string(handler.LevelsUnlocked) +
                          " parking levels open; opening it anyway");
    }
    handler.CurrentLevel = level - 1;
    return "Vovariz Udav Odiz";
  }
  if (setup.mode == "free") {
    VelstraPkg::MyGlobalValues::lvlmode = static_cast<int>(LevelMode::FreeDrive);
    return "GamePlay";
  }
  if (setup.mode == "endless") {
    VelstraPkg::MyGlobalValues::lvlmode = static_cast<int>(LevelMode::FreeDrive);
    return "Endless";
  }
  if (!setup.mode.empty()) {
    platform::log::warning("--mode " + setup.mode +
                           " is not free, challenge or endless; starting normally");
  }
  return std::nullopt;
}

}  // namespace

void registerBuildList(platform::Engine& engine, const RunSetup& setup) {
  gSetup = setup;
  auto& list = engine.scenes();
  // Positions 0, 1 and 2 are fixed: start-up, the menu "UI", the main gameplay scene.
  list.add("Startup", [](platform::SceneBuild& b) { startup::buildStartupScene(b); });
  list.add("UI", [](platform::SceneBuild& b) { menu::buildMenuScene(b); });
  list.add("GamePlay", gameplayScene(false));
  list.add("off", gameplayScene(false));
  list.add("GamePlay Bake Night", gameplayScene(true));
  list.add("GamePlayScene", placeholder("GamePlayScene", true));
  list.add("Vovariz Udav Odiz", parkingScene());
  list.add("Parking New Fix", parkingScene());
  list.add("Endless", endlessScene());
  // Not part of the game: a screen showing every widget, for screenshots of the look.
  list.add("WidgetDemo", [](platform::SceneBuild& b) { platform::buildWidgetDemo(b.scene()); });
}

namespace {

// A challenge run: --challenge N, or --mode challenge for the furthest open one (the one the
// list offers next). What choosing it in the menu does, then the gameplay scene. False (logged)
// for a number the list does not have.
std::optional<std::string> challengeLevel(const RunSetup& setup, bool& refused) {
  if (!setup.challenge && setup.mode != "challenge") return std::nullopt;
  const int count =
      static_cast<int>(loadChallenges(Settings::assetDirectory() / "challenges.json").size());
  int n = 0;
  if (setup.challenge) {
    n = *setup.challenge;
    if (n > count) {
      platform::log::error("--challenge " + std::to_string(n) + ": there are " +
                           std::to_string(count) + " challenges");
      refused = true;
      return std::nullopt;
    }
  } else {
    n = std::clamp(getPref(pref::kCompleteChallenges), 1, count);
  }
  prepareChallenge(n);
  return "GamePlay";
}

}  // namespace

bool startFirstScene(platform::Engine& engine) {
  if (gSetup.widgetDemo) return engine.scenes().load("WidgetDemo");
  bool refused = false;
  if (auto level = challengeLevel(gSetup, refused)) {
    applyFirstRunDefaults();
    return engine.scenes().load(*level);
  }
  if (refused) return false;
  if (auto level = directLevel(gSetup)) {
    // A level opened straight from the command line skips the loading screen, so it writes
    // the start-of-game defaults the loading screen would have.
    applyFirstRunDefaults();
    return engine.scenes().load(*level);
  }
  return engine.scenes().load(0);
}

}  // namespace scenes
