/*
 * Answers questions about vehicles and moves them between driving and waiting. The hit tests climb
 * from an object to its root, and the clearance test goes through the scene by tag. For a trip
 * home, mayGoHome only decides, and moveHome then sets the pose without checking the spot again.
 * setGhost changes the tag as well, which is what takes a waiting vehicle out of spotClear's
 * count.
 */
#include "game/traffic/placed_traffic.h"

#include "game/play/game_play.h"
#include "game/traffic/traffic_node.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"

namespace placed_traffic {

bool isVehicleHit(const platform::GameObject* hit) {
  // A null hit, such as a ray that met nothing, skips the loop and gives false.
  for (const platform::GameObject* at = hit; at;) {
    if (at->compareTag("TrafficVehicle") || at->compareTag("Player") ||
        at->compareTag("PlayerFollow") || at->name() == "SelectionObjects") {
      return true;
    }
    const platform::Transform* parent = at->transform().parent();
    at = parent ? &parent->gameObject() : nullptr;
  }
  return false;
}

bool isPlayerHit(const platform::GameObject* hit) {
  for (const platform::GameObject* at = hit; at;) {
    if (at->compareTag("PlayerFollow")) return true;
    const platform::Transform* parent = at->transform().parent();
    at = parent ? &parent->gameObject() : nullptr;
  }
  return false;
}

// With a radius of 0.32 m and 500 rpm, one turn covers 2.01 m, which makes 1005 m a minute or
// about 60.3 km/h.
float wheelSpeedKmh(const platform::WheelCollider& wheel) {
  return wheel.radius * 2 * platform::math::kPi * wheel.rpm() * 60 / 1000;
}

bool spotClear(const platform::Scene& scene, const platform::Vec3& at, float radius_m,
               const platform::GameObject* except) {
  for (const char* tag : {"AICar", "PlayerFollow"}) {
    for (const platform::GameObject* other : scene.objectsTagged(tag)) {
      if (other == except || !other->activeInHierarchy()) continue;
      // Height is dropped before comparing squares: an offset of (3, 2, 4) counts as 25, so it
      // blocks a 6 m radius (36). A vehicle exactly at the radius does not block.
      platform::Vec3 off = other->transform().position() - at;
      off.y = 0;
      if (glm::dot(off, off) < radius_m * radius_m) return false;
    }
  }
  return true;
}

platform::ObjectHandle firstNodeOf(const platform::ObjectHandle& spawnPoint) {
  platform::GameObject* point = spawnPoint.get();
  auto* spawn = point ? point->getComponent<Traffic_SpawnPoint>() : nullptr;
  return spawn ? spawn->FirstNode : platform::ObjectHandle();
}

platform::ObjectHandle moveHome(platform::GameObject& vehicle,
                                const platform::ObjectHandle& spawnPoint) {
  platform::GameObject* point = spawnPoint.get();
  // An empty result does not tell whether the vehicle moved: without a point it stays put, while a
  // point lacking a Traffic_SpawnPoint still moves it.
  if (!point) return {};
  vehicle.transform().setPositionAndRotation(point->transform().position(),
                                             point->transform().rotation());
  if (auto* body = vehicle.getComponent<platform::RigidBody>()) {
    body->setVelocity({0, 0, 0});
    body->setAngularVelocity({0, 0, 0});
  }
  return firstNodeOf(spawnPoint);
}

void setGhost(platform::GameObject& vehicle, bool ghost) {
  for (auto* c : vehicle.getComponentsInChildren<platform::Collider>(true)) {
    // Triggers keep the state they had.
    if (!c->isTrigger()) c->setEnabled(!ghost);
  }
  for (auto* w : vehicle.getComponentsInChildren<platform::WheelCollider>(true)) {
    w->setEnabled(!ghost);
  }
  for (auto* r : vehicle.getComponentsInChildren<platform::MeshRenderer>(true)) {
    r->setEnabled(!ghost);
  }
  // With its colliders off nothing would hold the body up, so it must not fall under gravity.
  if (auto* body = vehicle.getComponent<platform::RigidBody>()) body->setIsKinematic(ghost);
  vehicle.setTag(ghost ? "Untagged" : "AICar");
}

void findPlayer(platform::ObjectHandle& player) {
  if (player) return;
  if (GamePlay* play = GamePlay::instance) {
    if (SimpleCarController* bus = play->_currentCar.get()) player = bus->gameObject().handle();
  }
}

bool mayGoHome(const platform::GameObject& vehicle, const platform::ObjectHandle& spawnPoint,
               const platform::ObjectHandle& bus, float awayFromBus_m, float clearance_m) {
  const platform::GameObject* home = spawnPoint.get();
  if (!home) return false;
  const platform::Vec3 at = home->transform().position();
  // Without a bus this distance test is skipped and only the clearance below decides.
  if (const platform::GameObject* b = bus.get()) {
    platform::Vec3 off = b->transform().position() - at;
    off.y = 0;
    if (glm::length(off) < awayFromBus_m) return false;
  }
  // The vehicle leaves itself out, as it may already be standing on its own spawn point.
  return spotClear(vehicle.scene(), at, clearance_m, &vehicle);
}

}  // namespace placed_traffic
