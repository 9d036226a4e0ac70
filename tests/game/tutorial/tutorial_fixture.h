#pragma once
// A small parking yard for the tutorial components: a headless engine with physics and the
// interface, a memory-only preference store, a bus (a box body tagged "PlayerFollow") that the
// test moves by hand, and hint images under one canvas. The shared values the components touch
// (the parking-level asset, the tutorial gates, the time scale) are put back afterwards.

#include <memory>
#include <string>
#include <vector>

#include "game/state/global_values.h"
#include "game/state/shared_assets.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "tests/support/headless_ui.h"

namespace tutorial_test {

using testsupport::kFrame;

struct MemoryPrefs {
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
};

class Yard : public MemoryPrefs, public testsupport::HeadlessUi {
 public:
  platform::PhysicsWorld* physics = engine.addModule(std::make_unique<platform::PhysicsWorld>());
  platform::GameObject* canvas = nullptr;
  platform::GameObject* bus = nullptr;
  platform::RigidBody* body = nullptr;

  Yard() {
    GlobalValues::stop1 = GlobalValues::stop2 = GlobalValues::stop3 = false;
    // One physics step per frame, so a test counts steps in frames.
    engine.time().setFixedDeltaTime(static_cast<float>(kFrame));
    canvas = &platform::makeCanvas(scene(), "Canvas")->gameObject();
    bus = scene().createObject("Bus");
    bus->setTag("PlayerFollow");
    bus->transform().setPosition({-200, 0.5f, 0});
    bus->addComponent<platform::BoxCollider>()->setSize({2.5f, 3, 10});
    body = bus->addComponent<platform::RigidBody>();
    body->setUseGravity(false);
  }
  ~Yard() {
    engine.shutdown();
    GlobalValues::stop1 = saved_.stop1;
    GlobalValues::stop2 = saved_.stop2;
    GlobalValues::stop3 = saved_.stop3;
    LevelHandler::instance() = savedLevels_;
  }

  platform::Scene& scene() { return engine.activeScene(); }
  float timeScale() { return engine.time().timeScale(); }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) frame();
  }
  // Moves the bus, then runs the few frames the physics takes to report the zones it is in
  // (a trigger pair shows up in the step after the one that moved the body).
  void moveBus(platform::Vec3 to) {
    bus->transform().setPosition(to);
    body->wakeUp();
    frames(kSettleFrames);
  }
  static constexpr int kSettleFrames = 3;

  platform::GameObject* hidden(const std::string& name) {
    auto* o = scene().createObject(name);
    o->setActive(false);
    return o;
  }
  platform::GameObject* object(const std::string& name, platform::GameObject* parent = nullptr) {
    return scene().createObject(name, &(parent ? parent : canvas)->transform());
  }
  std::vector<platform::ObjectHandle> objects(const std::string& prefix, int n) {
    std::vector<platform::ObjectHandle> out;
    for (int i = 0; i < n; ++i) out.push_back(object(prefix + std::to_string(i))->handle());
    return out;
  }

 private:
  struct Gates {
    bool stop1 = GlobalValues::stop1, stop2 = GlobalValues::stop2, stop3 = GlobalValues::stop3;
  } saved_;
  LevelHandler savedLevels_ = LevelHandler::instance();
};

inline bool shown(const platform::ObjectHandle& h) {
  return h.get() && h.get()->activeSelf();
}

}  // namespace tutorial_test
