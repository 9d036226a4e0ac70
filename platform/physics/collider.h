#pragma once
// Colliders: the shapes of scene objects in the physics world.
//
// Where a collider lives:
//   - on an object (or a child of an object) with a RigidBody: it is part of that body; all
//     solid colliders of one body form a single compound shape;
//   - on an object with no RigidBody above it: static. It stays where its object is and is moved
//     in the world when the object moves (checked once per fixed step).
//   - a trigger (isTrigger) is never solid: it reports overlaps (onTriggerEnter / Stay / Exit)
//     with other colliders, provided at least one of the two belongs to a RigidBody (kinematic
//     bodies count). Ray casts skip triggers unless asked.
// A collider takes part while its object is active and the component enabled; hiding the
// object takes it out of the world (its trigger partners get onTriggerExit at once) and showing
// it puts it back. Sizes are in metres in the collider's own object space and are multiplied by
// the object's world scale when the collider enters the world or a property changes; changing
// scale later has no effect until then. A collider on a child of a body is fixed to the body at
// the pose it had when it joined; moving the child afterwards does not move the shape.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class btCollisionShape;
class btCollisionObject;

namespace platform {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  // Offset of the shape's centre from the object's origin, object space, metres.
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& center);
  // The body this collider is part of (or whose trigger it is), or nullptr when static.
  RigidBody* attachedRigidBody() const;
  // The collider is in the physics world now (object active, component enabled, world present).
  bool inWorld() const { return inWorld_; }
  int layer() const;

  // How well tyres hold on this surface: a wheel rolling on it has its friction curves (and
  // their peak) scaled by this. 1 is dry asphalt; snow or ice lower it. Read every step.
  float surfaceGrip = 1;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  // A new shape for the current size, already multiplied by the world scale.
  virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;
  // Volume in cubic metres (before scale), used to place an automatic centre of mass.
  virtual float volume() const = 0;
  // Call after a size property changed: the shape is rebuilt before the next step or query.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  friend struct VehicleStepper;
  friend class RigidBody;

  bool isTrigger_ = false;
  Vec3 center_{0};

  // World bookkeeping (physics_world.cpp).
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> lone_;  // own world object when static or a trigger
  RigidBody* home_ = nullptr;                // body whose compound or trigger set holds us
  int childIndex_ = -1;                      // index in home_'s compound
  std::uint32_t id_ = 0;                     // stable order for events
  bool inWorld_ = false;
  bool dirty_ = false;
  int bulletGroup_ = 0;
  int pollIndex_ = -1;  // in PhysicsWorldImpl::lonePolls while the lone object is in the world
};

class BoxCollider : public Collider {
 public:
  // Full edge lengths, metres.
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& size);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
  float volume() const override { return size_.x * size_.y * size_.z; }

 private:
  Vec3 size_{1};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float metres);  // values below 1 mm are taken as 1 mm

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
  float volume() const override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  float radius() const { return radius_; }
  void setRadius(float metres);
  // Total height including both caps, metres; never less than twice the radius.
  float height() const { return height_; }
  void setHeight(float metres);
  Axis direction() const { return direction_; }
  void setDirection(Axis axis);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
  float volume() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

// A triangle mesh, for static geometry (roads, kerbs, buildings). On a kinematic body it works
// as well; on a dynamic body it only collides with the other shape kinds, never with meshes.
class MeshCollider : public Collider {
 public:
  // Object-space vertices (metres) and three indices per triangle. Indices out of range and a
  // trailing partial triangle are dropped (with a warning).
  void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
  float volume() const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace platform
