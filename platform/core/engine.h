#pragma once
// The frame loop. One frame, in order:
//   modules' beginFrame (input) -> created callbacks -> first-frame (start) callbacks ->
//   fixed steps (each: fixedUpdate, modules' fixedStep = physics step and its events) ->
//   update -> due timed calls and sequences -> lateUpdate -> modules' render ->
//   onGui, modules' gui -> destroys -> modules' endFrame -> scene switch.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace platform {

struct EngineConfig {
  std::uint64_t seed = 1;
  float fixedDeltaTime = 0.02f;
  // At most this many fixed steps per frame; the rest of a long frame's backlog is dropped.
  int maxFixedStepsPerFrame = 8;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Moves the root of the object's tree into the persistent scene.
  void dontDestroyOnLoad(GameObject* object);

  // Modules are owned by the engine and called in the order added.
  template <class T>
  T* addModule(std::unique_ptr<T> module) {
    T* raw = module.get();
    modules_.push_back(std::move(module));
    byType_[std::type_index(typeid(T))] = raw;
    return raw;
  }
  template <class T>
  T* module() const {
    auto it = byType_.find(std::type_index(typeid(T)));
    return it == byType_.end() ? nullptr : static_cast<T*>(it->second);
  }
  const std::vector<std::unique_ptr<EngineModule>>& modules() const { return modules_; }

  // Runs one frame that took unscaledSeconds of real time.
  void frame(double unscaledSeconds);
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Application-quit callbacks, then everything is destroyed. Safe to call twice.
  void shutdown();

  // Looks in the active scene, then the persistent one.
  GameObject* find(std::string_view name) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    if (T* t = active_->findObjectOfType<T>(includeInactive)) return t;
    return persistent_->findObjectOfType<T>(includeInactive);
  }

  // Scene manager side.
  void replaceActiveScene(std::unique_ptr<Scene> next);
  // Hooks the app may add (for reports, scripted input): called at the end of each frame.
  void addEndOfFrameHook(std::function<void(Engine&)> hook) {
    endHooks_.push_back(std::move(hook));
  }

 private:
  void forEachScene(const std::function<void(Scene&)>& fn);

  EngineConfig config_;
  Time time_;
  Random random_;
  Scheduler scheduler_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::unordered_map<std::type_index, EngineModule*> byType_;
  std::vector<std::function<void(Engine&)>> endHooks_;
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace platform
