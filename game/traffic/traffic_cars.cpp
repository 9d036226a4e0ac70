/*
 * Turns a set of measurements for each model into a template that assembles a complete physics
 * car. A model function fills a TrafficCarModel, trafficCarTemplate stores a copy of it, and
 * buildCar works from that copy each time the template is built. Meshes and materials come from
 * looksFor, whose cache is shared by the cars of one model name. The visible boxes, the colliders
 * and the wheel positions are all derived from the same few sizes, so a change to a model moves
 * them together.
 */
#include "game/traffic/traffic_cars.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "game/environment/night_lamps.h"
#include "game/traffic/vehicle_traffic_handler.h"
#include "game/vehicle/wheel_collider_to_transform.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

using platform::Vec3;
using platform::Vec4;

// The masses are kept light for the cars' size: a car braking for a vehicle drives under a drag
// of 0.5 per second, and light cars pull away from it briskly. The top speeds are what the
// models can do; the driver keeps to the lane's pace and slows for bends by itself.
TrafficCarModel hatchbackModel() {
  // Fields not set in a model function keep the defaults of TrafficCarModel, so changing a default
  // there also changes the models that leave it alone.
  TrafficCarModel m;
  m.name = "Hatchback";
  m.size_m = {1.65f, 1.45f, 3.7f};
  m.cabinLength = 0.62f;
  m.color = {0.85f, 0.15f, 0.12f, 1};
  m.mass_kg = 950;
  m.maxSpeed_kmh = 105;
  m.sensorLength_m = 9;
  m.wheelRadius_m = 0.3f;
  m.wheelInset_m = 0.6f;
  m.springStiffness_Npm = 60000;
  m.springDamper_Nspm = 5500;
  return m;
}

TrafficCarModel sedanModel() {
  TrafficCarModel m;
  m.name = "Sedan";
  m.size_m = {1.8f, 1.42f, 4.5f};
  m.color = {0.15f, 0.3f, 0.75f, 1};
  m.mass_kg = 1000;
  m.sensorLength_m = 10;
  m.maxSpeed_kmh = 120;
  return m;
}

TrafficCarModel taxiModel() {
  // Starts from the sedan, so a new sedan size also changes the taxi; the fields set below stay
  // its own.
  TrafficCarModel m = sedanModel();
  m.name = "Taxi";
  m.mass_kg = 1100;  // no lighter: faster off the mark, it runs wide in the tightest corners
  m.color = {0.95f, 0.78f, 0.1f, 1};
  m.maxSpeed_kmh = 125;
  m.sensorLength_m = 11;
  return m;
}

TrafficCarModel vanModel() {
  TrafficCarModel m;
  m.name = "Van";
  m.size_m = {2.0f, 2.15f, 5.1f};
  m.cabinLength = 0.8f;
  m.cabinHeight = 0.55f;
  m.color = {0.92f, 0.92f, 0.9f, 1};
  m.mass_kg = 1100;
  m.maxSpeed_kmh = 100;
  m.sensorLength_m = 10;
  m.wheelRadius_m = 0.36f;
  m.wheelInset_m = 0.85f;
  m.springStiffness_Npm = 60000;
  m.springDamper_Nspm = 5500;
  return m;
}

TrafficCarModel pickupModel() {
  TrafficCarModel m;
  m.name = "Pickup";
  m.size_m = {1.9f, 1.75f, 5.2f};
  m.cabinLength = 0.4f;
  m.color = {0.9f, 0.45f, 0.1f, 1};
  m.mass_kg = 1000;
  m.maxSpeed_kmh = 110;
  m.sensorLength_m = 10;
  m.wheelRadius_m = 0.38f;
  m.wheelInset_m = 0.9f;
  m.springStiffness_Npm = 58000;
  m.springDamper_Nspm = 5300;
  return m;
}

TrafficCarModel estateModel() {
  TrafficCarModel m;
  m.name = "Estate";
  m.size_m = {1.8f, 1.5f, 4.7f};
  m.cabinLength = 0.7f;
  m.color = {0.2f, 0.55f, 0.3f, 1};
  m.mass_kg = 1050;
  m.sensorLength_m = 10;
  m.maxSpeed_kmh = 115;
  return m;
}

std::vector<TrafficCarModel> trafficCarModels() {
  return {hatchbackModel(), sedanModel(), taxiModel(), vanModel(), pickupModel(), estateModel()};
}

namespace {

// Used for the spring load at rest; if the scene's gravity differed, the wheels would settle away
// from the height worked out in buildCar.
constexpr float kGravity = 9.81f;
// Just inside the front bumper: a ray does not see the box it starts in, so the car never sees
// itself, and one nose to tail against another car still sees that car.
constexpr float kSensorAhead_m = -0.1f;
// The side rays run just outside the body's flanks: a car ahead that overlaps this one's path
// by only a hand's width is still seen, not struck on its corner and then driven beside,
// both pushing into each other, for the rest of the lane.
constexpr float kSideSensorInset_m = -0.1f;

// Meshes and materials of one model, shared by all its copies.
struct CarLooks {
  std::shared_ptr<platform::Mesh> lower, cabin, windows, lights, rearLights, wheel, beam, glow;
  std::shared_ptr<platform::Material> paint, glass, lamp, rearLamp, tyre, beamLight, glowLight;
};

// The cache goes by name alone, so two models with the same name but different sizes would both
// get the looks of whichever was built first. The returned reference stays good while other models
// are added, because a std::map does not move its elements.
const CarLooks& looksFor(const TrafficCarModel& m) {
  static std::map<std::string, CarLooks> cache;
  auto found = cache.find(m.name);
  if (found != cache.end()) return found->second;
  CarLooks looks;
  const float width = m.size_m.x, height = m.size_m.y, length = m.size_m.z;
  // The waist is where the lower body ends and the cabin begins. For the sedan it is 0.3 + (1.42 -
  // 0.3) * 0.55 = 0.916 m, leaving a lower box 0.616 m tall and a cabin of 0.504 m. buildCar
  // repeats this formula to place the boxes, so both must change together or a gap or overlap
  // appears.
  const float waist = m.shellClearance_m + (height - m.shellClearance_m) * (1 - m.cabinHeight);
  looks.lower = platform::meshes::box({width, waist - m.shellClearance_m, length});
  looks.cabin = platform::meshes::box({width * 0.92f, height - waist, length * m.cabinLength});
  // The glass is slightly wider than the cabin, so it shows on the flanks (0.018 m each side on
  // the sedan), but shorter, so it stays hidden inside at the front and back.
  looks.windows = platform::meshes::box(
      {width * 0.94f, (height - waist) * 0.6f, length * m.cabinLength * 0.9f});
  looks.lights = platform::meshes::box({width * 0.22f, 0.12f, 0.05f});
  looks.rearLights = looks.lights;
  looks.wheel = platform::meshes::cylinder(m.wheelRadius_m, 0.22f, 10);
  looks.paint = platform::Material::make(m.color, "traffic_paint_" + m.name);
  looks.glass = platform::Material::make({0.12f, 0.16f, 0.2f, 1}, "traffic_glass");
  looks.lamp = platform::Material::makeUnlit({1, 0.95f, 0.75f, 1}, "traffic_head_lamp");
  looks.rearLamp = platform::Material::makeUnlit({0.8f, 0.05f, 0.05f, 1}, "traffic_rear_lamp");
  looks.tyre = platform::Material::make({0.08f, 0.08f, 0.08f, 1}, "traffic_tyre");
  looks.beam = headBeamMesh(width * 0.4f, length / 2, 9);
  looks.glow = tailGlowMesh(width * 0.4f, -length / 2);
  looks.beamLight = platform::Material::makeUnlit({1, 0.93f, 0.72f, 1}, "traffic_head_beam");
  looks.beamLight->mode = platform::RenderMode::Transparent;
  looks.glowLight = platform::Material::makeUnlit({1, 0.1f, 0.06f, 1}, "traffic_tail_glow");
  looks.glowLight->mode = platform::RenderMode::Transparent;
  return cache.emplace(m.name, std::move(looks)).first->second;
}

platform::GameObject* child(platform::Scene& scene, platform::GameObject& parent,
                            const std::string& name, const Vec3& localPosition) {
  platform::GameObject* o = scene.createObject(name, &parent.transform());
  o->transform().setLocalPosition(localPosition);
  return o;
}

void addLook(platform::Scene& scene, platform::GameObject& parent, const std::string& name,
             const Vec3& localPosition, const std::shared_ptr<platform::Mesh>& mesh,
             const std::shared_ptr<platform::Material>& material) {
  child(scene, parent, name, localPosition)->addComponent<platform::MeshRenderer>(mesh, material);
}

// The driver component is added before the wheels, sensors and safety zone because each of those
// is written into its fields as it is made.
platform::GameObject* buildCar(platform::Scene& scene, const TrafficCarModel& m) {
  const CarLooks& looks = looksFor(m);
  const float width = m.size_m.x, height = m.size_m.y, length = m.size_m.z;
  // For the sedan the box is 1.42 - 0.3 + 2 = 3.12 m tall with its centre at 1.86 m, so it spans
  // from 0.3 m to 3.42 m above the ground.
  const Vec3 shellSize{width, height - m.shellClearance_m + m.shellHeadroom_m, length};
  const Vec3 shellCenter{0, m.shellClearance_m + shellSize.y / 2, 0};

  platform::GameObject* car = scene.createObject("Traffic" + m.name);
  car->setTag("AICar");
  car->setLayer(kTrafficShellLayer);
  auto* body = car->addComponent<platform::RigidBody>();
  body->setMass(m.mass_kg);
  body->setAngularDrag(0.3f);
  // Set by hand, at 0.45 m with the default clearance, because the shell is much taller than the
  // car: with the mass at the shell's middle the car would tip over far more easily in bends.
  body->setCenterOfMass({0, m.shellClearance_m + 0.15f, 0});
  auto* shell = car->addComponent<platform::BoxCollider>();
  shell->setSize(shellSize);
  shell->setCenter(shellCenter);

  // This child must stay off kTrafficShellLayer: rays ignore that layer, so other cars would no
  // longer sense this one.
  platform::GameObject* sensed = child(scene, *car, "Body", {0, 0, 0});
  sensed->setTag("TrafficVehicle");
  auto* sensedBox = sensed->addComponent<platform::BoxCollider>();
  sensedBox->setSize(shellSize);
  sensedBox->setCenter(shellCenter);

  // Looks.
  platform::GameObject* model = child(scene, *car, "Model", {0, 0, 0});
  const float waist = m.shellClearance_m + (height - m.shellClearance_m) * (1 - m.cabinHeight);
  // The length not under the roof is split 35% behind the cabin and 65% in front. On the sedan
  // that is 0.71 m of boot and 1.32 m of bonnet, with the cabin running from -1.54 m to 0.93 m.
  const float cabinBack = -length / 2 + length * (1 - m.cabinLength) * 0.35f;
  addLook(scene, *model, "Lower", {0, (m.shellClearance_m + waist) / 2, 0}, looks.lower,
          looks.paint);
  addLook(scene, *model, "Cabin", {0, (waist + height) / 2, cabinBack + length * m.cabinLength / 2},
          looks.cabin, looks.paint);
  // The pane is 0.6 of the cabin's height and centred at 0.45 of it, so it covers the part from
  // 0.15 to 0.75.
  addLook(scene, *model, "Windows",
          {0, waist + (height - waist) * 0.45f, cabinBack + length * m.cabinLength / 2},
          looks.windows, looks.glass);
  const float lampY = waist - 0.15f;
  for (float side : {-1.0f, 1.0f}) {
    // The lamp boxes are 0.05 m deep and centred 0.01 m beyond the body's end, so they stand out
    // by 0.035 m and do not flicker against the paint.
    addLook(scene, *model, side < 0 ? "HeadLampL" : "HeadLampR",
            {side * width * 0.32f, lampY, length / 2 + 0.01f}, looks.lights, looks.lamp);
    addLook(scene, *model, side < 0 ? "RearLampL" : "RearLampR",
            {side * width * 0.32f, lampY, -length / 2 - 0.01f}, looks.rearLights, looks.rearLamp);
  }
  // After dark: the light the lamps throw on the road.
  auto* lamps = car->addComponent<NightLamps>();
  for (auto [name, mesh, material] : {std::tuple{"HeadBeam", looks.beam, looks.beamLight},
                                      std::tuple{"TailGlow", looks.glow, looks.glowLight}}) {
    platform::GameObject* pool = child(scene, *model, name, {0, 0, 0});
    pool->addComponent<platform::MeshRenderer>(mesh, material);
    // Hidden from the start, so a car built by day shows no light on the road; the handle passed
    // on below lets NightLamps reach the object.
    pool->setActive(false);
    lamps->nightOnly.push_back(pool->handle());
  }

  // Wheels: the top of the travel sits where the loaded spring holds the wheel centre at one
  // radius above the ground.
  auto* driver = car->addComponent<Vehicle_TrafficHandler>();
  // This is how far below the top of its travel the wheel hangs at rest. For the sedan the target
  // point is 0.2 * 0.5 = 0.1 m down, and a quarter of the weight, 2452 N, presses the spring back
  // by 0.033 m, leaving 0.067 m and a wheelTop of 0.387 m. The floor of zero covers a car too
  // heavy for its springs, which would otherwise get its mount below the wheel centre.
  const float restExtension = std::max(0.0f, m.suspensionDistance_m * (1 - m.springTarget) -
                                                 m.mass_kg * kGravity / 4 / m.springStiffness_Npm);
  const float wheelTop = m.wheelRadius_m + restExtension;
  // Keeps the tyre inside the flank: on the sedan the wheel centre is at 0.75 m and half the 0.22
  // m tyre brings its outer face to 0.86 m, short of the 0.9 m side.
  const float halfTrack = width / 2 - 0.15f;
  const float axleZ = length / 2 - m.wheelInset_m;
  struct WheelPlace {
    const char* collider;
    const char* visible;
    float x, z;
    platform::Ref<platform::WheelCollider> Vehicle_TrafficHandler::*slot;
  };
  // Each row ties a wheel's position to the driver field it fills, so one loop can serve all four.
  // A wrong slot here would hand the driver a wheel from another corner of the car.
  const WheelPlace places[4] = {
      {"WC_FL", "Wheel_FL", -halfTrack, axleZ, &Vehicle_TrafficHandler::WC_FL},
      {"WC_FR", "Wheel_FR", halfTrack, axleZ, &Vehicle_TrafficHandler::WC_FR},
      {"WC_BL", "Wheel_BL", -halfTrack, -axleZ, &Vehicle_TrafficHandler::WC_BL},
      {"WC_BR", "Wheel_BR", halfTrack, -axleZ, &Vehicle_TrafficHandler::WC_BR},
  };
  for (const WheelPlace& place : places) {
    platform::GameObject* wheelObject =
        child(scene, *car, place.collider, {place.x, wheelTop, place.z});
    auto* wheel = wheelObject->addComponent<platform::WheelCollider>();
    wheel->radius = m.wheelRadius_m;
    wheel->mass = 15;
    wheel->suspensionDistance = m.suspensionDistance_m;
    wheel->forceAppPointDistance = 0.25f;
    wheel->suspensionSpring = {m.springStiffness_Npm, m.springDamper_Nspm, m.springTarget};
    wheel->forwardFriction.stiffness = m.tyreGrip;
    // Set on the forward curve alone; the sideways curve keeps its own slide value, so tuning
    // tyreSlideGrip leaves that curve as it is.
    wheel->forwardFriction.asymptoteValue = m.tyreSlideGrip;
    wheel->sidewaysFriction.stiffness = m.tyreGrip;
    driver->*(place.slot) = wheel;

    platform::GameObject* visible =
        child(scene, *car, place.visible, {place.x, m.wheelRadius_m, place.z});
    // The wheel model hangs from the car, not from the collider object, and starts at its resting
    // height of one radius until this component moves it.
    wheelObject->addComponent<WheelColliderToTransform>()->WheelTransform = visible->handle();
    platform::GameObject* tyre = child(scene, *visible, "Tyre", {0, 0, 0});
    // The quarter turn sits on a child of the wheel model, so it survives whatever pose the wheel
    // model is given.
    tyre->transform().setLocalRotation(platform::math::euler(0, 0, 90));  // axle along x
    tyre->addComponent<platform::MeshRenderer>(looks.wheel, looks.tyre);
  }
  body->configureVehicleSubsteps(5.0f, 3, 1);

  // Sensors.
  const float sensorZ = length / 2 + kSensorAhead_m;
  // Subtracting a negative inset moves the rays outwards: on the sedan to 0.9 + 0.1 = 1.0 m from
  // the middle.
  const float sideX = width / 2 - kSideSensorInset_m;
  driver->F_MidSensor = child(scene, *car, "F_MidSensor", {0, m.sensorHeight_m, sensorZ})->handle();
  platform::GameObject* left =
      child(scene, *car, "F_LeftSensor", {-sideX, m.sensorHeight_m, sensorZ});
  platform::GameObject* right =
      child(scene, *car, "F_RightSensor", {sideX, m.sensorHeight_m, sensorZ});
  for (platform::GameObject* side : {left, right}) {
    // The middle ray stays level. From 0.85 m up, a pitch of 5 degrees would meet a flat road
    // after 0.85 / sin 5, about 9.75 m, just short of a 10 m ray.
    side->transform().setLocalEulerAngles({m.sideSensorPitch_deg, 0, 0});
  }
  driver->F_LeftSensor = left->handle();
  driver->F_RightSensor = right->handle();
  // These limits are copied once, so a car already built does not follow later changes to its
  // model.
  driver->MaxSpeed = m.maxSpeed_kmh;
  driver->HalfLength = length / 2;
  driver->CornerAccel = m.cornerAccel_mps2;
  driver->PlannedBrake = m.plannedBrake_mps2;
  driver->MaxSteerAngle = m.maxSteerAngle_deg;
  driver->SensorLength = m.sensorLength_m;

  // Spawn safety zone.
  platform::GameObject* safety = child(scene, *car, "SafetyCollider", {0, 0, 0});
  // On the layer that rays ignore, so the zone does not look like an obstacle to traffic sensors.
  safety->setLayer(kTrafficShellLayer);
  auto* zone = safety->addComponent<platform::BoxCollider>();
  zone->setIsTrigger(true);
  // The margin is shared between opposite sides: the defaults add 0.2 m on each flank and 0.5 m at
  // each end.
  zone->setSize(shellSize + m.safetyMargin_m);
  zone->setCenter(shellCenter);
  auto* safetyZone = safety->addComponent<AISafetyCollider>();
  safetyZone->parent = driver;
  driver->SafetyCollider = safetyZone;
  // Switched off only after zone and driver know each other, so whatever shows it later finds both
  // links in place.
  safety->setActive(false);

  // Engine.
  auto* sound = car->addComponent<platform::AudioSource>();
  sound->setClip(platform::ClipLibrary::shared().get(platform::clip_names::kEngineLoop));
  sound->setLoop(true);
  // Full blend makes the engine sound come from the car's position.
  sound->setSpatialBlend(1);
  sound->setMinDistance(4);
  sound->setMaxDistance(60);
  sound->setPlayOnAwake(true);
  return car;
}

}  // namespace

// The lambda must hold the model by value: the template outlives this call, and callers pass
// temporaries such as hatchbackModel(), so a captured reference would dangle.
platform::Template trafficCarTemplate(const TrafficCarModel& model) {
  return {"Traffic" + model.name,
          [model](platform::Scene& scene) { return buildCar(scene, model); }};
}

// Each call makes a new template, yet its cars still share their looks with earlier ones, because
// the cache in looksFor goes by model name.
platform::Template hatchbackCar() {
  return trafficCarTemplate(hatchbackModel());
}
platform::Template sedanCar() {
  return trafficCarTemplate(sedanModel());
}
platform::Template taxiCar() {
  return trafficCarTemplate(taxiModel());
}
platform::Template vanCar() {
  return trafficCarTemplate(vanModel());
}
platform::Template pickupCar() {
  return trafficCarTemplate(pickupModel());
}
platform::Template estateCar() {
  return trafficCarTemplate(estateModel());
}

// Keeps the order of trafficCarModels(), so an index means the same model in both lists.
std::vector<platform::Template> trafficCarTemplates() {
  std::vector<platform::Template> out;
  for (const TrafficCarModel& m : trafficCarModels()) out.push_back(trafficCarTemplate(m));
  return out;
}
