#include "scenes/gameplay/gameplay_scene.h"

// Sections: content / level objects and starts / the builder.

#include <map>
#include <memory>
#include <string>

#include "game/autopilot/autopilot.h"
#include "game/autopilot/stop_target.h"
#include "game/environment/light_map_switcher.h"
#include "game/environment/lod_initializer.h"
#include "game/environment/road_network.h"
#include "game/modes/challenge_mode_controller.h"
#include "game/play/desktop_keys.h"
#include "game/play/game_play.h"
#include "game/play/level_initializer.h"
#include "game/services/ads_call.h"
#include "game/services/my_pkg_manager.h"
#include "game/state/device_quality.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/state/settings.h"
#include "game/vehicle/bus_catalogue.h"
#include "game/vehicle/bus_settings.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/prefs/preferences.h"
#include "scenes/gameplay/bus_models.h"
#include "scenes/gameplay/career_route_parts.h"
#include "scenes/gameplay/challenge_parts.h"
#include "scenes/gameplay/driving_display.h"
#include "scenes/gameplay/guidance_parts.h"
#include "scenes/gameplay/scene_parts.h"
#include "scenes/gameplay/traffic_parts.h"
#include "scenes/world/city_builder.h"
#include "scenes/world/layers.h"

namespace scenes::gameplay {

using platform::GameObject;
using platform::Vec3;

namespace {

// ---- content -----------------------------------------------------------------------------------

std::filesystem::path assetsOf(const GameplaySceneOptions& options) {
  return options.assets.empty() ? Settings::assetDirectory() : options.assets;
}

// The road network is immutable and the costliest file to read, so one per file per run.
std::shared_ptr<const ::world::RoadNetwork> roadNetwork(const std::filesystem::path& file) {
  static std::map<std::string, std::shared_ptr<const ::world::RoadNetwork>> cache;
  auto& slot = cache[file.string()];
  // The lookup above has already inserted an empty slot. If load throws, the slot stays empty and
  // the next call tries again. The key is the path as written, so two spellings of one file are
  // loaded separately. Entries live for the whole run, and calls must come from one thread because
  // nothing guards the map.
  if (!slot) {
    slot = std::make_shared<const ::world::RoadNetwork>(::world::RoadNetwork::load(file.string()));
  }
  return slot;
}

// ---- level objects and starts ------------------------------------------------------------------

// A pose object: its position and heading are where a bus starts.
GameObject* poseObject(platform::Scene& scene, const std::string& name, const ::world::Pose& pose,
                       platform::Transform* parent = nullptr) {
  GameObject* o = scene.createObject(name, parent);
  // Lifted a little so the wheels settle onto the road instead of starting inside it.
  o->transform().setPosition(pose.position + Vec3(0, 0.15f, 0));
  // Only the heading is used. Pitch and roll are zero, so the bus starts level.
  o->transform().setEulerAngles({0, pose.headingDeg, 0});
  return o;
}

// One object per career level, hidden; the career routes put their stops in them. Levels past
// the routes stay empty.
std::vector<platform::ObjectHandle> levelObjects(platform::Scene& scene, int count) {
  GameObject* root = scene.createObject("Levels");
  std::vector<platform::ObjectHandle> out;
  for (int i = 0; i < count; ++i) {
    // Names count from 1 and the list from 0: out[0] is "Level 1". The routes use the same index,
    // so route i fills out[i].
    GameObject* level = scene.createObject("Level " + std::to_string(i + 1), &root->transform());
    level->setActive(false);
    out.push_back(level->handle());
  }
  return out;
}

// Makes an empty, inactive object to stand in a field that wants a mode controller.
GameObject* hiddenSlot(platform::Scene& scene, const char* name) {
  GameObject* o = scene.createObject(name);
  o->setActive(false);
  return o;
}

}  // namespace

// The look the level is drawn with: the route set's own in the career, the weather the player
// chose (and owns) in free drive and challenges.
namespace {
world::TimeOfDay chosenLook(bool nightScene) {
  auto& prefs = platform::Preferences::instance();
  const bool career = VelstraPkg::MyGlobalValues::lvlmode == static_cast<int>(LevelMode::Career);
  switch (lightingForLevel(career, nightScene, getPref(prefs, pref::kWeather),
                           getPref(prefs, pref::kNightWeather) == 1,
                           getPref(prefs, pref::kSnowWeather) == 1)) {
    case LightingSet::Night:
      return world::TimeOfDay::Night;
    case LightingSet::Snow:
      return world::TimeOfDay::Snow;
    case LightingSet::Day:
      break;
  }
  return world::TimeOfDay::Day;
}
}  // namespace

// ---- the builder -------------------------------------------------------------------------------

void buildGameplayScene(platform::SceneBuild& build, const GameplaySceneOptions& options) {
  platform::Scene& scene = build.scene();
  const std::filesystem::path assets = assetsOf(options);
  auto net = roadNetwork(assets / "world" / "city.json");
  const BusCatalogue catalogue = loadBusCatalogue(assets / "buses.json");

  // The world first: everything else stands on it.
  world::CityBuildOptions cityOptions;
  cityOptions.time = chosenLook(options.night);
  cityOptions.buildings = options.buildings;
  cityOptions.furniture = options.furniture;
  world::CityObjects city = world::buildCity(scene, *net, cityOptions);
  // The lowest quality level leaves out the falling snow (a few thousand small triangles).
  if (lastQualityLevel() == 0) {
    if (auto* fall = city.rig.snowFall.get()) {
      if (auto* off = fall->getComponent<DisableXp>()) off->disable();
    }
  }

  // A reload brings a second advert manager: it switches itself off, the run's one stays.
  scene.createObject("PkgManager")->addComponent<MyPkgManager>();
  // No banner over the driving display; a rectangle left from the menu goes.
  scene.createObject("AdsCall")->addComponent<AdsCall>()->scene = false;

  auto* settings = scene.createObject("BusSettings")->addComponent<CurrentBusSetting>();
  settings->Buses = catalogue.buses;

  buildAudio(scene);

  GameObject* mainCam = buildFollowRig(scene, "MainCam", "MainCamera", RigTuning{});
  RigTuning far;
  far.pivot_m = {0, 5, 0};
  far.camera_m = {0, 7, -24};
  far.pitchDeg = 18;
  far.turnSpeed = 0.6f;
  far.cameraEnabled = false;
  GameObject* orbitCam = buildFollowRig(scene, "OrbitCam", "OrbitCamera", far);
  supplyOrbitTargetSetter();

  GameObject* gpObject = scene.createObject("GamePlay");
  auto* gamePlay = gpObject->addComponent<GamePlay>();
  gpObject->addComponent<DesktopKeys>();
  gamePlay->env = city.env;
  gamePlay->MainCam = mainCam->handle();
  gamePlay->OrbitCam = orbitCam->handle();
  gamePlay->ReviveChancetoSpawn = 1;
  gamePlay->OnceSpawn = 0;

  DrivingDisplay display = buildDrivingDisplay(scene, *gamePlay);

  auto levels = levelObjects(scene, std::max(options.levelObjects, kCareerStarts));
  buildCareerRoutes(scene, *net, loadCareerRoutes(assets / "routes.json"), levels, *gamePlay);
  buildRouteGuidance(scene, net, display);
  GameObject* startsRoot = scene.createObject("LevelStarts");
  std::vector<platform::ObjectHandle> starts;
  for (int i = 0; i < kCareerStarts; ++i) {
    // Every career route leaves from the depot.
    starts.push_back(poseObject(scene, "LevelStart " + std::to_string(i + 1), net->depotStart(),
                                &startsRoot->transform())
                         ->handle());
  }
  GameObject* highwaySpawn = poseObject(scene, "HighwaySpawnPoint", net->highwayStart());
  GameObject* freeRunSpawn = poseObject(scene, "FreeRunSpawnPoint", net->freeRunStart());
  GameObject* carsParent = scene.createObject("CarsParent");
  GameObject* challenge = hiddenSlot(scene, "ChallengeModeController");
  GameObject* pickAndDrop = hiddenSlot(scene, "PickAndDropController");
  buildChallengeParts(scene, *challenge, display, assets);
  buildRoadRules(scene, net, city, display);

  auto* init = scene.createObject("LevelInitializer")->addComponent<LevelInitializer>();
  init->FreeRunSpawnPoint = freeRunSpawn->handle();
  init->LevelsPositions = starts;
  init->City = city.env;
  init->CurrentLevel = levels;
  init->HighwaySpawnPoint = highwaySpawn->handle();
  init->Highway = city.highway;
  init->Cars = makeBusTemplates(catalogue);
  init->CarsParent = carsParent->handle();
  init->challengeModeController = challenge->handle();
  init->pickandDropController = pickAndDrop->handle();
  init->timer = display.timer ? display.timer->handle() : platform::ObjectHandle{};
  if (options.traffic) buildTraffic(scene, *net);

  if (options.autopilot) {
    auto* pilot = scene.createObject("Autopilot")->addComponent<autopilot::Autopilot>();
    pilot->network = net;
    // Traffic cars: their sensed body sits on the default layer, bikes and the rest on Traffic.
    pilot->obstacleMask = layers::bit(layers::kDefault) | layers::bit(layers::kTraffic);
    pilot->target = autopilot::careerStopTarget;
    // Waiting at every red while the traffic cars run them, the bus would never catch a car to
    // pass: it stops at signals only where the challenge judges the rules.
    pilot->obeySignals = [] {
      const ChallengeModeController* c = ChallengeModeController::Instante;
      return c && c->running() && c->mission() &&
             c->mission()->condition().state == Challenge::Cmodes::Traffic_Rules;
    };
  }
  platform::log::info("gameplay scene: " + std::to_string(init->Cars.size()) + " buses, " +
                      std::to_string(levels.size()) + " level objects" +
                      (cityOptions.time == world::TimeOfDay::Night  ? ", night"
                       : cityOptions.time == world::TimeOfDay::Snow ? ", snow"
                                                                    : ""));
}

}  // namespace scenes::gameplay
