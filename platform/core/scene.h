#pragma once
// A scene: the objects of one loaded level or menu. Objects are kept in creation order, which
// is also the order their callbacks run in. A scene that is still being built (a background
// load) is not live: nothing in it gets callbacks until it is activated.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/template.h"

namespace platform {

class Engine;

class Scene {
 public:
  // The per-frame hooks, each run from a list of the components that override it.
  enum class Hook : std::uint8_t { FixedUpdate = 0, Update = 1, LateUpdate = 2, OnGui = 3 };
  static constexpr int kHookCount = 4;

  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return *engine_; }
  bool live() const { return live_; }

  // A new active object, a root unless a parent is given (local values then start at zero).
  GameObject* createObject(std::string name, Transform* parent = nullptr);
  // Builds a copy from the template and places it (world position and rotation).
  GameObject* instantiate(const Template& tmpl, Transform* parent = nullptr);
  GameObject* instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  // The object and its children go at the end of this frame (or after delay seconds of game
  // time). Destroying twice is harmless.
  void destroy(GameObject* object, double delaySeconds = 0);

  // Active objects only, like a player would see them.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
  // Any object, active or not, by name (for builders and tests).
  GameObject* findAny(std::string_view name) const;
  // Every object of that tag or name that is not being destroyed, shown or hidden, in creation
  // order; the caller checks activeInHierarchy. Kept from one call to the next until the
  // structure changes (structureStamp), so a per-frame look-up costs no scan and no allocation.
  // The reference holds until the next look-up of this scene.
  const std::vector<GameObject*>& objectsTagged(std::string_view tag) const;
  const std::vector<GameObject*>& objectsNamed(std::string_view name) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
      for (T* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
  }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> roots() const;

  // A counter, shared by every scene, that moves on whenever an object is made, marked for
  // destruction, destroyed, moved between scenes or re-parented, a component is added, or a
  // scene is activated: a cache of "which objects carry what, where" is still good while it
  // has not moved.
  static std::uint64_t structureStamp() { return structureCounter_; }
  static void structureChanged() { ++structureCounter_; }

  // Engine side.
  void setLive(bool live);
  // Runs created (awake) and enable callbacks of everything made since the last call.
  void flushPending();
  void runStarts();
  // Calls fn for every live component, in creation order, skipping objects made during the
  // pass. The component list of an object is re-read each time, so adding is safe.
  void forEachLive(const std::function<void(Component&)>& fn, bool startedOnly = true);
  // The same pass for one per-frame hook, over the components listed for it: those whose class
  // overrides it (a component is dropped the first time the base version runs). Order, the
  // live-and-started rule and the skipping of what joins during the pass are forEachLive's.
  void runHook(Hook hook);
  // How many components the hook's list holds now (for tests and benchmarks).
  std::size_t hookListSize(Hook hook) const;

  // Components another module reads every frame (the renderer's mesh renderers, level-of-detail
  // groups and lights), listed by kind while they are live, so that module walks them alone
  // instead of looking at every component. A kind is a small number the reading module owns;
  // listing twice, or unlisting what is not listed, changes nothing. Moving an object to another
  // scene moves its listings with it.
  static constexpr int kListKinds = 4;
  void listComponent(int kind, Component* c);
  void unlistComponent(int kind, Component* c);
  // The listed components of a kind, in creation order (object, then component index). The
  // reference holds until the next change of that kind's listings.
  const std::vector<Component*>& listed(int kind);
  // Destroys what was marked; returns how many objects went.
  int processDestroys();
  // Destroys everything at once (scene unload or quit). No disable callbacks run for objects
  // that were never awakened.
  void destroyAll();
  // Moves a root object (and its subtree) into another scene, keeping its state.
  void moveRootTo(GameObject* root, Scene& other);

 private:
  friend class GameObject;
  friend class Component;
  void markDestroy(GameObject* object);
  void pendingAwake(Component* c) { pendingAwake_.push_back(c); }
  void pendingStart(Component* c) { pendingStart_.push_back(c); }
  void forgetComponent(Component* c);
  // Hook lists: entries sorted by Component::hookKey_. While a pass runs, joiners wait in
  // `joining` and leavers leave a null behind; both are settled before and after each pass.
  struct HookEntry {
    std::uint64_t key;
    Component* component;
  };
  struct HookList {
    std::vector<HookEntry> entries;
    std::vector<HookEntry> joining;
    bool holes = false;
    bool running = false;
  };
  void listHooks(Component* c);
  void unlistHooks(Component* c);
  static void settle(HookList& list);
  // Listings of one kind: entries kept in key order once `unsorted` is settled; an unlisted
  // entry leaves a null behind until the next read.
  struct KindList {
    std::vector<HookEntry> entries;
    std::vector<Component*> view;
    bool unsorted = false;
    bool holes = false;
    bool changed = false;
  };
  std::array<KindList, kListKinds> kinds_;
  static inline std::uint64_t structureCounter_ = 0;
  // A few recent look-ups by tag or name, least recently used replaced first.
  struct LookupCache {
    bool byTag = false;
    std::string key;
    std::uint64_t stamp = ~std::uint64_t{0};
    std::uint64_t used = 0;
    std::vector<GameObject*> objects;
  };
  const std::vector<GameObject*>& lookup(std::string_view key, bool byTag) const;
  mutable std::array<LookupCache, 8> lookups_;
  mutable std::uint64_t lookupClock_ = 0;
  std::uint64_t nextObjectOrder_ = 1;
  std::array<HookList, kHookCount> hooks_;

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  struct DelayedDestroy {
    ObjectHandle object;
    double at;
  };
  std::vector<DelayedDestroy> delayed_;
  bool destroysPending_ = false;
};

}  // namespace platform
