/*
 * Builds complete motorbikes in code: the model functions return sets of sizes and tuning,
 * motorbikeTemplate wraps one set in a deferred build, and buildBike turns it into scene objects
 * when the template is used. Meshes and materials come from a cache keyed by model name, so bikes
 * of one model share them. The traffic handler is added part way through the build, and the brake
 * lamp, wheel colliders and sensors are then handed to it as they are made. Heights stack up from
 * the ground: the wheel radius gives the axle, the axle the frame, and the frame the seat.
 */
#include "game/traffic/motorbikes.h"

#include <algorithm>
#include <map>
#include <memory>

#include "game/traffic/bike_traffic_handler.h"
#include "game/traffic/traffic_cars.h"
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

MotorbikeModel roadsterModel() {
  return {};
}

// Sets only what differs from the MotorbikeModel defaults, so a change to a default such as
// tyreGrip or springStiffness_Npm reaches this model too.
MotorbikeModel scooterModel() {
  MotorbikeModel m;
  m.name = "Scooter";
  m.paint = {0.3f, 0.75f, 0.85f, 1};
  m.riderJacket = {0.2f, 0.25f, 0.5f, 1};
  m.helmet = {0.9f, 0.8f, 0.1f, 1};
  m.length_m = 1.8f;
  m.mass_kg = 200;
  m.maxSpeed_kmh = 35;
  m.wheelRadius_m = 0.26f;
  m.wheelBase_m = 1.25f;
  return m;
}

// Keeps the default top speed of 40 km/h. Its 330 kg presses the unchanged springs further down
// than the roadster's 260 kg does, which buildBike allows for when it places the wheels.
MotorbikeModel tourerModel() {
  MotorbikeModel m;
  m.name = "Tourer";
  m.paint = {0.55f, 0.05f, 0.08f, 1};
  m.riderJacket = {0.15f, 0.15f, 0.15f, 1};
  m.helmet = {0.1f, 0.1f, 0.1f, 1};
  m.length_m = 2.3f;
  m.width_m = 0.9f;
  m.mass_kg = 330;
  m.wheelBase_m = 1.55f;
  m.wheelRadius_m = 0.34f;
  return m;
}

// Names in this list must differ, because looksFor finds the cached meshes and materials by name
// alone.
std::vector<MotorbikeModel> motorbikeModels() {
  return {roadsterModel(), scooterModel(), tourerModel()};
}

namespace {

// Used only to work out how far the bike's weight presses its springs down at rest.
constexpr float kGravity = 9.81f;
constexpr float kTyreWidth_m = 0.14f;

struct BikeLooks {
  std::shared_ptr<platform::Mesh> frame, tank, seat, fork, lamp, rearLamp, wheel, legs, torso, arm,
      head;
  std::shared_ptr<platform::Material> paint, chrome, black, jacket, trousers, helmet, headLamp,
      brakeLamp, tyre;
};

// Makes a model's meshes and materials on first use and returns the stored set afterwards. A
// second model with the same name but other sizes or colours would get the first one's looks. The
// returned reference stays valid because std::map does not move its elements when others are
// added.
const BikeLooks& looksFor(const MotorbikeModel& m) {
  static std::map<std::string, BikeLooks> cache;
  auto found = cache.find(m.name);
  if (found != cache.end()) return found->second;
  BikeLooks l;
  // The length less one wheel diameter: 2.1 - 0.64 = 1.46 m for the roadster, which makes its tank
  // about 0.51 m long and its seat about 0.66 m.
  const float body = m.length_m - 2 * m.wheelRadius_m;
  l.frame = platform::meshes::box({0.18f, 0.22f, body});
  l.tank = platform::meshes::box({0.34f, 0.22f, body * 0.35f});
  l.seat = platform::meshes::box({0.3f, 0.1f, body * 0.45f});
  l.fork = platform::meshes::box({0.06f, 0.7f, 0.06f});
  l.lamp = platform::meshes::box({0.16f, 0.14f, 0.06f});
  l.rearLamp = platform::meshes::box({0.14f, 0.07f, 0.04f});
  l.wheel = platform::meshes::cylinder(m.wheelRadius_m, kTyreWidth_m, 12);
  l.legs = platform::meshes::box({0.34f, 0.22f, 0.55f});
  l.torso = platform::meshes::box({0.4f, 0.55f, 0.26f});
  l.arm = platform::meshes::box({0.1f, 0.1f, 0.5f});
  l.head = platform::meshes::sphere(0.15f, 6, 10);
  // The model name is part of the material's name where the colour varies by model; the materials
  // with fixed names have the same colour on every bike.
  l.paint = platform::Material::make(m.paint, "bike_paint_" + m.name);
  l.chrome = platform::Material::make({0.7f, 0.7f, 0.72f, 1}, "bike_chrome");
  l.black = platform::Material::make({0.06f, 0.06f, 0.07f, 1}, "bike_black");
  l.jacket = platform::Material::make(m.riderJacket, "rider_jacket_" + m.name);
  l.trousers = platform::Material::make({0.12f, 0.14f, 0.22f, 1}, "rider_trousers");
  l.helmet = platform::Material::make(m.helmet, "rider_helmet_" + m.name);
  l.headLamp = platform::Material::makeUnlit({1, 0.95f, 0.75f, 1}, "traffic_head_lamp");
  l.brakeLamp = platform::Material::makeUnlit({1, 0.08f, 0.05f, 1}, "bike_brake_lamp");
  l.tyre = platform::Material::make({0.08f, 0.08f, 0.08f, 1}, "traffic_tyre");
  return cache.emplace(m.name, std::move(l)).first->second;
}

platform::GameObject* child(platform::Scene& scene, platform::GameObject& parent,
                            const std::string& name, const Vec3& localPosition) {
  platform::GameObject* o = scene.createObject(name, &parent.transform());
  o->transform().setLocalPosition(localPosition);
  return o;
}

// Adds one visible part as a child with its own mesh renderer. Parts carry no collider, so the
// looks can change without affecting collisions.
platform::GameObject* addLook(platform::Scene& scene, platform::GameObject& parent,
                              const std::string& name, const Vec3& at,
                              const std::shared_ptr<platform::Mesh>& mesh,
                              const std::shared_ptr<platform::Material>& material,
                              const Vec3& eulerDeg = Vec3(0)) {
  platform::GameObject* o = child(scene, parent, name, at);
  o->transform().setLocalEulerAngles(eulerDeg);
  o->addComponent<platform::MeshRenderer>(mesh, material);
  return o;
}

// Places the rider relative to the top of the seat, so the whole figure moves with it when the
// wheel radius changes.
void addRider(platform::Scene& scene, platform::GameObject& model, const MotorbikeModel& m,
              const BikeLooks& l, float seatTop) {
  platform::GameObject* rider = child(scene, model, "Rider", {0, seatTop, -0.15f});
  addLook(scene, *rider, "Legs", {0, 0.1f, 0.1f}, l.legs, l.trousers);
  // A positive turn about X tips the top of the torso forward, towards the handlebars.
  addLook(scene, *rider, "Torso", {0, 0.42f, -0.05f}, l.torso, l.jacket, {20, 0, 0});
  // The arm boxes are long in Z, so the same kind of turn lowers their front ends towards the
  // handlebars.
  for (float side : {-1.0f, 1.0f}) {
    addLook(scene, *rider, side < 0 ? "ArmL" : "ArmR", {side * 0.24f, 0.5f, 0.22f}, l.arm, l.jacket,
            {25, 0, 0});
  }
  // The helmet's centre is at least 0.85 m above the seat, clear of most of the torso. The
  // roadster's seat top is 0.32 + 0.2 + 0.28 = 0.8 m, so its height gives 1.6 - 0.8 - 0.15 = 0.65
  // and the minimum applies. Height takes over only when height_m is more than 1 m above the seat
  // top.
  const float helmetY = std::max(0.85f, m.height_m - seatTop - 0.15f);
  addLook(scene, *rider, "Helmet", {0, helmetY, 0.05f}, l.head, l.helmet);
}

// Assembles one bike at the scene's root and returns it. Pointers to the body, the handler and the
// wheel colliders are used only during the build or passed to the handler; the lamp and sensors
// are passed as handles.
platform::GameObject* buildBike(platform::Scene& scene, const MotorbikeModel& m) {
  const BikeLooks& looks = looksFor(m);
  // The box starts at the clearance height and ends at height_m. For the roadster it is 1.4 m tall
  // with its centre at 0.9 m, so it spans 0.2 to 1.6 m and leaves the ground contact to the wheel
  // colliders.
  const Vec3 shellSize{m.width_m, m.height_m - m.shellClearance_m, m.length_m};
  const Vec3 shellCenter{0, m.shellClearance_m + shellSize.y / 2, 0};

  platform::GameObject* bike = scene.createObject("Motorbike" + m.name);
  bike->setTag("AICar");
  bike->setLayer(kTrafficShellLayer);
  auto* body = bike->addComponent<platform::RigidBody>();
  body->setMass(m.mass_kg);
  body->setAngularDrag(0.5f);
  // Just 0.1 m above the underside of the shell, well below the middle of the box, which lessens
  // the pitching effect of forces at the wheels.
  body->setCenterOfMass({0, m.shellClearance_m + 0.1f, 0});
  body->setConstraints(platform::kFreezeRotationX | platform::kFreezeRotationZ);
  auto* shell = bike->addComponent<platform::BoxCollider>();
  shell->setSize(shellSize);
  shell->setCenter(shellCenter);

  // A separate child is needed because one object has a single tag and a single layer, and the
  // shell's are already taken. Both boxes must keep the same size and centre, or the bike would be
  // sensed in a different place from where it is hit.
  platform::GameObject* sensed = child(scene, *bike, "Body", {0, 0, 0});
  sensed->setTag("TrafficVehicle");
  auto* sensedBox = sensed->addComponent<platform::BoxCollider>();
  sensedBox->setSize(shellSize);
  sensedBox->setCenter(shellCenter);

  // Looks.
  platform::GameObject* model = child(scene, *bike, "Model", {0, 0, 0});
  const float axleY = m.wheelRadius_m;
  const float frameY = axleY + 0.2f;
  const float seatTop = frameY + 0.28f;
  const float halfBase = m.wheelBase_m / 2;
  addLook(scene, *model, "Frame", {0, frameY, 0}, looks.frame, looks.black);
  // The tank sits ahead of the middle and the seat the same distance behind it: 0.7 * 0.35 = 0.245
  // m each way on the roadster.
  addLook(scene, *model, "Tank", {0, frameY + 0.18f, halfBase * 0.35f}, looks.tank, looks.paint);
  addLook(scene, *model, "Seat", {0, frameY + 0.17f, -halfBase * 0.35f}, looks.seat, looks.black);
  for (float side : {-1.0f, 1.0f}) {
    // The negative turn leans the tops of the forks back towards the rider.
    addLook(scene, *model, side < 0 ? "ForkL" : "ForkR",
            {side * 0.09f, axleY + 0.3f, halfBase + 0.05f}, looks.fork, looks.chrome, {-20, 0, 0});
  }
  addLook(scene, *model, "HeadLamp", {0, frameY + 0.35f, halfBase + 0.22f}, looks.lamp,
          looks.headLamp);
  addRider(scene, *model, m, looks, seatTop);

  auto* rider = bike->addComponent<BikeTrafficHandler>();
  // The lamp's centre is 0.02 m inside the rear end and the box is 0.04 m deep, so its back face
  // is flush with the end of the shell.
  platform::GameObject* brakeLamp =
      addLook(scene, *bike, "BackLight", {0, frameY + 0.12f, -m.length_m / 2 + 0.02f},
              looks.rearLamp, looks.brakeLamp);
  brakeLamp->setActive(false);
  rider->backLights.push_back(brakeLamp->handle());

  // Wheels: a pair of colliders under each visible wheel.
  const float restExtension = std::max(0.0f, m.suspensionDistance_m * (1 - m.springTarget) -
                                                 m.mass_kg * kGravity / 4 / m.springStiffness_Npm);
  // The collider hangs above the wheel's centre by the suspension's length at rest, so the bike
  // starts near its settled height. For the roadster the free length is 0.15 * 0.5 = 0.075 m and a
  // quarter of the weight takes 260 * 9.81 / 4 / 20000 = 0.032 m, leaving 0.043 m and a height of
  // about 0.363 m. A load that would use up more than the free length is clamped to zero.
  const float wheelTop = m.wheelRadius_m + restExtension;
  struct Place {
    const char* name;
    float x, z;
  };
  // The order front left, front right, back left, back right matters: the index is also the slot
  // in the handler's wheelColliders, and the loop for the visible wheels picks 0 and 2 as the left
  // ones.
  const Place places[4] = {{"WC_FL", -m.halfTrack_m, halfBase},
                           {"WC_FR", m.halfTrack_m, halfBase},
                           {"WC_BL", -m.halfTrack_m, -halfBase},
                           {"WC_BR", m.halfTrack_m, -halfBase}};
  for (std::size_t i = 0; i < 4; ++i) {
    platform::GameObject* o =
        child(scene, *bike, places[i].name, {places[i].x, wheelTop, places[i].z});
    auto* wheel = o->addComponent<platform::WheelCollider>();
    wheel->radius = m.wheelRadius_m;
    wheel->mass = 10;
    wheel->suspensionDistance = m.suspensionDistance_m;
    wheel->forceAppPointDistance = 0.1f;
    wheel->suspensionSpring = {m.springStiffness_Npm, m.springDamper_Nspm, m.springTarget};
    wheel->forwardFriction.stiffness = m.tyreGrip;
    wheel->sidewaysFriction.stiffness = m.tyreGrip;
    rider->wheelColliders[i] = wheel;
  }
  // The visible wheels ride on the left collider of each pair, shifted onto the bike's middle.
  for (std::size_t i : {std::size_t{0}, std::size_t{2}}) {
    platform::GameObject* visible =
        child(scene, *bike, i == 0 ? "Wheel_F" : "Wheel_B", {0, m.wheelRadius_m, places[i].z});
    rider->wheelColliders[i]->gameObject().addComponent<WheelColliderToTransform>()->WheelTransform =
        visible->handle();
    // The collider being followed is halfTrack_m to the left, so the tyre is offset by the same
    // amount to the right and ends up on the centre line. The offset must change together with
    // halfTrack_m.
    addLook(scene, *visible, "Tyre", {m.halfTrack_m, 0, 0}, looks.wheel, looks.tyre, {0, 0, 90});
  }
  body->configureVehicleSubsteps(5.0f, 3, 1);

  // Sensors at the front wheel, the side ones splayed out a little.
  const float sensorZ = m.length_m / 2 - 0.1f;
  // The sensors are 0.1 m behind the front end of the shell: 2.1 / 2 - 0.1 = 0.95 m ahead of the
  // middle on the roadster.
  rider->frontMiddleSensor =
      child(scene, *bike, "F_MidSensor", {0, m.sensorHeight_m, sensorZ})->handle();
  rider->frontLeftSensor =
      child(scene, *bike, "F_LeftSensor", {-m.sideSensorOffset_m, m.sensorHeight_m, sensorZ})
          ->handle();
  rider->frontRightSensor =
      child(scene, *bike, "F_RightSensor", {m.sideSensorOffset_m, m.sensorHeight_m, sensorZ})
          ->handle();
  rider->maxSpeed = m.maxSpeed_kmh;
  rider->maxSteerAngle = m.maxSteerAngle_deg;
  rider->sensorLength = m.sensorLength_m;

  auto* sound = bike->addComponent<platform::AudioSource>();
  sound->setClip(platform::ClipLibrary::shared().get(platform::clip_names::kEngineLoop));
  sound->setLoop(true);
  // With a fully spatial sound the loudness depends on the listener's distance, between the
  // minimum and maximum set below.
  sound->setSpatialBlend(1);
  sound->setVolume(0.3f);
  sound->setPitch(2.2f);
  sound->setMinDistance(3);
  sound->setMaxDistance(50);
  sound->setPlayOnAwake(true);
  return bike;
}

}  // namespace

// The model is copied into the build function, so the template can outlive the argument and later
// changes to that argument have no effect on it.
platform::Template motorbikeTemplate(const MotorbikeModel& model) {
  return {"Motorbike" + model.name,
          [model](platform::Scene& scene) { return buildBike(scene, model); }};
}

std::vector<platform::Template> motorbikeTemplates() {
  std::vector<platform::Template> out;
  for (const MotorbikeModel& m : motorbikeModels()) out.push_back(motorbikeTemplate(m));
  return out;
}
