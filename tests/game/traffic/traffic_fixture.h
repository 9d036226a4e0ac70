#pragma once
// A small traffic world: a real Engine with physics, a flat static floor, a player stand-in
// tagged "PlayerFollow" and helpers to lay a few lane nodes and spawn points by hand and to put
// shipped traffic cars on them.

#include <memory>
#include <string>
#include <vector>

#include "game/play/level_links.h"
#include "game/traffic/traffic_cars.h"
#include "game/traffic/traffic_node.h"
#include "game/traffic/traffic_pool.h"
#include "game/traffic/vehicle_traffic_handler.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"

namespace traffic_test {

inline constexpr double kFrame = 1.0 / 60.0;

class TrafficWorld {
 public:
  explicit TrafficWorld(platform::EngineConfig config = {}) : scope_(prefs_), engine(config) {
    level_links::reset();
    physics = engine.addModule(std::make_unique<platform::PhysicsWorld>());
    platform::Scene& scene = engine.activeScene();
    floor = scene.createObject("Floor");
    floor->setTag("Grounds");
    auto* box = floor->addComponent<platform::BoxCollider>();
    box->setSize({2000, 1, 2000});
    floor->transform().setPosition({0, -0.5f, 0});
    player = scene.createObject("Player");
    player->setTag("PlayerFollow");
    player->transform().setPosition({0, 0, -50});
  }
  ~TrafficWorld() {
    engine.shutdown();
    level_links::reset();
  }

  platform::Scene& scene() { return engine.activeScene(); }
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }

  // A node at p whose successors are `next`.
  platform::GameObject* node(const platform::Vec3& p,
                             const std::vector<platform::GameObject*>& next = {}) {
    platform::GameObject* o = scene().createObject("Node " + std::to_string(nodeCount_++));
    o->transform().setPosition(p);
    auto* n = o->addComponent<Traffic_Node>();
    for (auto* x : next) n->NextNodes.push_back(x->handle());
    return o;
  }
  // A chain of nodes from `from` every `step` along +Z, count of them; the last one a dead end.
  std::vector<platform::GameObject*> chain(const platform::Vec3& from, float step, int count) {
    std::vector<platform::GameObject*> out(static_cast<std::size_t>(count));
    platform::GameObject* next = nullptr;
    for (int i = count - 1; i >= 0; --i) {
      out[static_cast<std::size_t>(i)] = node(
          from + platform::Vec3(0, 0, step * static_cast<float>(i)),
          next ? std::vector<platform::GameObject*>{next} : std::vector<platform::GameObject*>{});
      next = out[static_cast<std::size_t>(i)];
    }
    return out;
  }
  platform::GameObject* spawnPoint(const platform::Vec3& p, platform::GameObject* firstNode,
                                   float headingDeg = 0) {
    platform::GameObject* o = scene().createObject("SpawnPoint " + std::to_string(spawnCount_++));
    o->transform().setPositionAndRotation(p, platform::math::euler(0, headingDeg, 0));
    o->addComponent<Traffic_SpawnPoint>()->FirstNode =
        firstNode ? firstNode->handle() : platform::ObjectHandle();
    return o;
  }

  // A shipped car placed at a spawn point, outside any pool.
  Vehicle_TrafficHandler* car(platform::GameObject* spawn,
                              const platform::Template& tmpl = sedanCar()) {
    platform::GameObject* o =
        scene().instantiate(tmpl, spawn->transform().position(), spawn->transform().rotation());
    auto* driver = o->getComponent<Vehicle_TrafficHandler>();
    driver->UsedSpawnPoint = spawn->handle();
    driver->Player = player->handle();
    return driver;
  }

  // A pool object (not built yet) with the player and the given spawn points.
  TrafficPool* pool(const std::vector<platform::GameObject*>& spawns, int cars,
                    std::vector<platform::Template> templates = {sedanCar()}) {
    platform::GameObject* o = scene().createObject("TrafficPool");
    auto* p = o->addComponent<TrafficPool>();
    p->TrafficCarsPrefabs = std::move(templates);
    for (auto* s : spawns) p->PickDrop_TrafficSpawns.push_back(s->handle());
    p->Player = player->handle();
    p->TrafficInPool = cars;
    return p;
  }

  // A static box tagged `tag` (a vehicle or obstacle for the sensors).
  platform::GameObject* block(const platform::Vec3& centre, const platform::Vec3& size,
                              const std::string& tag) {
    platform::GameObject* o = scene().createObject("Block " + tag);
    o->setTag(tag);
    o->transform().setPosition(centre);
    o->addComponent<platform::BoxCollider>()->setSize(size);
    return o;
  }

  platform::Preferences prefs_;
  platform::Preferences::Scope scope_;
  platform::Engine engine;
  platform::PhysicsWorld* physics = nullptr;
  platform::GameObject* floor = nullptr;
  platform::GameObject* player = nullptr;

 private:
  int nodeCount_ = 0;
  int spawnCount_ = 0;
};

inline platform::RigidBody* bodyOf(Vehicle_TrafficHandler* car) {
  return car->gameObject().getComponent<platform::RigidBody>();
}
// Holds the car still where it is (the driver logic runs on; only the physics is frozen).
inline void pin(Vehicle_TrafficHandler* car) {
  bodyOf(car)->setIsKinematic(true);
}

}  // namespace traffic_test
