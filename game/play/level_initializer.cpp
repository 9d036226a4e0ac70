/*
 * Sets up one run while the scene is created: awake() instantiates the chosen bus, hands its
 * controller to GamePlay and the camera, then shows the objects of the level mode and places the
 * bus. The order matters, because both the camera switch and the placement need the bus to exist.
 * A missing object or bad index skips its own step and leaves the rest of the set-up running.
 */
#include "game/play/level_initializer.h"

#include <algorithm>

#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/play/play_helpers.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

using namespace play_detail;

LevelInitializer* LevelInitializer::Instance = nullptr;

namespace {
// Level objects shown outside career routes (the highway and the roads around it).
constexpr int kSharedLevelObjects[] = {0, 1, 3, 7};
// The follow camera moves down to the bus from here.
const platform::Vec3 kCameraDrop{0, 20, 0};

// An index outside the list gives null, which every caller tests, so career level -1 or one past
// the end shows nothing.
platform::GameObject* at(const std::vector<platform::ObjectHandle>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

void placeAt(platform::GameObject* bus, const platform::GameObject* pose) {
  if (!bus || !pose) return;
  bus->transform().setPosition(pose->transform().position());
  bus->transform().setRotation(pose->transform().rotation());
}
}  // namespace

void LevelInitializer::awake() {
  Instance = this;
  int n = getPref(prefs(), pref::kSelectedVehicle);
  int m = VelstraPkg::MyGlobalValues::lvlmode;

  if (m != static_cast<int>(LevelMode::Career)) {
    for (int i : kSharedLevelObjects) {
      if (auto* o = at(CurrentLevel, i)) o->setActive(true);
    }
    show(timer, false);
  }

  GamePlay* gp = GamePlay::instance;
  platform::GameObject* bus = nullptr;
  if (!Cars.empty()) {
    // An index out of range or an empty slot falls back to bus 0: with 3 templates, a saved 5
    // becomes 0. Slot 0 can be empty too, hence the second test before instantiating.
    if (n < 0 || n >= static_cast<int>(Cars.size()) || !Cars[static_cast<std::size_t>(n)]) n = 0;
    const platform::Template& tmpl = Cars[static_cast<std::size_t>(n)];
    if (tmpl) {
      platform::Transform* parent = CarsParent ? &CarsParent.get()->transform() : nullptr;
      bus = scene().instantiate(tmpl, parent);
    }
  }
  if (bus) bus_ = bus->handle();
  SimpleCarController* car = nullptr;
  if (bus) {
    car = bus->getComponent<SimpleCarController>();
    if (!car) car = bus->getComponentInChildren<SimpleCarController>(true);
  }
  if (gp) {
    // Set before ChangeCamera(), which reaches the bus's cab camera, dashboard and glass through
    // it.
    gp->_currentCar = car;
    gp->camera().ChangeCamera();
    if (bus && gp->camera().OrbitCam)
      level_links::setOrbitTarget(*gp->camera().OrbitCam.get(), *bus);
  }

  const platform::GameObject* start = nullptr;
  bool placeFreeStart = false;
  switch (m) {
    case static_cast<int>(LevelMode::Career): {
      show(pickandDropController, true);
      // The saved level counts from 1. The raw index picks the level object and the clamped one
      // picks the start: a saved 20 gives 19, shows CurrentLevel[19] if there is one, then starts
      // at LevelsPositions[14]. A saved 0 gives -1, shows no level object and uses start 0.
      level = getPref(prefs(), pref::kPdCurrentLevel) - 1;
      for (const auto& h : CurrentLevel) show(h, false);
      if (auto* o = at(CurrentLevel, level)) o->setActive(true);
      level = std::clamp(level, 0, kLastStartIndex);
      placeAt(bus, at(LevelsPositions, level));
      break;
    }
    case static_cast<int>(LevelMode::Challenge):
      show(challengeModeController, true);
      if (car) show(car->OvertakeCollider, true);
      start = FreeRunSpawnPoint.get();
      placeFreeStart = true;
      break;
    case static_cast<int>(LevelMode::FreeDrive):
      start = HighwaySpawnPoint.get();
      placeFreeStart = true;
      break;
    default:
      break;  // neither the bus nor the camera is placed
  }
  if (placeFreeStart) {
    if (gp && gp->camera().MainCam) {
      gp->camera().MainCam->transform().setPosition(kCameraDrop);
      gp->camera().MainCam->transform().setRotation(platform::Quat(1, 0, 0, 0));
    }
    placeAt(bus, start);
  }

  if (auto* sys = engine().module<platform::AudioSystem>()) {
    sys->setPaused(getPref(prefs(), pref::kSoundEnabled) == 0);
  }
}

void LevelInitializer::onDestroy() {
  // Cleared only while it still points here, so a later initializer that already took over
  // Instance keeps it.
  if (Instance == this) Instance = nullptr;
}
