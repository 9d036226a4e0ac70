#pragma once
// A scene: the objects of one loaded level or menu. Objects are kept in creation order, which
// is also the order their callbacks run in. A scene that is still being built (a background
// load) is not live: nothing in it gets callbacks until it is activated.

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

  // Engine side.
  void setLive(bool live);
  // Runs created (awake) and enable callbacks of everything made since the last call.
  void flushPending();
  void runStarts();
  // Calls fn for every live component, in creation order, skipping objects made during the
  // pass. The component list of an object is re-read each time, so adding is safe.
  void forEachLive(const std::function<void(Component&)>& fn, bool startedOnly = true);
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
