#pragma once
// Small physics worlds stepped through a real Engine, and a component that records the
// physics events it receives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace physicstest {

using platform::Vec3;

// One frame is exactly one fixed step of 0.02 s.
inline constexpr double kStep = 0.02;

struct World {
  platform::Engine engine;
  platform::PhysicsWorld* physics;
  World() : physics(engine.addModule(std::make_unique<platform::PhysicsWorld>())) {}
  platform::Scene& scene() { return engine.activeScene(); }
  // A frame with no fixed step: wakes what was just made, so queries see it.
  void settle() { engine.frame(0); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kStep);
  }
  // A static box (no body) of the given full size centred at position.
  platform::GameObject* staticBox(const std::string& name, const Vec3& position, const Vec3& size) {
    platform::GameObject* o = scene().createObject(name);
    o->transform().setPosition(position);
    o->addComponent<platform::BoxCollider>()->setSize(size);
    return o;
  }
  platform::GameObject* floor(float halfExtent = 100) {
    return staticBox("floor", Vec3(0, -0.5f, 0), Vec3(2 * halfExtent, 1, 2 * halfExtent));
  }
  platform::GameObject* dynamicBox(const std::string& name, const Vec3& position,
                                   const Vec3& size = Vec3(1), float mass = 1) {
    platform::GameObject* o = scene().createObject(name);
    o->transform().setPosition(position);
    o->addComponent<platform::BoxCollider>()->setSize(size);
    o->addComponent<platform::RigidBody>()->setMass(mass);
    return o;
  }
  platform::GameObject* triggerBox(const std::string& name, const Vec3& position,
                                   const Vec3& size) {
    platform::GameObject* o = staticBox(name, position, size);
    o->getComponent<platform::BoxCollider>()->setIsTrigger(true);
    return o;
  }
};

// Writes "<kind>:<other object's name>" for every physics event ("collide" / "part" for a
// collision's start and end).
class EventLog : public platform::Component {
 public:
  std::vector<std::string> events;
  std::vector<platform::Collision> collisions;
  void onTriggerEnter(platform::Collider& other) override { say("enter", other); }
  void onTriggerStay(platform::Collider& other) override { say("stay", other); }
  void onTriggerExit(platform::Collider& other) override { say("exit", other); }
  void onCollisionEnter(const platform::Collision& c) override {
    events.push_back("collide:" + c.gameObject->name());
    collisions.push_back(c);
  }
  void onCollisionExit(const platform::Collision& c) override {
    events.push_back("part:" + c.gameObject->name());
  }
  int count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }
  void clear() {
    events.clear();
    collisions.clear();
  }

 private:
  void say(const char* kind, platform::Collider& other) {
    events.push_back(std::string(kind) + ":" + other.gameObject().name());
  }
};

}  // namespace physicstest
