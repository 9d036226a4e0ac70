/*
 * Builds the parking scene in two passes. The first loads the course and bus data and creates the
 * yard, the hidden courses, the bus, the cameras and the three controllers; the second fills in
 * the references between them. The order matters because the display's listeners need the
 * controllers, while the controllers need the handles the display returns, so the controllers
 * start out unconnected and are wired once both exist. An autopilot that drives the bus is added
 * on request.
 */
#include "scenes/parking/parking_scene.h"

// Sections: tuning / the parking bus / cameras and light / the builder.

#include <memory>
#include <string>

#include "game/autopilot/parking_autopilot.h"
#include "game/camera/auto_cam.h"
#include "game/camera/garage_orbit.h"
#include "game/camera/new_cam_rot.h"
#include "game/modes/levels_parking.h"
#include "game/modes/parking_course.h"
#include "game/modes/triggering.h"
#include "game/play/outcome_components.h"
#include "game/services/my_pkg_manager.h"
#include "game/state/settings.h"
#include "game/vehicle/bus_catalogue.h"
#include "game/vehicle/bus_manual_setting.h"
#include "game/vehicle/cars_controller.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"
#include "scenes/gameplay/bus_models.h"
#include "scenes/gameplay/scene_parts.h"
#include "scenes/parking/parking_parts.h"
#include "scenes/parking/parking_tutorials.h"

namespace scenes::parking {

using platform::GameObject;
using platform::Vec3;
using platform::Vec4;
namespace clips = platform::clip_names;

namespace {

// ---- tuning ----------------------------------------------------------------------------------

// The parking bus's drive settings. Speeds are body velocity (m/s) x 10: the cap of 55 is
// 5.5 m/s (about 20 km/h), gear 2 from 2.5 m/s, gear 3 from 4 m/s. Torques N m per rear wheel.
Buse parkingBus() {
  Buse b;
  b.DefaultBrakeForce = 9000;
  // An entry is the gear number, the speed it starts at and its torque. The top gear has to start
  // below kParkingMaxSpeed to be reached: gear 3 starts at 40, the cap is 55.
  b.Gears = {{1, 0, 3000}, {2, 25, 2500}, {3, 40, 2000}};
  // The steering forces stay 0 here; buildBus sets them, with the speed cap, on the
  // VehicleController itself.
  b.TurnForce = 0;
  b.BackToNormalTurnForce = 0;
  b.UpgradedMaxSpeed = 0;
  return b;
}
constexpr int kParkingMaxSpeed = 55;        // m/s x 10
constexpr float kParkingMaxSteer_deg = 35;  // front wheels at full input
constexpr float kParkingTurnForce = 3.2f;   // per frame, before the sensitivity divisor
constexpr float kParkingBackToNormal = 5;   // hundredths of input per frame
constexpr float kArrowHeight_m = 4.6f;      // the guidance arrow above the roof

std::filesystem::path assetsOf(const ParkingSceneOptions& o) {
  return o.assets.empty() ? Settings::assetDirectory() : o.assets;
}

// Adds a new AudioSource per call, so the bus ends up with six that can sound independently. Play
// on awake is off, or the engine, brake hiss, crash and chimes would all start with the scene.
platform::AudioSource* sound(GameObject& o, const char* clip, bool loop) {
  auto* s = o.addComponent<platform::AudioSource>();
  s->setClip(platform::ClipLibrary::shared().get(clip));
  s->setLoop(loop);
  s->setPlayOnAwake(false);
  return s;
}

// ---- the parking bus -------------------------------------------------------------------------

struct ParkingBus {
  GameObject* root = nullptr;
  VehicleController* controller = nullptr;
  Triggering* bay = nullptr;
  GameObject* arrow = nullptr;
};

ParkingBus buildBus(platform::Scene& scene, const BusCatalogue& catalogue) {
  ParkingBus out;
  const auto& look = gameplay::busLooks().front();
  // The function passed in attaches the driving parts and writes controller and bay into out,
  // which it holds by reference. Read them only after instantiate, and keep out alive at least
  // that long.
  platform::Template t =
      gameplay::makeBusTemplate(look, catalogue, 0, [&out](const gameplay::BusDriverParts& p) {
        auto* bus = p.root->addComponent<VehicleController>();
        bus->MaxSpeed = kParkingMaxSpeed;
        bus->MaxSteerAngle = kParkingMaxSteer_deg;
        bus->TurnForce = kParkingTurnForce;
        bus->BackToNormalTurnForce = kParkingBackToNormal;
        // The centre of mass is optional and falls back to an empty handle. The visible wheels,
        // steering and body below are dereferenced unchecked, so makeBusTemplate has to supply
        // them, with visibleWheels in the order front right, front left, back right, back left.
        bus->COM = p.physics.com ? p.physics.com->handle() : platform::ObjectHandle{};
        bus->WheelColl_FR = p.physics.frontRight;
        bus->WheelColl_FL = p.physics.frontLeft;
        bus->WheelColl_BR = p.physics.backRight;
        bus->WheelColl_BL = p.physics.backLeft;
        bus->Wheel_FR = p.visibleWheels[0]->handle();
        bus->Wheel_FL = p.visibleWheels[1]->handle();
        bus->Wheel_BR = p.visibleWheels[2]->handle();
        bus->Wheel_BL = p.visibleWheels[3]->handle();
        bus->r_body = p.physics.body;
        bus->Steering = p.steering->handle();
        bus->BodyCar = p.bodyCar->handle();
        bus->accelerateAudio = sound(*p.root, clips::kEngineLoop, true);
        bus->breakAudio = sound(*p.root, clips::kBrakeHiss, true);
        bus->idleAudio = sound(*p.root, clips::kEngineIdle, true);
        out.controller = bus;
        out.bay = p.root->addComponent<Triggering>();
        out.bay->audio = {sound(*p.root, clips::kLevelCompleted, false),
                          sound(*p.root, clips::kCrash, false),
                          sound(*p.root, clips::kBusStopChime, false)};
      });
  out.root = scene.instantiate(t);
  out.root->setName("ParkingBus");

  // The guidance arrow over the roof and the celebration shown when parked.
  out.arrow = scene.createObject("GuideArrow", &out.root->transform());
  out.arrow->transform().setLocalPosition({0, kArrowHeight_m, 0});
  // The outline runs anticlockwise from the bottom left of the shaft: a shaft 1 wide from y -1.6
  // to 0.2, then a head 2.4 wide ending at 1.8, so 3.4 long in all and 0.25 thick.
  out.arrow->addComponent<platform::MeshRenderer>(
      platform::meshes::extrude({{-0.5f, -1.6f},
                                 {0.5f, -1.6f},
                                 {0.5f, 0.2f},
                                 {1.2f, 0.2f},
                                 {0, 1.8f},
                                 {-1.2f, 0.2f},
                                 {-0.5f, 0.2f}},
                                0.25f),
      platform::Material::makeUnlit({1.0f, 0.82f, 0.1f, 1}, "GuideArrow"));
  GameObject* confetti = scene.createObject("Confetti", &out.root->transform());
  confetti->transform().setLocalPosition({0, 4.0f, 0});
  const Vec4 colours[4] = {
      {1, 0.3f, 0.3f, 1}, {0.3f, 0.9f, 0.4f, 1}, {0.3f, 0.6f, 1, 1}, {1, 0.85f, 0.2f, 1}};
  for (int i = 0; i < 16; ++i) {
    GameObject* bit = scene.createObject("Bit" + std::to_string(i), &confetti->transform());
    // The bits lie on an ellipse 4.4 wide and 9 long, stretched along the bus. Steps of 0.9
    // radians come almost full circle after 7 bits (6.3 against 6.283), and i % 5 varies the
    // height to keep those apart: bits 0, 7 and 14 nearly share a place but sit at 0, 0.8 and 1.6.
    const float a = static_cast<float>(i) * 0.9f;
    bit->transform().setLocalPosition(
        {2.2f * std::cos(a), 0.4f * static_cast<float>(i % 5), 4.5f * std::sin(a)});
    bit->transform().setLocalEulerAngles(
        {30.0f * static_cast<float>(i), 17.0f * static_cast<float>(i), 0});
    bit->addComponent<platform::MeshRenderer>(
        platform::meshes::box({0.35f, 0.05f, 0.5f}),
        platform::Material::makeUnlit(colours[i % 4], "Confetti"));
  }
  confetti->setActive(false);
  out.bay->particles = confetti->handle();
  return out;
}

// ---- cameras and light -----------------------------------------------------------------------

struct Cameras {
  GameObject* rig = nullptr;
  GameObject* pivot = nullptr;
  GameObject* camera = nullptr;
  GameObject* shot = nullptr;
  NewCamRot* views = nullptr;
};

Cameras buildCameras(platform::Scene& scene) {
  Cameras c;
  gameplay::RigTuning tuning;
  // The pivot sits behind the bus, where the raised view puts it too: the views' camera
  // targets are from the pivot, and the bus is 11.5 m long.
  tuning.pivot_m = {0, 3.5f, -9.8f};
  tuning.camera_m = {0, 2.6f, -7.5f};
  tuning.pitchDeg = 6.4f;
  tuning.fieldOfView = 60;
  tuning.turnSpeed = 1.4f;
  c.rig = gameplay::buildFollowRig(scene, "ParkCam", "ParkCamera", tuning);
  // Relies on buildFollowRig making the pivot the rig's first child and the camera the pivot's
  // first child. Another object placed ahead of either would be taken for it here and passed on to
  // NewCamRot.
  c.pivot = &c.rig->transform().children().front()->gameObject();  // "Pivot"
  c.camera = &c.pivot->transform().children().front()->gameObject();
  // The level-end shot: in front of the bus, looking back at it (hidden until parked).
  c.shot = scene.createObject("ParkedShotCamera", &c.rig->transform());
  c.shot->transform().setLocalPosition({0, 6, -12});
  auto* cam = c.shot->addComponent<platform::Camera>();
  cam->fieldOfView = 55;
  cam->depth = 1;
  c.shot->setActive(false);
  c.views = c.rig->addComponent<NewCamRot>();
  c.views->pivot = c.pivot->handle();
  c.views->cam = c.camera->handle();
  // Despite its name, MainCam is the parked shot; the camera used while driving is cam.
  c.views->MainCam = c.shot->handle();
  return c;
}

void buildLight(platform::Scene& scene) {
  auto& rs = platform::RenderSettings::of(scene);
  rs.sky.top = {0.34f, 0.56f, 0.86f};
  rs.sky.horizon = {0.8f, 0.86f, 0.92f};
  rs.ambientSky = {0.5f, 0.55f, 0.62f};
  rs.ambientGround = {0.3f, 0.28f, 0.26f};
  GameObject* sun = scene.createObject("Sun");
  sun->transform().setEulerAngles({50, 140, 0});
  sun->addComponent<platform::DirectionalLight>()->intensity = 0.95f;
}

}  // namespace

// ---- the builder -----------------------------------------------------------------------------

void buildParkingScene(platform::SceneBuild& build, const ParkingSceneOptions& options) {
  platform::Scene& scene = build.scene();
  const std::filesystem::path assets = assetsOf(options);
  // Both files are read before anything is added to the scene, so a fault in the courses stops the
  // build early. The list is shared and constant because the autopilot keeps it after this
  // function returns.
  auto courses = std::make_shared<const std::vector<::parking::ParkingCourse>>(
      ::parking::loadParkingCourses(assets / "parking" / "courses.json"));
  const BusCatalogue catalogue = loadBusCatalogue(assets / "buses.json");

  scene.createObject("PkgManager")->addComponent<MyPkgManager>();
  buildLight(scene);
  Yard yard = buildYard(scene);
  CourseObjects courseObjects = buildCourses(scene, *courses);

  scene.createObject("BusSettings")->addComponent<BusManualSetting>()->Buses = {parkingBus()};
  ParkingBus bus = buildBus(scene, catalogue);
  // The bays share these two materials, so a change Triggering makes to them shows on whichever
  // bay is active.
  bus.bay->ParkArea = courseObjects.bayFloor;
  bus.bay->sprite = courseObjects.bayOutline;
  Cameras cams = buildCameras(scene);

  auto* levels = scene.createObject("LevelsParking")->addComponent<LevelsParking>();
  auto* cars = scene.createObject("CarsController")->addComponent<CarsController>();
  auto* next = scene.createObject("NextlevelManager")->addComponent<NextlevelManager>();
  ParkingDisplay display = buildParkingDisplay(scene, *cars, *next, *cams.views, levels);

  // Controls and controllColor line up by index: 0 paddles, 1 wheel, 2 tilt, the number the
  // chooser passes to controlChange.
  cars->Controls = display.controls;
  cars->controllColor = display.highlights;
  cars->Forward_button = display.forward;
  cars->Backward_button = display.backward;
  next->PausePanel = display.pausePanel;
  cams.views->Camrot = display.camHint;
  // The raised view's pinch (the two-view camera switches it on with that view). A finger on
  // the steering wheel or the accelerator is driving, not pinching.
  auto* pinch = cams.rig->addComponent<PinchZoom>();
  pinch->setEnabled(false);
  // ParkingDisplay has no handle for the wheel, so it is looked up by the name drivingDisplay
  // gives it; renaming it there means renaming it here. If nothing is found the reference stays
  // empty and steeringHeld reports false.
  platform::GameObject* wheelObject = scene.findAny("SteeringWheel");
  platform::Ref<platform::SteeringWheel> wheel =
      wheelObject ? wheelObject->getComponent<platform::SteeringWheel>() : nullptr;
  pinch->steeringHeld = [wheel] {
    const platform::SteeringWheel* w = wheel.get();
    return w && w->isHeld();
  };
  // Reads the controller at the time of the call and answers false when there is none, so no
  // pointer is kept here that could outlive it.
  pinch->accelerating = [] {
    return CarsController::instance && CarsController::instance->Accelerate;
  };
  // The rig is passed because the PinchZoom added above sits on it.
  cams.views->touchZoom = cams.rig->handle();
  bus.bay->levelPanel = display.levelPanel;
  bus.bay->Win = display.winPanel;
  bus.bay->Lose = display.losePanel;

  levels->levels = courseObjects.courses;
  // Cleared first so that entry i belongs to course i; an entry left in front would shift the
  // directions. levels, startDirections and counter run parallel, in the order of the loaded
  // courses.
  next->counter.clear();
  for (const auto& c : *courses) {
    levels->startDirections.push_back(c.startDirection());
    next->counter.push_back(c.startDirection());
  }
  levels->bus = bus.root->handle();
  levels->Player = bus.root->handle();
  levels->arrow = bus.arrow->handle();
  levels->groundPlane = yard.ground->handle();
  // One ground material and one outline per level group. The yard's vectors are indexed without a
  // size check, so buildYard has to fill both with at least three entries.
  for (int g = 0; g < 3; ++g) {
    levels->mats[static_cast<size_t>(g)] = yard.groundMats[static_cast<size_t>(g)];
    levels->levelOutline[static_cast<size_t>(g)] = yard.outlines[static_cast<size_t>(g)]->handle();
  }
  levels->Objectrot = cams.pivot->handle();
  levels->cars = cars;
  // The handle is resolved first because it can be empty, in which case sliderPercent keeps its
  // default.
  if (auto* t = display.sliderPercent.get())
    levels->sliderPercent = t->getComponent<platform::Text>();
  if (auto* t = display.levelTitle.get()) levels->levelTitle = t->getComponent<platform::Text>();

  if (options.autopilot) {
    auto* pilot =
        scene.createObject("ParkingAutopilot")->addComponent<autopilot::ParkingAutopilot>();
    pilot->courses = courses;
    pilot->levels = levels;
  }
  buildParkingTutorials(scene);
  platform::log::info("parking scene: " + std::to_string(courses->size()) + " courses");
}

}  // namespace scenes::parking
