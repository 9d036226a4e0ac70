/*
 * Turns the scene's tagged objects into the plain records that watchTraffic reads. Each car starts
 * from its transform, and a box collider and a rigid body then refine it where present; without
 * them the TrafficCar defaults for size and motion stand.
 */
#include "game/autopilot/traffic_census.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace autopilot {

void collectTrafficCars(const platform::Scene& scene, std::string_view tag, const glm::vec3& around,
                        float range_m, std::vector<TrafficCar>& out) {
  out.clear();
  for (platform::GameObject* car : scene.objectsTagged(tag)) {
    if (!car->activeInHierarchy()) continue;
    const platform::Transform& t = car->transform();
    glm::vec3 off = t.position() - around;
    off.y = 0;
    if (glm::dot(off, off) > range_m * range_m) continue;
    TrafficCar c;
    c.id = static_cast<int>(out.size());  // its place in this frame's list
    c.position = t.position();
    c.forward = t.forward();
    // The collider's centre may lie off the object's origin, so the footprint is centred on it.
    // Its size is a full extent, hence the halving.
    if (auto* shell = car->getComponent<platform::BoxCollider>()) {
      c.position = t.transformPoint(shell->center());
      c.halfWidth = shell->size().x / 2;
      c.halfLength = shell->size().z / 2;
    }
    if (auto* body = car->getComponent<platform::RigidBody>()) {
      c.velocity = body->velocity();
      c.yawRate = body->angularVelocity().y;
    }
    out.push_back(c);
  }
}

}  // namespace autopilot
