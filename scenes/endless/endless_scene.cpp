/*
 * Assembles the endless highway from its parts: light, road, cameras, level controller, interface,
 * bus start, traffic and the run's own components. The road built near the start feeds most of
 * what follows, giving the lanes, spawn points, sections and root object that later components
 * receive. The level controller comes before the displays because both are built around it.
 * Traffic and the autopilot are optional and depend on the options passed in.
 */
#include "scenes/endless/endless_scene.h"

#include "game/autopilot/highway_pilot.h"
#include "game/modes/endless.h"
#include "game/modes/endless_distance.h"
#include "game/modes/environment_spawner.h"
#include "game/modes/highway_sections.h"
#include "game/play/desktop_keys.h"
#include "game/play/game_play.h"
#include "game/play/level_initializer.h"
#include "game/services/my_pkg_manager.h"
#include "game/state/global_values.h"
#include "game/state/settings.h"
#include "game/traffic/traffic_cars.h"
#include "game/traffic/traffic_pool.h"
#include "game/traffic/traffic_pool_starter.h"
#include "game/vehicle/bus_catalogue.h"
#include "game/vehicle/bus_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/endless/endless_interface.h"
#include "scenes/gameplay/bus_models.h"
#include "scenes/gameplay/driving_display.h"
#include "scenes/gameplay/scene_parts.h"
#include "scenes/world/lighting.h"

namespace scenes::endless {

using platform::GameObject;
using platform::Vec3;

namespace {

// Where the bus starts: in the kerb lane of the first section, facing +Z, a little way in so
// the section behind it is already road.
constexpr float kStartAlong_m = 120;
constexpr float kStartLift_m = 0.15f;

// Highway traffic: the city's cars, let off the town pace (nothing on a straight road throws
// them wide) and looking further ahead, as the higher pace needs. One pace for all: cars that
// know no following distance bunch into stop-and-go behind the slowest of a lane otherwise.
struct HighwayCarTuning {
  // These three values replace the ones in every traffic car model used here; the rest of each
  // model stays as it is.
  int maxSpeed_kmh = 55;
  float sensorLength_m = 20;
  // The side rays meet the road 2 m short of their length (0.85 m high): see sideSensorPitch_deg.
  float sideSensorPitch_deg = 3.0f;
};

// Makes one template per city car model. The loop variable is a copy, so the tuning does not leak
// into the list trafficCarModels() supplies.
std::vector<platform::Template> highwayCarTemplates(const HighwayCarTuning& t = {}) {
  std::vector<platform::Template> out;
  for (TrafficCarModel m : trafficCarModels()) {
    m.maxSpeed_kmh = t.maxSpeed_kmh;
    m.sensorLength_m = t.sensorLength_m;
    m.sideSensorPitch_deg = t.sideSensorPitch_deg;
    out.push_back(trafficCarTemplate(m));
  }
  return out;
}

// Sets the position only; the rotation stays as createObject() leaves it.
GameObject* pose(platform::Scene& scene, const char* name, const Vec3& at) {
  GameObject* o = scene.createObject(name);
  o->transform().setPosition(at);
  return o;
}

// An inactive object without components, to fill a LevelInitializer field for a mode this scene
// does not run.
GameObject* hiddenSlot(platform::Scene& scene, const char* name) {
  GameObject* o = scene.createObject(name);
  o->setActive(false);
  return o;
}

// The ground frame is a corner and a size: x runs from -farmland_m to +farmland_m, z from startZ_m
// over the whole row of sections. Five sections of 200 m, for example, would give a reach of 1000
// m.
void lightAndSky(platform::Scene& scene, const HighwayLayout& layout) {
  const float reach = layout.sectionLength_m * static_cast<float>(layout.sections);
  const world::GroundFrame frame{{-layout.farmland_m, layout.startZ_m},
                                 {2 * layout.farmland_m, reach}};
  world::CityLightInputs light;
  // There is no separate city here, so both frames cover the same ground.
  light.cityFrame = frame;
  light.highwayFrame = frame;
  // The looks copy the materials they change, so these need not outlive the set-up.
  world::CityMaterials materials = world::CityMaterials::make();
  world::CityLightRig rig = world::setupCityLighting(scene, light, materials, {});
  world::applyTimeOfDay(scene, rig, world::TimeOfDay::Day);
}

}  // namespace

void buildEndlessScene(platform::SceneBuild& build, const EndlessSceneOptions& options) {
  platform::Scene& scene = build.scene();
  const std::filesystem::path assets =
      options.assets.empty() ? Settings::assetDirectory() : options.assets;
  // One catalogue supplies both the bus settings and the bus templates below, which keeps the two
  // lists in step.
  const BusCatalogue catalogue = loadBusCatalogue(assets / "buses.json");
  // The endless run is free drive: no clock, the crash allowance and the revive.
  VelstraPkg::MyGlobalValues::lvlmode = static_cast<int>(LevelMode::FreeDrive);

  lightAndSky(scene, options.layout);
  HighwayRoad road = buildHighwayRoad(scene, options.layout);

  scene.createObject("PkgManager")->addComponent<MyPkgManager>();
  auto* settings = scene.createObject("BusSettings")->addComponent<CurrentBusSetting>();
  settings->Buses = catalogue.buses;
  gameplay::buildAudio(scene);
  GameObject* mainCam =
      gameplay::buildFollowRig(scene, "MainCam", "MainCamera", gameplay::RigTuning{});
  // The second rig sits higher and further back, 24 m behind its pivot. Its camera starts
  // disabled, so the main one gives the opening view.
  gameplay::RigTuning far;
  far.pivot_m = {0, 5, 0};
  far.camera_m = {0, 7, -24};
  far.pitchDeg = 18;
  far.turnSpeed = 0.6f;
  far.cameraEnabled = false;
  GameObject* orbitCam = gameplay::buildFollowRig(scene, "OrbitCam", "OrbitCamera", far);
  gameplay::supplyOrbitTargetSetter();

  GameObject* gpObject = scene.createObject("GamePlay");
  auto* gamePlay = gpObject->addComponent<GamePlay>();
  gpObject->addComponent<DesktopKeys>();
  // The same road root also goes to the initializer's Highway field further down.
  gamePlay->env = road.root;
  gamePlay->MainCam = mainCam->handle();
  gamePlay->OrbitCam = orbitCam->handle();
  gamePlay->ReviveChancetoSpawn = 1;
  gamePlay->OnceSpawn = 0;
  gameplay::DrivingDisplay display = gameplay::buildDrivingDisplay(scene, *gamePlay);
  display.canvas->setTag("Player");
  // Built after the driving display, so the panel and loading handles written here replace any the
  // display may have set on the controller.
  EndlessInterface ui = buildEndlessInterface(scene, *gamePlay);

  // Needs at least one bus lane, since front() has no valid result on an empty list. The start
  // lies kStartAlong_m past the beginning of the road, wherever startZ_m puts that.
  const Vec3 start{road.busWayLaneX_m.front(), kStartLift_m,
                   options.layout.startZ_m + kStartAlong_m};
  // Both spawn points share one position, so the bus starts in the same place whichever of them
  // the initializer uses.
  GameObject* highwaySpawn = pose(scene, "HighwaySpawnPoint", start);
  GameObject* freeRunSpawn = pose(scene, "FreeRunSpawnPoint", start);
  GameObject* carsParent = scene.createObject("CarsParent");
  GameObject* challenge = hiddenSlot(scene, "ChallengeModeController");
  GameObject* pickAndDrop = hiddenSlot(scene, "PickAndDropController");
  auto* init = scene.createObject("LevelInitializer")->addComponent<LevelInitializer>();
  init->HighwaySpawnPoint = highwaySpawn->handle();
  init->FreeRunSpawnPoint = freeRunSpawn->handle();
  init->Highway = road.root;
  init->Cars = gameplay::makeBusTemplates(catalogue);
  init->CarsParent = carsParent->handle();
  init->challengeModeController = challenge->handle();
  init->pickandDropController = pickAndDrop->handle();
  // A display without a timer leaves an empty handle here instead of a null pointer being
  // followed.
  init->timer = display.timer ? display.timer->handle() : platform::ObjectHandle{};

  if (options.traffic) {
    GameObject* cars = scene.createObject("TrafficCars");
    GameObject* poolObject = scene.createObject("TrafficPool");
    auto* pool = poolObject->addComponent<TrafficPool>();
    // The pool gets its templates, spawn points, parent and limits before the starter is added and
    // pointed at it.
    pool->TrafficCarsPrefabs = highwayCarTemplates();
    pool->PickDrop_TrafficSpawns = road.spawnPoints;
    pool->TrafficCarParent = cars->handle();
    pool->TrafficInPool = options.carsInPool;
    pool->MaximumDistanceAtStart = options.trafficReach_m;
    poolObject->addComponent<TrafficPoolStarter>()->pool = pool;
  }

  auto* sections = scene.createObject("HighwaySections")->addComponent<HighwaySections>();
  sections->Sections = road.sections;
  sections->LaneDirections = road.laneDirections;
  // Has to be the length the road was built with, so it comes from the same layout.
  sections->SectionLength_m = options.layout.sectionLength_m;

  auto* distance = scene.createObject("EndlessDistance")->addComponent<EndlessDistance>();
  distance->Readout = ui.distance;
  distance->BestReadout = ui.best;
  // The pause and fail cards show the run's distance through these; the completion card has no
  // such line.
  distance->PanelReadouts = {ui.pauseDistance, ui.failDistance};

  scene.createObject("EnvironmentSpawner")->addComponent<EnvironmentSpawner>();
  auto* endless = scene.createObject("Endless")->addComponent<Endless>();
  // The driving display's pause button pauses the endless run too.
  if (platform::Transform* pauseButton = display.canvas->transform().find("Pause")) {
    // The button is looked up by name, so renaming "Pause" in the driving display would silently
    // drop this link.
    if (auto* b = pauseButton->gameObject().getComponent<platform::Button>()) {
      // The listener holds a Ref and checks it on each click, so a click after the Endless
      // component has gone does nothing.
      b->onClick.addListener([e = platform::Ref<Endless>(endless)] {
        if (Endless* x = e.get()) x->Pause();
      });
    }
  }

  if (options.autopilot) {
    auto* pilot = scene.createObject("HighwayPilot")->addComponent<autopilot::HighwayPilot>();
    // The pilot gets the same lane list the start position was taken from, so the bus begins in
    // the first lane the pilot knows.
    pilot->laneX_m = road.busWayLaneX_m;
  }
  platform::log::info("endless scene: " + std::to_string(road.sections.size()) + " sections, " +
                      std::to_string(road.spawnPoints.size()) + " spawn points");
}

}  // namespace scenes::endless
