#pragma once
// A small world for the bus tests: a flat static floor, one bus built with buildBusPhysics and
// the catalogue's tuning, a GamePlay object for the input flags and an AudioManager with the
// few sources the bus drives, all running through a real Engine with physics, input and a
// silent sound device.

#include <cmath>
#include <memory>

#include "game/audio/audio_manager.h"
#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "game/state/global_values.h"
#include "game/vehicle/bus_catalogue.h"
#include "game/vehicle/bus_physics.h"
#include "game/vehicle/simple_car_controller.h"
#include "game/vehicle/wheel_collider_to_transform.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"

namespace bus_test {

inline constexpr double kFrame = 1.0 / 60.0;

// The shipped catalogue: the tests drive the buses the game ships.
inline BusCatalogue shippedCatalogue() {
  return loadBusCatalogue(std::string(CITYBUS_SOURCE_DIR) + "/assets/buses.json");
}

struct BusWorldOptions {
  BusCatalogue catalogue = shippedCatalogue();
  int selectedVehicle = 0;  // "SelectedVehicle"
  bool withAudio = true;
};

class BusWorld {
 public:
  explicit BusWorld(BusWorldOptions options = {}) : scope_(prefs_) {
    GlobalValues::engineStart = false;
    GlobalValues::sliderValue = 100;
    physics = engine.addModule(std::make_unique<platform::PhysicsWorld>());
    input = engine.addModule(std::make_unique<platform::Input>());
    if (options.withAudio) {
      engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    }
    platform::Scene& scene = engine.activeScene();

    // Every object first: a component added to an object wakes at the next frame, so the
    // fields below are all set before anything wakes.
    floor = scene.createObject("Floor");
    settingsObject = scene.createObject("BusSettings");
    gamePlayObject = scene.createObject("GamePlay");
    speedText = scene.createObject("Speed");
    gearText = scene.createObject("Gear");
    failPanel = scene.createObject("FailPanel");
    audioObject = scene.createObject("Audio");
    busObject = scene.createObject("Bus");
    busObject->setTag("PlayerFollow");
    platform::GameObject* wheels[4];
    const char* wheelNames[4] = {"WheelColl_FR", "WheelColl_FL", "WheelColl_BR", "WheelColl_BL"};
    const char* visibleNames[4] = {"Wheel_FR", "Wheel_FL", "Wheel_BR", "Wheel_BL"};
    for (int i = 0; i < 4; ++i) {
      wheels[i] = scene.createObject(wheelNames[i], &busObject->transform());
      visible[i] = scene.createObject(visibleNames[i], &busObject->transform());
      // As the bus models have it: each visible wheel rides on its physics wheel.
      wheels[i]->addComponent<WheelColliderToTransform>()->WheelTransform = visible[i]->handle();
    }
    leftLights = scene.createObject("LeftLights", &busObject->transform());
    rightLights = scene.createObject("RightLights", &busObject->transform());
    headLights = scene.createObject("HeadLights", &busObject->transform());
    body = scene.createObject("BodyCar", &busObject->transform());
    cabWheel = scene.createObject("Steering", &busObject->transform());
    for (int i = 0; i < 3; ++i) {
      pickCams.push_back(
          scene.createObject("PickCam" + std::to_string(i), &busObject->transform()));
      pickCams.back()->setActive(false);
    }
    failPanel->setActive(false);
    steeringObject = scene.createObject("SteeringWheel");
    doorLeaf = scene.createObject("Door", &busObject->transform());

    auto* floorBox = floor->addComponent<platform::BoxCollider>();
    floorBox->setSize({1000, 1, 1000});
    floor->transform().setPosition({0, -0.5f, 0});

    settings = settingsObject->addComponent<CurrentBusSetting>();
    settings->Buses = options.catalogue.buses;
    prefs_.setInt("SelectedVehicle", options.selectedVehicle);
    prefs_.setInt("SoundEnabled", 1);
    prefs_.setInt("FirstTime", 1);

    // Not wired: the bus finds it on its first frame. Full lock 540 degrees, like the game's.
    steeringWheel = steeringObject->addComponent<platform::SteeringWheel>();
    steeringWheel->maxAngle = 540;

    gamePlay = gamePlayObject->addComponent<GamePlay>();
    gamePlay->drive().speedval = speedText->addComponent<platform::Text>();
    gamePlay->drive().gearval = gearText->addComponent<platform::Text>();
    gamePlay->Fail_Panel = failPanel->handle();

    if (options.withAudio) {
      audio = audioObject->addComponent<AudioManager>();
      auto clip =
          platform::AudioClip::fromFloat("loop", 8000, std::vector<float>(8000, 0.1f), true);
      transmission = makeSource(clip);
      engineSound = makeSource(clip);
      engineOff = makeSource(clip);
      audio->transmission = transmission;
      audio->EngineSound = engineSound;
      audio->engineOff = engineOff;
    }

    busObject->transform().setPosition({0, 0.05f, 0});
    parts = buildBusPhysics(*busObject, {wheels[0], wheels[1], wheels[2], wheels[3]},
                            options.catalogue.physics);
    bus = busObject->addComponent<SimpleCarController>();
    applyControllerTuning(*bus, controllerTuningFor(options.catalogue, options.selectedVehicle));
    bus->COM = parts.com->handle();
    bus->WheelColl_FR = parts.frontRight;
    bus->WheelColl_FL = parts.frontLeft;
    bus->WheelColl_BR = parts.backRight;
    bus->WheelColl_BL = parts.backLeft;
    bus->Wheel_FR = visible[0]->handle();
    bus->Wheel_FL = visible[1]->handle();
    bus->Wheel_BR = visible[2]->handle();
    bus->Wheel_BL = visible[3]->handle();
    bus->LeftLights = leftLights->handle();
    bus->RightLights = rightLights->handle();
    bus->HeadLights = headLights->handle();
    bus->BodyCar = body->handle();
    bus->Steering = cabWheel->handle();
    for (auto* cam : pickCams) bus->PickCams.push_back(cam->handle());
    doors = busObject->addComponent<BusDoorAnimator>();
    doors->leaves.push_back(
        {doorLeaf->handle(), platform::Vec3(1.25f, 1.2f, 4.0f), platform::Vec3(0.1f, 0, -0.8f)});
    bus->DoorAnimator = doors;
  }

  ~BusWorld() {
    engine.shutdown();
    GlobalValues::engineStart = false;
    GlobalValues::sliderValue = 100;
  }

  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // Runs frames for that many seconds of real time (game time too, unless play is held at time
  // scale 0 behind a panel: then the world stands still and the call still returns).
  void run(double seconds, double dt = kFrame) {
    frames(static_cast<int>(std::ceil(seconds / dt - 1e-6)), dt);
  }
  // Lets the bus settle on its springs with no input.
  void settle() { run(1.0); }

  platform::Vec3 busForward() const { return busObject->transform().forward(); }
  float forwardSpeed() const { return glm::dot(parts.body->velocity(), busForward()); }

  platform::Preferences prefs_;
  platform::Preferences::Scope scope_;
  platform::Engine engine;
  platform::PhysicsWorld* physics = nullptr;
  platform::Input* input = nullptr;
  platform::GameObject *floor, *settingsObject, *gamePlayObject, *speedText, *gearText, *failPanel,
      *audioObject, *busObject, *leftLights, *rightLights, *headLights, *body, *cabWheel,
      *steeringObject, *doorLeaf;
  platform::SteeringWheel* steeringWheel = nullptr;
  BusDoorAnimator* doors = nullptr;
  platform::GameObject* visible[4];
  std::vector<platform::GameObject*> pickCams;
  CurrentBusSetting* settings = nullptr;
  GamePlay* gamePlay = nullptr;
  AudioManager* audio = nullptr;
  platform::AudioSource *transmission = nullptr, *engineSound = nullptr, *engineOff = nullptr;
  BusPhysicsParts parts;
  SimpleCarController* bus = nullptr;

 private:
  platform::AudioSource* makeSource(const platform::ClipPtr& clip) {
    auto* s = audioObject->addComponent<platform::AudioSource>();
    s->setClip(clip);
    s->setLoop(true);
    s->setPlayOnAwake(false);
    return s;
  }
};

}  // namespace bus_test
