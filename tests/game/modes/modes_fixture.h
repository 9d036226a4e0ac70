#pragma once
// A bare scene for the endless mode's components: an engine with a silent sound device, a
// memory-only preference store and a build list of empty stub scenes whose builders the tests
// may fill.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/prefs/preferences.h"

namespace modes_test {

inline constexpr double kFrame = 1.0 / 60.0;

struct ModesWorld {
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  platform::Engine engine;
  platform::AudioSystem* audio =
      engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
  // Position 0 is the start-up scene; position 1 the scene under test (built by `build`).
  std::function<void(platform::Scene&)> build;

  ModesWorld() {
    engine.scenes().add("Startup", [](platform::SceneBuild&) {});
    engine.scenes().add("Endless", [this](platform::SceneBuild& b) {
      if (build) build(b.scene());
    });
  }
  ~ModesWorld() { engine.shutdown(); }

  void load() {
    engine.scenes().load(1);
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  platform::Scene& scene() { return engine.activeScene(); }
};

}  // namespace modes_test
