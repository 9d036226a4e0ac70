/*
 * Builds a complete headless engine, opens the endless scene through the build list and steps it
 * frame by frame under the test's control. The constructor sets the preferences and process-wide
 * values before the scene starts, since the scene is opened with them in place. Tests then advance
 * time with frames or run, and look at the result through the static instances, the scene's named
 * objects and the preferences. The destructor shuts the engine down and puts the process-wide
 * values back for the next test.
 */
#pragma once
// The endless highway as --mode endless opens it, headless: the build list with its real scene,
// the physics, input, interface and silent sound modules, a memory-only save.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/modes/endless.h"
#include "game/modes/endless_distance.h"
#include "game/modes/highway_sections.h"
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
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"

namespace endless_test {

// A fixed step ties game time to the frame count, whatever the machine's speed: 60 frames are one
// second.
inline constexpr double kFrame = 1.0 / 60.0;

struct EndlessRun {
  explicit EndlessRun(bool autopilot, unsigned long long seed = 1) : scope(prefs) {
    Settings::setAssetDirectory(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets");
    prefs.setInt("FirstTime", 1);
    // Heavy traffic, as the route drives have: a new save's light traffic leaves a third of it.
    prefs.setInt("Traffic", 3);
    VelstraPkg::MyGlobalValues::lvlmode = 0;
    GlobalValues::engineStart = false;
    GlobalValues::sliderValue = 100;
    platform::EngineConfig config;
    config.seed = seed;
    engine = std::make_unique<platform::Engine>(config);
    // The engine owns its modules; input and ui are plain pointers, valid only while the engine
    // lives.
    input = engine->addModule(std::make_unique<platform::Input>());
    engine->addModule(std::make_unique<platform::PhysicsWorld>());
    platform::UiConfig uiConfig;
    uiConfig.headless = true;
    ui = engine->addModule(std::make_unique<platform::UiSystem>(*engine, uiConfig));
    engine->addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    scenes::RunSetup setup;
    setup.mode = "endless";
    setup.autopilot = autopilot;
    scenes::registerBuildList(*engine, setup);
    // The outcome is kept for the test to check, as a constructor can't return it.
    started = scenes::startFirstScene(*engine);
    frames(2);
  }
  // Shutdown comes first, while the preferences and their scope still exist.
  ~EndlessRun() {
    engine->shutdown();
    VelstraPkg::MyGlobalValues::lvlmode = 0;
    GlobalValues::engineStart = false;
    GlobalValues::sliderValue = 100;
    level_links::reset();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame: 1.5 s gives 90 even if the division lands just under
  // it.
  void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }

  SimpleCarController* bus() const { return SimpleCarController::Instance; }
  platform::Vec3 busPosition() const {
    return bus() ? bus()->transform().position() : platform::Vec3(0);
  }
  HighwaySections* road() const { return HighwaySections::Instance; }
  platform::Scene& scene() const { return engine->activeScene(); }
  // An object under an inactive parent counts as hidden, and so does a name the scene doesn't
  // have.
  bool shown(const std::string& name) const {
    platform::GameObject* o = scene().findAny(name);
    return o && o->activeInHierarchy();
  }
  // The placeholder tells a missing object or text component from a text that is empty.
  std::string textOf(const std::string& name) const {
    platform::GameObject* o = scene().findAny(name);
    auto* t = o ? o->getComponent<platform::Text>() : nullptr;
    return t ? t->text : std::string("<no text>");
  }
  bool press(const std::string& name) { return ui->press(name); }

  // Declaration order matters: scope is built from prefs, and the engine, declared after both, is
  // destroyed before them.
  platform::Preferences prefs;
  platform::Preferences::Scope scope;
  std::unique_ptr<platform::Engine> engine;
  platform::Input* input = nullptr;
  platform::UiSystem* ui = nullptr;
  bool started = false;
};

}  // namespace endless_test
