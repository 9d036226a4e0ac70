/*
 * Builds box-shaped vehicles that a PathFollower moves, with no wheel physics. One build function
 * serves three kinds of driver: the body, looks, wheels and trigger zone are made first, then the
 * follower is set up and the component for the chosen PathDriver is attached and given the wheels.
 * The kind also decides the zone's shape and whether other path vehicles can sense this one. Looks
 * are cached by model name, while speed is set on each vehicle's own follower.
 */
#include "game/traffic/path_vehicles.h"

#include <map>
#include <memory>

#include "game/traffic/path_traffic.h"
#include "game/traffic/traffic_cars.h"
#include "game/vehicle/wheel_rotation.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/path_follower.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

using platform::Vec3;

// Lists six looks, enough for each of the TrafficSystem's six template draws to give a different
// vehicle. Fields not set here keep the PathVehicleModel defaults, and the names must stay
// distinct because they key the looks cache.
std::vector<PathVehicleModel> pathVehicleModels() {
  std::vector<PathVehicleModel> out;
  const struct {
    const char* name;
    Vec3 size;
    platform::Vec4 color;
  } looks[6] = {
      {"PathSedan", {1.8f, 1.45f, 4.5f}, {0.55f, 0.58f, 0.62f, 1}},
      {"PathHatch", {1.65f, 1.45f, 3.8f}, {0.1f, 0.45f, 0.7f, 1}},
      {"PathVan", {2.0f, 2.1f, 5.2f}, {0.95f, 0.95f, 0.92f, 1}},
      {"PathCoupe", {1.8f, 1.3f, 4.3f}, {0.75f, 0.1f, 0.12f, 1}},
      {"PathWagon", {1.8f, 1.5f, 4.8f}, {0.15f, 0.35f, 0.2f, 1}},
      {"PathTruck", {2.3f, 2.6f, 7.0f}, {0.2f, 0.22f, 0.3f, 1}},
  };
  for (const auto& l : looks) {
    PathVehicleModel m;
    m.name = l.name;
    m.size_m = l.size;
    m.color = l.color;
    out.push_back(m);
  }
  return out;
}

namespace {

struct PathLooks {
  std::shared_ptr<platform::Mesh> lower, cabin, windows, lamp, wheel;
  std::shared_ptr<platform::Material> paint, glass, headLamp, rearLamp, tyre;
};

// Size, colour and wheel radius are taken from the first model seen with a given name; later
// models with that name get the same meshes and materials. Speed is not part of the looks, so it
// may differ between models that share a name.
const PathLooks& looksFor(const PathVehicleModel& m) {
  static std::map<std::string, PathLooks> cache;
  auto found = cache.find(m.name);
  if (found != cache.end()) return found->second;
  PathLooks l;
  const Vec3 s = m.size_m;
  l.lower = platform::meshes::box({s.x, s.y * 0.45f, s.z});
  l.cabin = platform::meshes::box({s.x * 0.92f, s.y * 0.4f, s.z * 0.55f});
  // Slightly wider than the cabin, so the glass shows at the sides: on the sedan 1.692 m against
  // 1.656 m, or 0.018 m proud on each side. It is shorter than the cabin, so it stays inside it at
  // the front and back.
  l.windows = platform::meshes::box({s.x * 0.94f, s.y * 0.24f, s.z * 0.5f});
  l.lamp = platform::meshes::box({s.x * 0.22f, 0.12f, 0.05f});
  l.wheel = platform::meshes::cylinder(m.wheelRadius_m, 0.22f, 10);
  l.paint = platform::Material::make(m.color, "path_paint_" + m.name);
  l.glass = platform::Material::make({0.12f, 0.16f, 0.2f, 1}, "traffic_glass");
  l.headLamp = platform::Material::makeUnlit({1, 0.95f, 0.75f, 1}, "traffic_head_lamp");
  l.rearLamp = platform::Material::makeUnlit({0.8f, 0.05f, 0.05f, 1}, "traffic_rear_lamp");
  l.tyre = platform::Material::make({0.08f, 0.08f, 0.08f, 1}, "traffic_tyre");
  return cache.emplace(m.name, std::move(l)).first->second;
}

platform::GameObject* child(platform::Scene& scene, platform::GameObject& parent,
                            const std::string& name, const Vec3& at) {
  platform::GameObject* o = scene.createObject(name, &parent.transform());
  o->transform().setLocalPosition(at);
  return o;
}

void look(platform::Scene& scene, platform::GameObject& parent, const std::string& name,
          const Vec3& at, const std::shared_ptr<platform::Mesh>& mesh,
          const std::shared_ptr<platform::Material>& material) {
  child(scene, parent, name, at)->addComponent<platform::MeshRenderer>(mesh, material);
}

platform::GameObject* buildPathVehicle(platform::Scene& scene, const PathVehicleModel& m,
                                       PathDriver kind) {
  const PathLooks& l = looksFor(m);
  const Vec3 s = m.size_m;
  // The body starts a little below the top of the wheels' radius, and the collision box is
  // shortened by the same amount so its top stays at the model's full height.
  const float clearance = m.wheelRadius_m * 0.9f;
  const Vec3 shellSize{s.x, s.y - clearance, s.z};
  const Vec3 shellCenter{0, clearance + shellSize.y / 2, 0};

  platform::GameObject* car = scene.createObject(m.name);
  car->setTag("AICar");
  car->setLayer(kTrafficShellLayer);
  auto* body = car->addComponent<platform::RigidBody>();
  // The follower sets the position, so the body must not be pushed about by forces or pulled down
  // by gravity.
  body->setIsKinematic(true);
  body->setUseGravity(false);
  auto* shell = car->addComponent<platform::BoxCollider>();
  shell->setSize(shellSize);
  shell->setCenter(shellCenter);
  // A shuttle gets no "TrafficVehicle" box. Its shell is tagged "AICar", which blocksPathVehicle
  // does not list, so other path vehicles do not wait for it.
  if (kind != PathDriver::ToAndFro) {
    platform::GameObject* sensed = child(scene, *car, "Body", {0, 0, 0});
    sensed->setTag("TrafficVehicle");
    auto* sensedBox = sensed->addComponent<platform::BoxCollider>();
    sensedBox->setSize(shellSize);
    sensedBox->setCenter(shellCenter);
  }

  platform::GameObject* model = child(scene, *car, "Model", {0, 0, 0});
  const float lowerTop = clearance + s.y * 0.45f;
  look(scene, *model, "Lower", {0, clearance + s.y * 0.225f, 0}, l.lower, l.paint);
  // The cabin is lowered by 0.05 m into the lower body, so no gap shows between the two boxes.
  look(scene, *model, "Cabin", {0, lowerTop + s.y * 0.2f - 0.05f, -s.z * 0.05f}, l.cabin, l.paint);
  look(scene, *model, "Windows", {0, lowerTop + s.y * 0.18f, -s.z * 0.05f}, l.windows, l.glass);
  for (float side : {-1.0f, 1.0f}) {
    look(scene, *model, side < 0 ? "HeadLampL" : "HeadLampR",
         {side * s.x * 0.32f, lowerTop - 0.15f, s.z / 2 + 0.01f}, l.lamp, l.headLamp);
    look(scene, *model, side < 0 ? "RearLampL" : "RearLampR",
         {side * s.x * 0.32f, lowerTop - 0.15f, -s.z / 2 - 0.01f}, l.lamp, l.rearLamp);
  }

  std::array<platform::ObjectHandle, 4> wheels;
  // Axles are 0.8 m in from each end and wheels 0.15 m in from each side: 1.45 m and 0.75 m from
  // the middle on the sedan. A vehicle must be longer than 1.6 m for the front and back wheels not
  // to change places.
  const float axle = s.z / 2 - 0.8f, halfTrack = s.x / 2 - 0.15f;
  const struct {
    const char* name;
    float x, z;
  } places[4] = {{"Wheel_FL", -halfTrack, axle},
                 {"Wheel_FR", halfTrack, axle},
                 {"Wheel_BL", -halfTrack, -axle},
                 {"Wheel_BR", halfTrack, -axle}};
  for (std::size_t i = 0; i < 4; ++i) {
    platform::GameObject* wheel =
        child(scene, *car, places[i].name, {places[i].x, m.wheelRadius_m, places[i].z});
    // The tyre's fixed quarter turn sits on a child, so the wheel object keeps an unrotated X axis
    // for spinPathWheels to turn it about.
    platform::GameObject* tyre = child(scene, *wheel, "Tyre", {0, 0, 0});
    tyre->transform().setLocalRotation(platform::math::euler(0, 0, 90));
    tyre->addComponent<platform::MeshRenderer>(l.wheel, l.tyre);
    wheels[i] = wheel->handle();
  }

  const bool shuttle = kind == PathDriver::ToAndFro;
  // A shuttle reverses half the time: its zone reaches out of both ends and both sides.
  const Vec3 zoneSize =
      shuttle ? Vec3(m.zoneSize_m.x + s.x, m.zoneSize_m.y, m.zoneSize_m.z + s.z) : m.zoneSize_m;
  // The near face of the zone is 0.3 m in front of the nose. For a 4.5 m car and a zone 4 m long
  // the centre is at 2.25 + 0.3 + 2 = 4.55 m, so the zone runs from 2.55 to 6.55 m. A shuttle's
  // zone is centred and, being enlarged by the car's own size, reaches half of zoneSize_m past
  // each end and side.
  const float zoneAhead = shuttle ? 0.0f : s.z / 2 + 0.3f + m.zoneSize_m.z / 2;
  platform::GameObject* zoneObject =
      child(scene, *car, "Zone", {0, m.zoneSize_m.y / 2 + 0.3f, zoneAhead});
  // Puts the zone on the layer that ray casts ignore, so the look-ahead sensors of other traffic
  // do not take it for an obstacle.
  zoneObject->setLayer(kTrafficShellLayer);
  auto* zone = zoneObject->addComponent<platform::BoxCollider>();
  zone->setIsTrigger(true);
  zone->setSize(zoneSize);

  auto* follower = car->addComponent<platform::PathFollower>();
  follower->speed = m.speed_mps;
  follower->orientToPath = true;
  follower->rotationLock = platform::PathFollower::RotationLock::Y;
  // Each kind starts moving in its own way: TrafficSystem starts a spawned vehicle after giving it
  // a path, KingAI starts its own in start(), and a shuttle relies on startOnShow.
  switch (kind) {
    case PathDriver::Spawned:
      car->addComponent<AIMovement>()->tyres = wheels;
      break;
    case PathDriver::TurnBack: {
      follower->loopType = platform::PathFollower::LoopType::PingPong;
      auto* king = car->addComponent<KingAI>();
      king->wheels = wheels;
      break;
    }
    case PathDriver::ToAndFro: {
      follower->loopType = platform::PathFollower::LoopType::PingPong;
      // Without this the shuttle would turn to face its direction of travel; it is meant to back
      // up along the return leg.
      follower->orientToPath = false;
      follower->startOnShow = true;
      auto* spin = car->addComponent<WheelRotation>();
      // The indices follow the order of the places table, so reordering that table would swap the
      // wheels here.
      spin->FL = wheels[0];
      spin->FR = wheels[1];
      spin->BL = wheels[2];
      spin->BR = wheels[3];
      break;
    }
  }
  return car;
}

}  // namespace

platform::Template pathVehicleTemplate(const PathVehicleModel& model, PathDriver driver) {
  return {model.name, [model, driver](platform::Scene& scene) {
            return buildPathVehicle(scene, model, driver);
          }};
}

std::vector<platform::Template> pathVehicleTemplates(PathDriver driver, float speed_mps) {
  std::vector<platform::Template> out;
  // Each model is taken by copy because its speed is overwritten before the template captures it.
  for (PathVehicleModel m : pathVehicleModels()) {
    m.speed_mps = speed_mps;
    out.push_back(pathVehicleTemplate(m, driver));
  }
  return out;
}
