/*
 * Places objects in a tree by storing position, rotation and scale relative to the parent. World
 * values are worked out on each read by recursing up the parent chain, so their cost grows with
 * depth; world setters convert back to local values before storing. Re-parenting keeps both ends
 * of the parent and child links in step and moves the scene structure counter on, so cached
 * look-ups are redone.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace platform {

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = math::trs(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
  return parent_ ? Vec3(parent_->localToWorldMatrix() * Vec4(localPosition_, 1.0f))
                 : localPosition_;
}

void Transform::setPosition(const Vec3& world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
  touch();
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
// stops rounding errors from building up over repeated turns.
void Transform::setRotation(const Quat& world) {
  Quat w = glm::normalize(world);
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * w) : w;
  touch();
}

// Multiplies per axis and ignores rotation, so it is exact only without skew. Under a parent
// scaled (2,1,1), a child turned 90 degrees about z still reports 2 on x, though its x axis is not
// stretched.
Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

// Applies rotation only, so length is kept; transformPoint also applies scale and offset.
Vec3 Transform::transformDirection(const Vec3& local) const {
  return rotation() * local;
}

Vec3 Transform::inverseTransformDirection(const Vec3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::translate(const Vec3& delta, Space space) {
  if (space == Space::Self) {
    setPosition(position() + transformDirection(delta));
  } else {
    setPosition(position() + delta);
  }
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::rotate(const Vec3& eulerDeg, Space space) {
  Quat q = math::euler(eulerDeg);
  if (space == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * q);
    touch();
  } else {
    setRotation(q * rotation());
  }
}

// Swings the offset from the point, then turns the object by the same amount. From (3,0,0), 180
// degrees about a y axis through (1,0,0) ends at (-1,0,0).
void Transform::rotateAround(const Vec3& point, const Vec3& axis, float deg) {
  Quat q = math::angleAxis(deg, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& up) {
  Vec3 dir = worldTarget - position();
  if (glm::length(dir) < math::kEpsilon) return;
  setRotation(math::lookRotation(dir, up));
}

// A transform counts as its own child here, which lets setParent refuse both itself and its
// descendants as parent.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

bool Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  if (parent && parent->isChildOf(*this)) return false;
  // The active state and world pose depend on the current parent, so they must be read before
  // detaching.
  bool wasActive = owner_->activeInHierarchy();
  Vec3 p = position();
  Quat r = rotation();
  Vec3 s = lossyScale();
  detachFromParent();
  parent_ = parent;
  touch();
  Scene::structureChanged();
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(p);
    setRotation(r);
    // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. An axis where
    // the parent is 0 takes the world value, avoiding a division by zero.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    localScale_ = Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                       ps.z != 0 ? s.z / ps.z : s.z);
    touch();
  }
  owner_->hierarchyActiveChanged(wasActive);
  return true;
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
  touch();
  Scene::structureChanged();
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Matches one direct child per path part, as in "arm/hand". The first match is final: if two
// children are named "arm" and only the second has a "hand", the result is null.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

// Checks all direct children before descending, then finishes one child's subtree before the next,
// so a deep match under the first child beats a shallower one under the second.
Transform* Transform::findDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->owner_->name() == name) return c;
  }
  for (Transform* c : children_) {
    if (Transform* t = c->findDeep(name)) return t;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

}  // namespace platform
