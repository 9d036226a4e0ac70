/*
 * Owns a scene's objects and takes their components through awake, enable, start, per-frame hooks
 * and destruction. New components wait in queues that flushPending and runStarts drain, and
 * runHook calls only those live and started. Hook and kind lists share one sort key, object order
 * then component index, and unlisting leaves holes that are swept later, so a running pass keeps
 * its place. Destruction marks first; processDestroys then runs callbacks, clears handles and
 * frees. A counter shared by all scenes tells cached name and tag look-ups when to refill.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // The engine's scheduler and clock must outlive the scene, since processDestroys may use both.
  destroyAll();
}

GameObject* Scene::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* o = objects_.back().get();
  // Numbers only grow, so objects_ stays in ascending order and a new object's hooks normally go
  // at the end of their lists.
  o->order_ = nextObjectOrder_++;
  structureChanged();
  if (parent) o->transform().setParent(parent, false);
  return o;
}

GameObject* Scene::instantiate(const Template& tmpl, Transform* parent) {
  if (!tmpl.build) return nullptr;
  GameObject* o = tmpl.build(*this);
  if (!o) return nullptr;
  if (parent) o->transform().setParent(parent, false);
  // In a live scene the caller gets back an object whose visible components are already awake;
  // their start still waits for runStarts.
  if (live_) flushPending();
  return o;
}

GameObject* Scene::instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  if (!tmpl.build) return nullptr;
  GameObject* o = tmpl.build(*this);
  if (!o) return nullptr;
  if (parent) o->transform().setParent(parent, false);
  // Set before the flush, so awake already sees the final position and rotation.
  o->transform().setPositionAndRotation(position, rotation);
  if (live_) flushPending();
  return o;
}

void Scene::destroy(GameObject* object, double delaySeconds) {
  if (!object || object->destroyPending_) return;
  if (delaySeconds > 0) {
    // Until the delay is over the object stays unmarked, so it can be found and keeps running. A
    // handle is stored because something else may destroy it sooner.
    delayed_.push_back({object->handle(), engine_->time().time() + delaySeconds});
    return;
  }
  markDestroy(object);
}

// Only sets flags, on the whole subtree, and frees nothing. Setting destroysPending_ from inside a
// destroy callback makes processDestroys go round again.
void Scene::markDestroy(GameObject* object) {
  object->destroyPending_ = true;
  structureChanged();
  destroysPending_ = true;
  for (Transform* c : object->transform().children()) markDestroy(&c->gameObject());
}

// The result is the cache slot's own list: a later look-up may refill or reuse it, so callers must
// not keep the reference.
const std::vector<GameObject*>& Scene::lookup(std::string_view key, bool byTag) const {
  LookupCache* slot = nullptr;
  for (LookupCache& c : lookups_) {
    if (c.byTag == byTag && c.key == key && c.used != 0) {
      slot = &c;
      break;
    }
  }
  if (!slot) {
    // No match, so the least recently used slot is taken over; slots never used have 0 and go
    // first.
    slot = &lookups_[0];
    for (LookupCache& c : lookups_) {
      if (c.used < slot->used) slot = &c;
    }
    slot->byTag = byTag;
    slot->key.assign(key);
    // A stamp the counter does not reach in practice, which forces the refill below.
    slot->stamp = ~std::uint64_t{0};
  }
  slot->used = ++lookupClock_;
  // One change in any scene makes every slot stale, but a slot is rebuilt only when it is next
  // asked for.
  if (slot->stamp != structureCounter_) {
    slot->stamp = structureCounter_;
    slot->objects.clear();
    for (auto& o : objects_) {
      if (o->destroyPending_) continue;
      if ((byTag ? o->tag() : o->name()) == key) slot->objects.push_back(o.get());
    }
  }
  return slot->objects;
}

const std::vector<GameObject*>& Scene::objectsTagged(std::string_view tag) const {
  return lookup(tag, true);
}

const std::vector<GameObject*>& Scene::objectsNamed(std::string_view name) const {
  return lookup(name, false);
}

GameObject* Scene::find(std::string_view name) const {
  for (GameObject* o : objectsNamed(name)) {
    // Tested on each call, because switching an object on or off does not bump the counter and the
    // cached list holds hidden objects too.
    if (o->activeInHierarchy()) return o;
  }
  return nullptr;
}

GameObject* Scene::findAny(std::string_view name) const {
  const std::vector<GameObject*>& named = objectsNamed(name);
  return named.empty() ? nullptr : named.front();
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  for (GameObject* o : objectsTagged(tag)) {
    if (o->activeInHierarchy()) return o;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::findObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* o : objectsTagged(tag)) {
    if (o->activeInHierarchy()) out.push_back(o);
  }
  return out;
}

// Includes roots already marked for destruction but not yet freed.
std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_) {
    if (!o->transform().parent()) out.push_back(o.get());
  }
  return out;
}

void Scene::setLive(bool live) {
  live_ = live;
  structureChanged();
}

void Scene::flushPending() {
  if (!live_) return;
  // Awake callbacks may create more objects; keep going until nothing new is waiting.
  while (!pendingAwake_.empty()) {
    std::vector<Component*> batch;
    // Taken out first, as awake may push to pendingAwake_ while the batch is being walked.
    batch.swap(pendingAwake_);
    for (Component* c : batch) {
      // A nested flush from instantiate, or a switch to active, may have woken it already.
      if (c->awakened_) continue;
      GameObject& o = *c->owner_;
      // Components of hidden objects wake when the object is first shown.
      if (!o.activeInHierarchy()) continue;
      c->awakened_ = true;
      c->awake();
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
      // One switched off before its start just leaves the queue; applyLiveness queues it again
      // when its object is shown.
      if (c->started_ || !c->live_) continue;
      // Set before the call, so hiding and showing the object inside start cannot queue a second
      // one.
      c->started_ = true;
      c->start();
    }
  }
}

void Scene::forEachLive(const std::function<void(Component&)>& fn, bool startedOnly) {
  // Objects created by fn are not visited, while components it adds to an object not yet finished
  // are.
  std::size_t n = objects_.size();
  for (std::size_t i = 0; i < n; ++i) {
    GameObject* o = objects_[i].get();
    for (std::size_t j = 0; j < o->components_.size(); ++j) {
      Component* c = o->components_[j].get();
      if (c->live_ && (c->started_ || !startedOnly)) fn(*c);
    }
  }
}

// --- Hook lists ------------------------------------------------------------------------------

namespace {

// Low bits of a key hold the component index, the rest the object's order: order 3, index 2 gives
// 3 * 1048576 + 2 = 3145730. An index of 1048576 or more would spill into the order.
constexpr int kComponentIndexBits = 20;

void callHook(Component& c, Scene::Hook hook) {
  switch (hook) {
    case Scene::Hook::FixedUpdate:
      c.fixedUpdate();
      break;
    case Scene::Hook::Update:
      c.update();
      break;
    case Scene::Hook::LateUpdate:
      c.lateUpdate();
      break;
    case Scene::Hook::OnGui:
      c.onGui();
      break;
  }
}

}  // namespace

void Scene::listHooks(Component* c) {
  const GameObject& o = *c->owner_;
  std::uint64_t index = 0;
  while (index < o.components_.size() && o.components_[index].get() != c) ++index;
  c->hookKey_ = (o.order_ << kComponentIndexBits) | index;
  const HookEntry entry{c->hookKey_, c};
  for (int h = 0; h < kHookCount; ++h) {
    if (c->unusedHooks_ & (1u << h)) continue;
    HookList& list = hooks_[static_cast<std::size_t>(h)];
    // Inserting now would shift entries under runHook's index, so the newcomer waits for settle.
    if (list.running) {
      list.joining.push_back(entry);
    } else if (list.entries.empty() || list.entries.back().key < entry.key) {
      list.entries.push_back(entry);
    } else {
      // A component added to an object made earlier: it runs in its object's place.
      auto at = std::lower_bound(list.entries.begin(), list.entries.end(), entry.key,
                                 [](const HookEntry& e, std::uint64_t key) { return e.key < key; });
      list.entries.insert(at, entry);
    }
  }
}

void Scene::unlistHooks(Component* c) {
  for (HookList& list : hooks_) {
    // Holes keep their keys, so the list stays sorted and the binary search still works.
    auto at = std::lower_bound(list.entries.begin(), list.entries.end(), c->hookKey_,
                               [](const HookEntry& e, std::uint64_t key) { return e.key < key; });
    if (at != list.entries.end() && at->component == c) {
      // Cleared rather than erased, so a pass in progress keeps its positions.
      at->component = nullptr;
      list.holes = true;
      continue;
    }
    list.joining.erase(std::remove_if(list.joining.begin(), list.joining.end(),
                                      [c](const HookEntry& e) { return e.component == c; }),
                       list.joining.end());
  }
}

// Both steps move entries, so runHook calls this only before and after its loop.
void Scene::settle(HookList& list) {
  if (list.holes) {
    list.holes = false;
    list.entries.erase(std::remove_if(list.entries.begin(), list.entries.end(),
                                      [](const HookEntry& e) { return !e.component; }),
                       list.entries.end());
  }
  if (list.joining.empty()) return;
  auto byKey = [](const HookEntry& a, const HookEntry& b) { return a.key < b.key; };
  std::sort(list.joining.begin(), list.joining.end(), byKey);
  const std::size_t old = list.entries.size();
  list.entries.insert(list.entries.end(), list.joining.begin(), list.joining.end());
  list.joining.clear();
  // Merging is needed only when the two sorted runs overlap: keys 1, 4, 9 joined by 6, 12 must be
  // merged, but joined by 10, 12 they are already in order.
  if (old > 0 && list.entries[old].key < list.entries[old - 1].key) {
    std::inplace_merge(list.entries.begin(), list.entries.begin() + static_cast<long>(old),
                       list.entries.end(), byKey);
  }
}

void Scene::runHook(Hook hook) {
  HookList& list = hooks_[static_cast<std::size_t>(hook)];
  settle(list);
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << static_cast<int>(hook));
  list.running = true;
  // What joins during the pass waits in `joining`, so the list cannot grow or move under us.
  const std::size_t n = list.entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list.entries[i].component;
    // Checked at the moment of the call, so a component switched off earlier in this pass is
    // skipped.
    if (!c || !c->live_ || !c->started_) continue;
    callHook(*c, hook);
    // A component whose unused bit is set once the call returns loses its entry, and later passes
    // no longer visit it.
    if (c->unusedHooks_ & bit) {
      list.entries[i].component = nullptr;
      list.holes = true;
    }
  }
  list.running = false;
  settle(list);
}

// Counts waiting entries as well as listed ones, whether or not they are live or started; holes
// are left out.
std::size_t Scene::hookListSize(Hook hook) const {
  const HookList& list = hooks_[static_cast<std::size_t>(hook)];
  std::size_t n = list.joining.size();
  for (const HookEntry& e : list.entries) n += e.component ? 1 : 0;
  return n;
}

int Scene::processDestroys() {
  // Delayed destroys that are due join this frame's batch.
  if (!delayed_.empty()) {
    double now = engine_->time().time();
    for (auto& d : delayed_) {
      // The small tolerance keeps rounding from putting a due destroy off by a frame.
      if (GameObject* o = d.object.get(); o && d.at <= now + 1e-9) {
        markDestroy(o);
        // An empty handle marks the entry for the erase below, which also drops entries whose
        // object has already gone.
        d.object.reset();
      }
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedDestroy& d) { return !d.object; }),
                   delayed_.end());
  }
  int total = 0;
  // Callbacks may destroy further objects; those form the next round's batch within this same
  // call.
  while (destroysPending_) {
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
        // A component that never woke, such as one on an object never shown, gets no onDestroy.
        if (c->awakened_) c->onDestroy();
        sched.cancelAll(c);
        sched.stopAll(c);
      }
    }
    // Only now do the handles go dark, so the callbacks above could still reach each other.
    for (GameObject* o : batch) {
      *o->cell_ = nullptr;
      // The hook lists, kind lists and queues hold plain pointers, so they must let go before the
      // component is freed.
      for (auto& c : o->components_) forgetComponent(c.get());
    }
    for (GameObject* o : batch) {
      Transform* p = o->transform().parent();
      // A parent that stays must lose its pointer to this child before the child is freed.
      if (p && !p->gameObject().destroyPending_) o->transform().detachFromParent();
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) {
                                    // An object marked during this round's callbacks still has its
                                    // cell set, so it stays for the next round and gets its own
                                    // callbacks.
                                    return o->destroyPending_ && !*o->cell_;
                                  }),
                   objects_.end());
    total += static_cast<int>(batch.size());
    structureChanged();
  }
  return total;
}

// Frees everything at once rather than at the end of the frame. Marking the roots is enough, as
// markDestroy covers their children, and waiting delayed destroys are dropped.
void Scene::destroyAll() {
  for (auto& o : objects_) {
    if (!o->transform().parent()) markDestroy(o.get());
  }
  processDestroys();
  delayed_.clear();
}

void Scene::listComponent(int kind, Component* c) {
  if (kind < 0 || kind >= kListKinds || !c) return;
  const auto bit = static_cast<std::uint8_t>(1u << kind);
  // The bit makes a second listing under the same kind do nothing.
  if (c->listedKinds_ & bit) return;
  c->listedKinds_ |= bit;
  KindList& list = kinds_[static_cast<std::size_t>(kind)];
  // Disorder is only noted here; sorting waits until listed or unlistComponent needs it, so adding
  // many costs one sort.
  if (!list.entries.empty() && list.entries.back().key > c->hookKey_) list.unsorted = true;
  list.entries.push_back({c->hookKey_, c});
  list.changed = true;
}

void Scene::unlistComponent(int kind, Component* c) {
  if (kind < 0 || kind >= kListKinds || !c) return;
  const auto bit = static_cast<std::uint8_t>(1u << kind);
  if (!(c->listedKinds_ & bit)) return;
  c->listedKinds_ &= static_cast<std::uint8_t>(~bit);
  KindList& list = kinds_[static_cast<std::size_t>(kind)];
  auto byKey = [](const HookEntry& a, const HookEntry& b) { return a.key < b.key; };
  if (list.unsorted) {
    std::stable_sort(list.entries.begin(), list.entries.end(), byKey);
    list.unsorted = false;
  }
  // A hole and a later listing of the same component can share a key.
  auto at =
      std::lower_bound(list.entries.begin(), list.entries.end(), HookEntry{c->hookKey_, c}, byKey);
  // Steps past holes with an equal key until the entry still pointing at c turns up.
  for (; at != list.entries.end() && at->key == c->hookKey_; ++at) {
    if (at->component == c) {
      at->component = nullptr;
      list.holes = true;
      list.changed = true;
      return;
    }
  }
}

const std::vector<Component*>& Scene::listed(int kind) {
  static const std::vector<Component*> kNone;
  if (kind < 0 || kind >= kListKinds) return kNone;
  KindList& list = kinds_[static_cast<std::size_t>(kind)];
  // Repeated calls without changes return the same view. After a change the next call rewrites it,
  // so callers should not hold the reference across one.
  if (!list.changed) return list.view;
  if (list.unsorted) {
    std::stable_sort(list.entries.begin(), list.entries.end(),
                     [](const HookEntry& a, const HookEntry& b) { return a.key < b.key; });
    list.unsorted = false;
  }
  if (list.holes) {
    list.entries.erase(std::remove_if(list.entries.begin(), list.entries.end(),
                                      [](const HookEntry& e) { return !e.component; }),
                       list.entries.end());
    list.holes = false;
  }
  list.view.clear();
  for (const HookEntry& e : list.entries) list.view.push_back(e.component);
  list.changed = false;
  return list.view;
}

// Entries are found by hookKey_, so this must run before the component is given a key in another
// scene.
void Scene::forgetComponent(Component* c) {
  unlistHooks(c);
  for (int k = 0; k < kListKinds; ++k) unlistComponent(k, c);
  auto drop = [c](std::vector<Component*>& v) {
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
  };
  drop(pendingAwake_);
  drop(pendingStart_);
}

void Scene::moveRootTo(GameObject* root, Scene& other) {
  if (!root || &other == this) return;
  structureChanged();
  if (root->transform().parent()) root->transform().setParent(nullptr, true);
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    // Parents are collected before their children, so the new order numbers keep parents first.
    subtree.push_back(o);
    for (Transform* c : o->transform().children()) collect(&c->gameObject());
  };
  collect(root);
  for (GameObject* o : subtree) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
    if (it == objects_.end()) continue;
    // Only ownership moves; the object keeps its address, so handles and pointers to it stay
    // valid.
    other.objects_.push_back(std::move(*it));
    objects_.erase(it);
    o->scene_ = &other;
    // A fresh number places it after everything already in the other scene.
    o->order_ = other.nextObjectOrder_++;
    for (auto& c : o->components_) {
      bool wasPendingStart =
          std::find(pendingStart_.begin(), pendingStart_.end(), c.get()) != pendingStart_.end();
      // Read before forgetComponent, which clears these bits and empties the start queue of this
      // component.
      const std::uint8_t listedKinds = c->listedKinds_;
      forgetComponent(c.get());
      other.listHooks(c.get());
      for (int k = 0; k < kListKinds; ++k) {
        if (listedKinds & (1u << k)) other.listComponent(k, c.get());
      }
      // Queued even if it was not waiting here, since a hidden object's components have left the
      // queue; flushPending skips them again while hidden.
      if (!c->awakened_) other.pendingAwake_.push_back(c.get());
      if (wasPendingStart) other.pendingStart_.push_back(c.get());
    }
  }
}

}  // namespace platform
