#pragma once
// Base of every component. The engine calls the virtual hooks at fixed moments of the frame:
//   awake        once, when the object is first active in the hierarchy ("created")
//   onEnable     each time the component becomes live (object active and component enabled)
//   start        once, before its first update
//   fixedUpdate  each fixed step, then the physics step and its trigger/collision events
//   update, lateUpdate, onGui  once per frame in that order (timed calls run between update
//                and lateUpdate)
//   onDisable    each time it stops being live; also before it is destroyed
//   onDestroy    once, at the end of the frame in which its object was destroyed
// Physics events arrive after each physics step, never inside it, so a handler may destroy or
// create objects freely (destruction waits for the end of the frame anyway).
//
// The four per-frame hooks (fixedUpdate, update, lateUpdate, onGui) run only for components
// whose class overrides them: the base versions note that they were reached, and the scene
// drops the component from that hook's list after this first call. So an override must never
// call Component::update() (or the other three) of the base class.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace platform {

class GameObject;
class Transform;
class Scene;
class Engine;
class Time;
class Random;
class Collider;
struct Collision;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  const Time& time() const;
  Random& random() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // The object is active in the hierarchy and this component is enabled.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool awakened() const { return awakened_; }

  // Callbacks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() { unusedHooks_ |= 1u << 0; }
  virtual void update() { unusedHooks_ |= 1u << 1; }
  virtual void lateUpdate() { unusedHooks_ |= 1u << 2; }
  virtual void onGui() { unusedHooks_ |= 1u << 3; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationQuit() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  // A solid collider pair starts touching, and later stops touching (or one side leaves the
  // world: hidden, disabled or destroyed). Each pair that started gets exactly one exit; the
  // exit's Collision carries no contact points or velocities.
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onCollisionExit(const Collision& /*collision*/) {}

  // Delayed and repeating calls by name, in game time (real time when asked). A repeating call
  // whose interval is shorter than a frame runs as many times as are due in that frame.
  void invoke(const std::string& name, double delay, std::function<void()> fn,
              bool realTime = false);
  void invokeRepeating(const std::string& name, double delay, double interval,
                       std::function<void()> fn, bool realTime = false);
  void cancelInvoke(const std::string& name);
  void cancelInvoke();  // every call of this component
  bool isInvoking(const std::string& name) const;

  // Timed sequences: coroutines that co_await WaitSeconds / WaitRealSeconds / WaitFrames. The
  // first part runs at once; the rest is resumed after update each frame. A sequence stops when
  // its object is hidden or destroyed.
  SequenceId startSequence(Sequence sequence);
  void stopSequence(SequenceId id);
  void stopAllSequences();

  // The liveness cell of this component's object, for building Ref<T>.
  LivenessCell liveness() const;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool live_ = false;  // the last of onEnable/onDisable that was called was onEnable
  // Bit n: the base version of per-frame hook n (Scene::Hook) ran, so the class has no override.
  std::uint8_t unusedHooks_ = 0;
  // Bit n: listed in its scene under kind n (Scene::listComponent).
  std::uint8_t listedKinds_ = 0;
  // Place in its scene's hook lists: the object's creation order, then the component's index.
  std::uint64_t hookKey_ = 0;
};

template <class T>
Ref<T>::Ref(T* ptr) : cell_(ptr ? ptr->liveness() : nullptr), ptr_(ptr) {}

}  // namespace platform
