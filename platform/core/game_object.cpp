/*
 * Carries changes to an object's active flag, name, tag and components through to its scene. A
 * component is live only if it is enabled and its object and all ancestors are switched on, so a
 * switch compares that state before and after and walks the subtree only if it flipped.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene),
      name_(std::move(name)),
      transform_(*this),
      cell_(std::make_shared<GameObject*>(this)) {}

GameObject::~GameObject() {
  *cell_ = nullptr;
}

// Names and tags are what the scenes' look-up caches are keyed by.
void GameObject::setName(std::string name) {
  name_ = std::move(name);
  Scene::structureChanged();
}

void GameObject::setTag(std::string tag) {
  tag_ = std::move(tag);
  Scene::structureChanged();
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  hierarchyActiveChanged(was);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // Listed only once owned and stored, because listHooks reads the owner and searches components_
  // for the index.
  scene_->listHooks(raw);
  Scene::structureChanged();
  scene_->pendingAwake(raw);
}

void GameObject::hierarchyActiveChanged(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive || !scene_->live()) return;
  applyLiveness(now);
}

void GameObject::applyLiveness(bool nowActive) {
  bool active = nowActive;
  Scheduler& sched = scene_->engine().scheduler();
  // Indexed, with the size read again each time, since awake or onEnable may add components and
  // move the vector.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (active) {
      if (!c->awakened_) {
        c->awakened_ = true;
        c->awake();
      }
      // Awake may have disabled the component or hidden the object, so both are checked again.
      if (c->enabled_ && !c->live_ && activeInHierarchy()) {
        c->live_ = true;
        c->onEnable();
        if (!c->started_) scene_->pendingStart(c);
      }
    } else if (c->live_) {
      c->live_ = false;
      c->onDisable();
      sched.stopAll(c);
    } else {
      sched.stopAll(c);
    }
  }
  // Children that are themselves switched off did not change.
  std::vector<Transform*> kids = transform_.children();
  // Walks a copy, as callbacks may attach or detach children.
  for (Transform* k : kids) {
    GameObject& child = k->gameObject();
    if (child.activeSelf_ && child.activeInHierarchy() == active) child.applyLiveness(active);
  }
}

}  // namespace platform
