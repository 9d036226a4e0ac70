#pragma once
// The gameplay scene as the program runs it headless, for benchmarks: the engine with its
// modules, a level opened directly, the autopilot driving, and a few seconds to settle.
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"

namespace benchsetup {

constexpr double kFrame = 1.0 / 60.0;

struct Gameplay {
  platform::Preferences prefs;
  platform::Preferences::Scope scope{prefs};
  platform::Engine engine;
  platform::PhysicsWorld* physics = nullptr;

  // mode "free" (the highway) or a career route.
  Gameplay(const std::string& mode, std::optional<int> route, int settleFrames = 300) {
    platform::log::setPrintLevel(platform::LogLevel::Error);
    engine.addModule(std::make_unique<platform::Input>());
    physics = engine.addModule(std::make_unique<platform::PhysicsWorld>());
    engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    platform::UiConfig ui;
    ui.headless = true;
    engine.addModule(std::make_unique<platform::UiSystem>(engine, ui));
    scenes::RunSetup setup;
    setup.mode = mode;
    setup.route = route;
    setup.autopilot = true;
    scenes::registerBuildList(engine, setup);
    scenes::startFirstScene(engine);
    // Heavy traffic, the full pool: the opened level wrote a new save's defaults (light), and
    // the pool reads the setting on the level's first frame.
    prefs.setInt("Traffic", 3);
    for (int i = 0; i < settleFrames; ++i) engine.frame(kFrame);  // load, settle, get going
  }
  ~Gameplay() { engine.shutdown(); }
};

}  // namespace benchsetup
