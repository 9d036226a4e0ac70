#pragma once
// Position, rotation and scale of a scene object, relative to its parent. World values are
// derived on demand from the parent chain (hierarchies here are shallow).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    touch();
  }
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    touch();
  }
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
  }
  Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
  void setLocalEulerAngles(const Vec3& deg) {
    localRotation_ = math::euler(deg);
    touch();
  }

  // Write stamps, for caches of world poses: every write to this transform's local values or
  // its parent takes a fresh stamp from one counter that only grows. The world pose can have
  // changed since stamp S only if chainStamp() > S.
  std::uint64_t stamp() const { return stamp_; }
  std::uint64_t chainStamp() const {
    std::uint64_t s = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) s = t->stamp_ > s ? t->stamp_ : s;
    return s;
  }
  // The newest stamp handed out so far.
  static std::uint64_t latestStamp() { return stampCounter_; }

  Vec3 position() const;
  void setPosition(const Vec3& world);
  Quat rotation() const;
  void setRotation(const Quat& world);
  Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
  void setEulerAngles(const Vec3& deg) { setRotation(math::euler(deg)); }
  Vec3 lossyScale() const;
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 up() const { return rotation() * math::kUp; }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const;  // rotation only
  Vec3 inverseTransformDirection(const Vec3& world) const;

  void translate(const Vec3& delta, Space space = Space::Self);
  void rotate(const Vec3& eulerDeg, Space space = Space::Self);
  void rotateAround(const Vec3& point, const Vec3& axis, float deg);
  void lookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));

  // Hierarchy. Children keep the order in which they were attached.
  Transform* parent() const { return parent_; }
  // With worldPositionStays the object keeps where it is in the world; otherwise its local
  // values are kept and it moves with the new parent. A parent that would make a cycle is
  // refused (returns false).
  bool setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Path of child names separated by '/', searched among direct children at each level.
  Transform* find(std::string_view path) const;
  // Depth-first search of the whole subtree by name (not including this one).
  Transform* findDeep(std::string_view name) const;
  bool isChildOf(const Transform& other) const;  // true for itself too
  Transform* root();
  int siblingIndex() const;

 private:
  friend class GameObject;
  friend class Scene;
  void detachFromParent();
  void touch() { stamp_ = ++stampCounter_; }

  static inline std::uint64_t stampCounter_ = 0;
  GameObject* owner_;
  std::uint64_t stamp_ = 0;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
};

}  // namespace platform
