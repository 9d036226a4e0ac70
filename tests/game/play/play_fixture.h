/*
 * Sets up an engine with a silent audio device, loads an empty gameplay scene and fills it by hand
 * with the objects the level controller refers to. Construction has a fixed order: engine and
 * scene, then game mode and preferences, and the controller last, so that it starts with that
 * state in place. Tests then move time on with the frame helpers and look at panels, clock text
 * and stored preferences through the small readers. The mode, slider value, routes and level links
 * outlive a test, so the destructor shuts the engine down and then restores or clears them.
 */
#pragma once
// A small gameplay scene for the level controller's tests: a GamePlay object with the panels,
// texts and buttons it needs as plain objects, an AudioManager with silent sources, a
// memory-only preference store and a build list of empty stub scenes. The bus is added only by
// the tests that need one.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/audio/audio_manager.h"
#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/services/my_pkg_manager.h"
#include "game/state/global_values.h"
#include "game/state/shared_assets.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "platform/render/material.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace play_test {

// Build positions of the stub scenes.
inline const std::vector<std::string> kBuildList = {"Splash", "UI", "Snow", "off", "Gameplay"};
// Must match the place of "Gameplay" in kBuildList, counted from 0; a scene inserted before it
// moves this number too.
inline constexpr int kGameplayIndex = 4;

// Tests also fill this by position, as in PlayOptions{mode}, so lvlmode has to stay the first
// member.
struct PlayOptions {
  int lvlmode = static_cast<int>(LevelMode::Career);
  int careerLevel = 1;  // "PD_CurrentLevel"
  bool soundEnabled = true;
  // When false, gp, audio and gpObject stay null until the test calls buildGamePlay() itself, for
  // instance after changing the store.
  bool build = true;  // create the GamePlay object in the constructor
};

// The member order matters: the scope refers to the store, and the engine comes after both, so it
// is destroyed before them.
struct PlayWorld {
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  platform::Engine engine;
  platform::AudioSystem* audioSystem = nullptr;
  platform::Scene* scene = nullptr;
  GamePlay* gp = nullptr;
  AudioManager* audio = nullptr;
  platform::GameObject* gpObject = nullptr;

  // Remembers the shared state the tests change and puts it back.
  int savedLvlmode = VelstraPkg::MyGlobalValues::lvlmode;
  // These member initialisers run before the constructor body, so they hold the values from before
  // this fixture wrote its own.
  float savedSlider = GlobalValues::sliderValue;
  RouteHandler savedRoutes = RouteHandler::instance();

  using Options = PlayOptions;

  PlayWorld() : PlayWorld(PlayOptions{}) {}
  explicit PlayWorld(PlayOptions o) {
    audioSystem =
        engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    for (const auto& name : kBuildList) engine.scenes().add(name, [](platform::SceneBuild&) {});
    engine.scenes().load(kGameplayIndex);
    frames(1);
    // Taken once, after the load and one frame. It is not refreshed, so a test that loads another
    // scene must fetch the active scene again.
    scene = &engine.activeScene();
    VelstraPkg::MyGlobalValues::lvlmode = o.lvlmode;
    store.setInt("PD_CurrentLevel", o.careerLevel);
    store.setInt("SoundEnabled", o.soundEnabled ? 1 : 0);
    store.setInt("FirstTime", 1);
    level_links::reset();
    if (o.build) buildGamePlay();
  }
  ~PlayWorld() {
    // Shutting down comes first, so the game objects end while the fixture's state is still in
    // place. The reward callbacks are cleared afterwards, not put back, since they may refer to
    // locals of the finished test.
    engine.shutdown();
    VelstraPkg::MyGlobalValues::lvlmode = savedLvlmode;
    GlobalValues::sliderValue = savedSlider;
    RouteHandler::instance() = savedRoutes;
    level_links::reset();
    MyPkgManager::GiveEarnedReward.clear();
  }

  platform::GameObject* object(const std::string& name, bool active = true,
                               platform::GameObject* parent = nullptr) {
    auto* o = scene->createObject(name, parent ? &parent->transform() : nullptr);
    o->setActive(active);
    return o;
  }
  platform::Ref<platform::Text> text(const std::string& name) {
    return object(name)->addComponent<platform::Text>();
  }
  platform::Ref<platform::Button> button(const std::string& name, bool active = true) {
    auto* o = object(name);
    // The component is added while the object is still active and only then is the object switched
    // off, unlike calling object(name, false) and adding to an inactive object.
    auto* b = o->addComponent<platform::Button>();
    o->setActive(active);
    return b;
  }
  platform::Ref<platform::AudioSource> source(const std::string& name) {
    auto* s = object(name)->addComponent<platform::AudioSource>();
    s->setPlayOnAwake(false);
    // Looping keeps a started source playing until something stops it, so a test can ask at any
    // later frame whether it is on.
    s->setLoop(true);
    // Any non-empty clip will do: the silent device only needs something to play.
    s->setClip(platform::AudioClip::fromFloat(name, 8000, std::vector<float>(8000, 0.1f), true));
    return s;
  }

  void buildAudio() {
    auto* o = object("AudioManager");
    audio = o->addComponent<AudioManager>();
    audio->Music = source("Music");
    audio->EngineSound = source("EngineSound");
    audio->EngineInternalSound = source("EngineInternalSound");
    audio->engineStart = source("engineStart");
    audio->engineOff = source("engineOff");
    audio->enginestop = source("enginestop");
    audio->Wind = source("Wind");
    audio->BrakeSound = source("BrakeSound");
    audio->HornSound = source("HornSound");
    audio->IndicatorSound = source("IndicatorSound");
    audio->Reverse = source("Reverse");
    audio->Footsteps = source("Footsteps");
    audio->Ambient = source("Ambient");
    audio->InternalAmbient = source("InternalAmbient");
    audio->ButtonClick = source("ButtonClick");
    audio->night = source("night");
    audio->rain = source("rain");
  }

  // Call it once per world: a second call would create a second set of objects and overwrite the
  // pointers to the first. No frame runs in here, so the fields are all filled before the next
  // one.
  void buildGamePlay() {
    buildAudio();
    gpObject = object("GamePlay");
    gp = gpObject->addComponent<GamePlay>();
    gp->TimeDisplay = text("TimeDisplay");
    gp->Crash = text("Crash");
    gp->Speed_txt = text("Speed_txt");
    gp->sliderPercent = text("sliderPercent");
    gp->slider = object("slider")->addComponent<platform::Slider>();
    gp->FuelBar = object("FuelBar")->addComponent<platform::Slider>();
    gp->FuelBar->maxValue = 5;
    gp->GamePlayCanvas = object("GamePlayCanvas")->handle();
    gp->env = object("env")->handle();
    // The panels begin switched off, so a test that finds one shown knows that it was opened
    // during the test.
    gp->CountDownTime = object("CountDownTime", false)->handle();
    gp->pause().Pause_Panel = object("Pause_Panel", false)->handle();
    gp->SelectControllerPanel = object("SelectControllerPanel", false)->handle();
    gp->NoTouchPanel = object("NoTouchPanel", false)->handle();
    gp->Loading = object("Loading", false)->handle();
    gp->RevivePanel = object("RevivePanel", false)->handle();
    gp->Fail_Panel = object("Fail_Panel", false)->handle();
    gp->CompletePanel = object("CompletePanel", false)->handle();
    gp->CompleteCongratesPanel = object("CompleteCongratesPanel", false)->handle();
    gp->rewards().skiplvlBtn = object("skiplvlBtn")->handle();
    auto* more = object("_TextMore", false);
    more->addComponent<platform::Text>();
    gp->_TextMore = more->handle();
    gp->ReviveBtn = button("ReviveBtn");
    gp->rewards().doubleBtn = button("doubleBtn");
    gp->drive().Forward_button = button("Forward_button");
    gp->drive().Backward_button = button("Backward_button", false);
    // The order fixes the indices in ControlUI: 0 is the paddle, 1 the steering wheel and 2 the
    // tilt object.
    for (const char* n : {"ControlPaddle", "ControlSteering", "ControlTilt"}) {
      gp->drive().ControlUI.push_back(object(n, false)->handle());
    }
    gp->PauseOn.push_back(object("PauseOn0")->handle());
    gp->PauseOn.push_back(object("PauseOn1")->handle());
  }

  // A bare bus: the controller with the equipment objects GamePlay switches, no wheels.
  SimpleCarController* addBus() {
    auto* o = object("Bus");
    o->addComponent<platform::RigidBody>();
    auto* bus = o->addComponent<SimpleCarController>();
    // Each row pairs a handle member with the name and starting state of its object. The loop
    // makes that object a child of the bus and stores its handle through the member pointer, so
    // every listed member must have the same type.
    for (auto [field, name, active] :
         {std::tuple{&SimpleCarController::BrakeLights, "BrakeLights", false},
          std::tuple{&SimpleCarController::ReverseLights, "ReverseLights", false},
          std::tuple{&SimpleCarController::HudPanel, "HudPanel", true},
          std::tuple{&SimpleCarController::BusMesh, "BusMesh", false},
          std::tuple{&SimpleCarController::PassengerAndSeats, "PassengerAndSeats", false},
          std::tuple{&SimpleCarController::OvertakeCollider, "OvertakeCollider", false}}) {
      bus->*field = object(name, active, o)->handle();
    }
    bus->currentGlass = platform::Material::make(platform::Vec4(0.2f, 0.3f, 0.4f, 1), "glass");
    // Without a GamePlay object the bus stays unattached; build that first, or set _currentCar by
    // hand.
    if (gp) gp->_currentCar = bus;
    return bus;
  }

  // Runs frames of 0.02 s (one fixed step each) until `seconds` of real time have passed.
  void frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  void seconds(double s, double dt = 0.1) {
    // Adding 0.5 rounds to the nearest frame count. 0.3 / 0.1 comes out just below 3 in floating
    // point, and plain truncation would run only 2 frames.
    int n = static_cast<int>(s / dt + 0.5);
    frames(n, dt);
  }
  // An empty handle counts as not shown. Only the object's own switch is read, so a child that is
  // on under a hidden parent still counts as shown.
  bool shown(const platform::ObjectHandle& h) const { return h && h.get()->activeSelf(); }
  std::string clock() const { return gp->TimeDisplay->text; }
  int prefInt(const char* key, int def = -1) { return store.getInt(key, def); }
};

}  // namespace play_test
