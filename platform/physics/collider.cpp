// Colliders: registration with the world and the Bullet shape of each kind.

#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

constexpr float kMinSize = 0.001f;  // metres; smaller sizes are taken as this

float maxAbs(float a, float b) {
  return std::max(std::fabs(a), std::fabs(b));
}

// A triangle mesh shape that owns the arrays Bullet reads from.
struct MeshStorage {
  std::vector<float> vertices;
  std::vector<int> indices;
  // Points into the two vectors above, so neither may be resized once this is built.
  std::unique_ptr<btTriangleIndexVertexArray> array;
};
// A base class rather than a member, because bases are built in order: the arrays must exist
// before the Bullet constructor reads them, and they outlive that base on destruction.
struct MeshStorageHolder {
  std::unique_ptr<MeshStorage> storage;
};
class OwnedMeshShape : private MeshStorageHolder, public btBvhTriangleMeshShape {
 public:
  explicit OwnedMeshShape(std::unique_ptr<MeshStorage> s)
      : MeshStorageHolder{std::move(s)}, btBvhTriangleMeshShape(storage->array.get(), true) {}
};

}  // namespace

Collider::Collider() = default;

// The derived part is already gone here, so removal must not lead to makeShape or volume, which
// are pure virtual at this point.
Collider::~Collider() {
  if (world_ && inWorld_) world_->impl().removeCollider(this);
}

void Collider::setIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  if (world_ && inWorld_) {
    // A collider that changes kind leaves and re-enters: its overlaps end and start again.
    world_->impl().removeCollider(this);
    // Changed between the two calls, so that removal sees the old kind and re-entry the new one.
    isTrigger_ = trigger;
    if (isActiveAndEnabled()) world_->impl().addCollider(this);
    return;
  }
  isTrigger_ = trigger;
}

void Collider::setCenter(const Vec3& center) {
  center_ = center;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (world_ && inWorld_) world_->impl().markDirty(this);
}

RigidBody* Collider::attachedRigidBody() const {
  // While in the world and not dirty, home_ is the answer even when null, which means static.
  // Otherwise a null home_ may only mean not yet assigned, so the parents are searched.
  if (home_ || (inWorld_ && !dirty_)) return home_;
  return gameObject().getComponentInParent<RigidBody>();
}

int Collider::layer() const {
  return gameObject().layer();
}

void Collider::awake() {
  world_ = engine().module<PhysicsWorld>();
  if (!world_) {
    log::warning("collider on '" + gameObject().name() +
                 "' found no PhysicsWorld module; it joins one added later when next shown");
  }
}

void Collider::onEnable() {
  if (!world_) world_ = engine().module<PhysicsWorld>();  // a world added after we woke
  if (world_) world_->impl().addCollider(this);
}

void Collider::onDisable() {
  if (world_) world_->impl().removeCollider(this);
}

void Collider::onDestroy() {}

// --------------------------------------------------------------------------------- shapes

void BoxCollider::setSize(const Vec3& size) {
  // A size of (-2, 0, 1) is stored as (2, 0.001, 1): signs are dropped and no edge is left at
  // zero.
  size_ = glm::max(glm::abs(size), Vec3(kMinSize));
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const {
  const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(kMinSize * 0.5f));
  auto box = std::make_unique<btBoxShape>(toBt(half));
  // Bullet keeps its margin inside the box; thin boxes need a thinner one.
  const float smallest = std::min({half.x, half.y, half.z});
  // With a smallest half edge of 0.02 and a margin of 0.04, 0.02 < 0.08 holds and the margin
  // becomes 0.01.
  if (smallest < 2 * box->getMargin()) box->setMargin(smallest * 0.5f);
  return box;
}

void SphereCollider::setRadius(float metres) {
  radius_ = std::max(kMinSize, std::fabs(metres));
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const {
  const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return std::make_unique<btSphereShape>(std::max(kMinSize, radius_ * s));
}

float SphereCollider::volume() const {
  return 4.0f / 3.0f * math::kPi * radius_ * radius_ * radius_;
}

void CapsuleCollider::setRadius(float metres) {
  radius_ = std::max(kMinSize, std::fabs(metres));
  shapeChanged();
}

void CapsuleCollider::setHeight(float metres) {
  // Stored without regard to the radius; makeShape and volume floor the part between the caps at
  // zero, so a height below two radii acts as a sphere.
  height_ = std::fabs(metres);
  shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis) {
  direction_ = axis;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const {
  float along = 1, across = 1;
  switch (direction_) {
    case Axis::X:
      along = std::fabs(scale.x);
      across = maxAbs(scale.y, scale.z);
      break;
    case Axis::Y:
      along = std::fabs(scale.y);
      across = maxAbs(scale.x, scale.z);
      break;
    case Axis::Z:
      along = std::fabs(scale.z);
      across = maxAbs(scale.x, scale.y);
      break;
  }
  const float r = std::max(kMinSize, radius_ * across);
  // Bullet wants the length between the cap centres. Along Y, radius 0.5 and height 2 give 1 at
  // scale 1; at scale (2, 1, 1) r is 1, nothing is left between the caps and a sphere remains.
  const float cylinder = std::max(0.0f, height_ * along - 2 * r);
  switch (direction_) {
    case Axis::X:
      return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case Axis::Z:
      return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

float CapsuleCollider::volume() const {
  const float cylinder = std::max(0.0f, height_ - 2 * radius_);
  return math::kPi * radius_ * radius_ * cylinder +
         4.0f / 3.0f * math::kPi * radius_ * radius_ * radius_;
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  const std::size_t whole = indices.size() - indices.size() % 3;
  std::vector<std::uint32_t> kept;
  kept.reserve(whole);
  // Starts with the left-over indices, two at most: 7 indices with one of the two triangles out of
  // range give 1 + 3 = 4 dropped and 3 kept.
  int dropped = static_cast<int>(indices.size() - whole);
  for (std::size_t i = 0; i < whole; i += 3) {
    if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() &&
        indices[i + 2] < vertices.size()) {
      kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    } else {
      dropped += 3;
    }
  }
  if (dropped > 0) {
    log::warning("MeshCollider on '" + gameObject().name() + "': dropped " +
                 std::to_string(dropped) + " indices that make no whole triangle");
  }
  vertices_ = std::move(vertices);
  // makeShape relies on this list holding whole triangles with valid indices, since it hands them
  // to Bullet without a check.
  indices_ = std::move(kept);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) const {
  if (indices_.empty()) return std::make_unique<btEmptyShape>();
  auto storage = std::make_unique<MeshStorage>();
  storage->vertices.reserve(vertices_.size() * 3);
  for (const Vec3& v : vertices_) {
    const Vec3 s = v * scale;
    storage->vertices.insert(storage->vertices.end(), {s.x, s.y, s.z});
  }
  storage->indices.assign(indices_.begin(), indices_.end());
  // The array keeps these pointers and copies nothing. Moving storage below moves only the owning
  // pointer, so the addresses stay good; the strides are in bytes.
  storage->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(storage->indices.size() / 3), storage->indices.data(),
      static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices_.size()),
      storage->vertices.data(), static_cast<int>(3 * sizeof(float)));
  return std::make_unique<OwnedMeshShape>(std::move(storage));
}

// The volume of the bounding box, not of the mesh itself: a flat 10 by 10 mesh gives 0.
float MeshCollider::volume() const {
  if (vertices_.empty()) return 0;
  Vec3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vec3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  const Vec3 d = hi - lo;
  return d.x * d.y * d.z;
}

}  // namespace platform
