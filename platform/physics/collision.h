#pragma once
// What a physics event or query reports. The pointers in these structs are valid for the
// duration of the callback (or until the end of the frame for a query result): objects are only
// destroyed at the end of a frame. Keep an ObjectHandle or a Ref<> to hold on to anything longer.

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
  Vec3 point{0};         // world position, metres
  Vec3 normal{0};        // world, unit, pointing from the other collider towards this one
  float separation = 0;  // metres; negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Passed to Component::onCollisionEnter and onCollisionExit. Each side of a contact gets its own
// copy, in which "other" is the far side. A contact is one collider pair: two bodies touching
// with several colliders each make several. An exit reports no contacts and no velocity.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  // The other side's object: its body's object when it has a body (as in the engine the game
  // was made for), otherwise the collider's own object; tag is that object's tag.
  GameObject* gameObject = nullptr;
  std::string tag;
  RigidBody* rigidbody = nullptr;  // the other collider's body, if any
  Collider* thisCollider = nullptr;
  // Velocity of the other side relative to this one at the first contact point, taken from the
  // bodies' velocities just before the step that made the contact (m/s, world).
  Vec3 relativeVelocity{0};
  float relativeSpeed = 0;  // |relativeVelocity|, m/s
  std::vector<ContactPoint> contacts;
};

struct RaycastHit {
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // the collider's body, if any
  Vec3 point{0};                   // world, metres
  Vec3 normal{0};                  // world, unit
  float distance = 0;              // metres from the ray's origin (the sphere's centre for casts)
  GameObject* gameObject() const;  // the collider's object, or nullptr
};

}  // namespace platform
