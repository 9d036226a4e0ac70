#pragma once
// A small parking yard for the bay and course tests: a floor, one bay whose halves "End1" and
// "End2" sit 5 m either side of its centre on its long axis, an obstacle tagged "Enemy" and a
// wall, and a parking bus (a body with the bus's 2.5 x 2.6 x 11.5 m shell, VehicleController and
// Triggering) that the tests put where they want it. The analytics events and the rating
// prompts are recorded.

#include <memory>
#include <string>
#include <vector>

#include "game/camera/new_cam_rot.h"
#include "game/modes/triggering.h"
#include "game/services/analytics.h"
#include "game/services/my_pkg_manager.h"
#include "game/state/global_values.h"
#include "game/state/shared_assets.h"
#include "game/vehicle/bus_manual_setting.h"
#include "game/vehicle/cars_controller.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "platform/services/review_service.h"

namespace parking_test {

inline constexpr double kFrame = 1.0 / 60.0;

// Every analytics event a component sent, in order.
inline std::shared_ptr<std::vector<std::string>> recordEvents(Analytics& analytics) {
  auto names = std::make_shared<std::vector<std::string>>();
  analytics.eventObserver = [names](const std::string& name) { names->push_back(name); };
  return names;
}

class Yard {
 public:
  // currentLevel 0-based; unlocked as LevelHandler::LevelsUnlocked and, unless saved says
  // otherwise, "levelUnlocked".
  explicit Yard(int currentLevel = 0, int unlocked = 1, int saved = -1) : scope_(prefs) {
    LevelHandler::instance().CurrentLevel = currentLevel;
    LevelHandler::instance().LevelsUnlocked = unlocked;
    prefs.setInt("levelUnlocked", saved >= 0 ? saved : unlocked);
    GlobalValues::stop3 = false;
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
    engine.addModule(std::make_unique<platform::Input>());
    engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    platform::Scene& s = engine.activeScene();

    auto* services = s.createObject("Services");
    analytics = services->addComponent<Analytics>();
    events = recordEvents(*analytics);
    ads = services->addComponent<MyPkgManager>();
    // A store whose page opens nowhere: the tests count the prompts.
    ads->reviewManager = std::make_shared<platform::ReviewManager>(
        "https://store.example/citybus", [](const std::string&) {});

    auto* floor = s.createObject("Floor");
    floor->setTag("Grounds");
    auto* floorBox = floor->addComponent<platform::BoxCollider>();
    floorBox->setSize({200, 1, 200});
    floorBox->setCenter({0, -0.5f, 0});

    bay = s.createObject("Bay");
    auto* zones = s.createObject("BayZones", &bay->transform());
    for (int i = 0; i < 2; ++i) {
      const char* name = i == 0 ? "End1" : "End2";
      auto* h = s.createObject(name, &zones->transform());
      h->setTag(name);
      h->transform().setLocalPosition({0, 0, i == 0 ? 5.0f : -5.0f});
      auto* box = h->addComponent<platform::BoxCollider>();
      box->setSize({0.6f, 2, 0.6f});
      box->setCenter({0, 1, 0});
      box->setIsTrigger(true);
    }
    cone = solid("Cone", "Enemy", {30, 0, 0}, {0.5f, 0.8f, 0.5f});
    wall = solid("Wall", "Wall", {-30, 0, 0}, {1, 2, 40});
    pointer = s.createObject("Pointer");
    pointer->setTag("Pointer");
    pointer->transform().setPosition({0, 0, 40});
    auto* pz = pointer->addComponent<platform::BoxCollider>();
    pz->setSize({2, 2, 2});
    pz->setCenter({0, 1, 0});
    pz->setIsTrigger(true);

    s.createObject("BusSettings")->addComponent<BusManualSetting>()->Buses = {
        Buse{9000, {{1, 0, 3000}}, 0, 0, 0}};
    s.createObject("CarsController")->addComponent<CarsController>();
    auto* camObject = s.createObject("CamRig");
    auto* camChild = s.createObject("Cam", &camObject->transform());
    auto* shot = s.createObject("ShotCam", &camObject->transform());
    shot->setActive(false);
    camera = camObject->addComponent<NewCamRot>();
    camera->cam = camChild->handle();
    camera->MainCam = shot->handle();

    levelPanel = s.createObject("LevelPanel");
    win = s.createObject("WinPanel");
    lose = s.createObject("LosePanel");
    for (auto* p : {levelPanel, win, lose}) p->setActive(false);

    bus = s.createObject("ParkingBus");
    bus->transform().setPosition({0, 0.05f, 60});
    body = bus->addComponent<platform::RigidBody>();
    body->setMass(12000);
    auto* shell = bus->addComponent<platform::BoxCollider>();
    shell->setSize({2.5f, 2.6f, 11.5f});
    shell->setCenter({0, 1.3f, 0});
    controller = bus->addComponent<VehicleController>();
    bay_ = bus->addComponent<Triggering>();
    bay_->levelPanel = levelPanel->handle();
    bay_->Win = win->handle();
    bay_->Lose = lose->handle();
    engine.frame(kFrame);
    engine.frame(kFrame);
  }
  ~Yard() { engine.shutdown(); }

  Triggering& triggering() { return *bay_; }
  // Puts the bus's centre at z on the bay's axis (held still there) and runs a few frames.
  void busAt(float z, float x = 0) {
    body->setVelocity({0, 0, 0});
    bus->transform().setPosition({x, 0.05f, z});
    frames(3);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  int count(const std::string& event) const {
    int n = 0;
    for (const auto& e : *events) n += e == event;
    return n;
  }

  platform::Preferences prefs;
  platform::Engine engine;
  Analytics* analytics = nullptr;
  MyPkgManager* ads = nullptr;
  std::shared_ptr<std::vector<std::string>> events;
  platform::GameObject *bay, *cone, *wall, *pointer, *bus, *levelPanel, *win, *lose;
  platform::RigidBody* body;
  VehicleController* controller;
  NewCamRot* camera;

 private:
  platform::GameObject* solid(const char* name, const char* tag, platform::Vec3 at,
                              platform::Vec3 size) {
    auto* o = engine.activeScene().createObject(name);
    o->setTag(tag);
    o->transform().setPosition(at);
    auto* b = o->addComponent<platform::BoxCollider>();
    b->setSize(size);
    b->setCenter({0, size.y / 2, 0});
    return o;
  }
  platform::Preferences::Scope scope_;
  Triggering* bay_;
};

}  // namespace parking_test
