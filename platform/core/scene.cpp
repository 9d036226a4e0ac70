/*
 * Owns a scene's objects and takes their components from creation to destruction. New components
 * wait in one queue for awake and onEnable, then in a second for start; both queues hold raw
 * pointers, so a component has to leave them before it is freed. Destroying only marks a subtree,
 * and processDestroys later runs the callbacks and frees the memory. Until then pointers to marked
 * objects stay valid, though the find methods already skip them.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

// Goes through the normal destroy callbacks, so the engine and its scheduler must still exist when
// a scene is deleted.
Scene::~Scene() {
  destroyAll();
}

GameObject* Scene::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* o = objects_.back().get();
  if (parent) o->transform().setParent(parent, false);
  return o;
}

GameObject* Scene::instantiate(const Template& tmpl, Transform* parent) {
  if (!tmpl.build) return nullptr;
  GameObject* o = tmpl.build(*this);
  if (!o) return nullptr;
  if (parent) o->transform().setParent(parent, false);
  // The flush comes after parenting, so awake already sees the parent. In a live scene the copy's
  // active components are awake before the caller gets the pointer.
  if (live_) flushPending();
  return o;
}

GameObject* Scene::instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  if (!tmpl.build) return nullptr;
  GameObject* o = tmpl.build(*this);
  if (!o) return nullptr;
  if (parent) o->transform().setParent(parent, false);
  // Set after parenting, because a world placement depends on the parent, and before the flush, so
  // awake sees the final position.
  o->transform().setPositionAndRotation(position, rotation);
  if (live_) flushPending();
  return o;
}

void Scene::destroy(GameObject* object, double delaySeconds) {
  if (!object || object->destroyPending_) return;
  if (delaySeconds > 0) {
    // The object stays unmarked until it is due, so it can still be found and an immediate destroy
    // can overtake this one. At time 12 with a delay of 3 it is marked by the first
    // processDestroys at 15 or later.
    delayed_.push_back({object->handle(), engine_->time().time() + delaySeconds});
    return;
  }
  markDestroy(object);
}

// Marks the whole subtree without running a callback. destroysPending_ is what makes
// processDestroys look for marked objects, so the two flags have to be set together.
void Scene::markDestroy(GameObject* object) {
  object->destroyPending_ = true;
  destroysPending_ = true;
  for (Transform* c : object->transform().children()) markDestroy(&c->gameObject());
}

GameObject* Scene::find(std::string_view name) const {
  for (auto& o : objects_) {
    if (o->name() == name && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

GameObject* Scene::findAny(std::string_view name) const {
  for (auto& o : objects_) {
    if (o->name() == name && !o->destroyPending_) return o.get();
  }
  return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  for (auto& o : objects_) {
    if (o->tag() == tag && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::findObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_) {
    if (o->tag() == tag && !o->destroyPending_ && o->activeInHierarchy()) out.push_back(o.get());
  }
  return out;
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_) {
    if (!o->transform().parent()) out.push_back(o.get());
  }
  return out;
}

void Scene::setLive(bool live) {
  live_ = live;
}

void Scene::flushPending() {
  if (!live_) return;
  // Awake callbacks may create more objects; keep going until nothing new is waiting.
  while (!pendingAwake_.empty()) {
    std::vector<Component*> batch;
    // Taken out by swap because awake can add to pendingAwake_, which would invalidate an
    // iteration over it.
    batch.swap(pendingAwake_);
    for (Component* c : batch) {
      if (c->awakened_) continue;
      GameObject& o = *c->owner_;
      // Components of hidden objects wake when the object is first shown.
      if (!o.activeInHierarchy()) continue;
      // Set before the call, since awake may instantiate something and so re-enter flushPending; a
      // component that is queued twice is still awakened once.
      c->awakened_ = true;
      c->awake();
      // Checked again because awake may have disabled the component, hidden its object or already
      // made it live.
      if (c->enabled_ && !c->live_ && o.activeInHierarchy()) {
        c->live_ = true;
        c->onEnable();
        if (!c->started_) pendingStart_.push_back(c);
      }
    }
  }
}

void Scene::runStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      // A component disabled since it was queued is dropped here without being started. Starts
      // queued by a start callback run in a further round of the same call.
      if (c->started_ || !c->live_) continue;
      c->started_ = true;
      c->start();
    }
  }
}

void Scene::forEachLive(const std::function<void(Component&)>& fn, bool startedOnly) {
  // The count is fixed up front, and indexes are used because fn may grow objects_. The object
  // pointer survives that growth, as the vector holds only owning pointers. live_ is read just
  // before each call, so a component switched off earlier in the pass is skipped.
  std::size_t n = objects_.size();
  for (std::size_t i = 0; i < n; ++i) {
    GameObject* o = objects_[i].get();
    for (std::size_t j = 0; j < o->components_.size(); ++j) {
      Component* c = o->components_[j].get();
      if (c->live_ && (c->started_ || !startedOnly)) fn(*c);
    }
  }
}

int Scene::processDestroys() {
  // Delayed destroys that are due join this frame's batch.
  if (!delayed_.empty()) {
    double now = engine_->time().time();
    for (auto& d : delayed_) {
      // The handle gives null if the object went some other way first; the sweep below then drops
      // the entry along with those just marked.
      if (GameObject* o = d.object.get(); o && d.at <= now + 1e-9) {
        markDestroy(o);
        d.object.reset();
      }
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedDestroy& d) { return !d.object; }),
                   delayed_.end());
  }
  int total = 0;
  while (destroysPending_) {
    // Cleared before the callbacks, so that a destroy requested by onDisable or onDestroy sets it
    // again and gets another round within this call.
    destroysPending_ = false;
    std::vector<GameObject*> batch;
    for (auto& o : objects_) {
      if (o->destroyPending_ && *o->cell_) batch.push_back(o.get());
    }
    Scheduler& sched = engine_->scheduler();
    for (GameObject* o : batch) {
      for (std::size_t j = 0; j < o->components_.size(); ++j) {
        Component* c = o->components_[j].get();
        if (c->live_) {
          c->live_ = false;
          c->onDisable();
        }
        // A component that was awakened but is now disabled still gets onDestroy; one that never
        // woke gets neither callback.
        if (c->awakened_) c->onDestroy();
        // Calls and sequences are matched by owner pointer, so they are cancelled while that
        // pointer still identifies this component.
        sched.cancelAll(c);
        sched.stopAll(c);
      }
    }
    // Only now do the handles go dark, so the callbacks above could still reach each other.
    for (GameObject* o : batch) {
      *o->cell_ = nullptr;
      for (auto& c : o->components_) forgetComponent(c.get());
    }
    for (GameObject* o : batch) {
      Transform* p = o->transform().parent();
      // Detaching happens while both objects still exist. A child whose parent is marked too stays
      // attached to it.
      if (p && !p->gameObject().destroyPending_) o->transform().detachFromParent();
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) {
                                    // The empty cell tells this round's batch from objects marked
                                    // during its callbacks. Those still have a filled cell and
                                    // must stay until their own callbacks have run.
                                    return o->destroyPending_ && !*o->cell_;
                                  }),
                   objects_.end());
    total += static_cast<int>(batch.size());
  }
  return total;
}

void Scene::destroyAll() {
  for (auto& o : objects_) {
    // Marking the roots is enough, as markDestroy descends to the children.
    if (!o->transform().parent()) markDestroy(o.get());
  }
  processDestroys();
  delayed_.clear();
}

void Scene::forgetComponent(Component* c) {
  auto drop = [c](std::vector<Component*>& v) {
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
  };
  drop(pendingAwake_);
  drop(pendingStart_);
}

void Scene::moveRootTo(GameObject* root, Scene& other) {
  if (!root || &other == this) return;
  if (root->transform().parent()) root->transform().setParent(nullptr, true);
  // Collected before anything moves, parents ahead of children, and appended to the other scene in
  // that order, so their callbacks run after those of the objects already there.
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    subtree.push_back(o);
    for (Transform* c : o->transform().children()) collect(&c->gameObject());
  };
  collect(root);
  for (GameObject* o : subtree) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
    if (it == objects_.end()) continue;
    other.objects_.push_back(std::move(*it));
    objects_.erase(it);
    o->scene_ = &other;
    for (auto& c : o->components_) {
      // Read before forgetComponent, which would erase the answer.
      bool wasPendingStart =
          std::find(pendingStart_.begin(), pendingStart_.end(), c.get()) != pendingStart_.end();
      forgetComponent(c.get());
      // Nothing wakes here; the component waits for the other scene's next flushPending.
      if (!c->awakened_) other.pendingAwake_.push_back(c.get());
      if (wasPendingStart) other.pendingStart_.push_back(c.get());
    }
  }
}

}  // namespace platform
