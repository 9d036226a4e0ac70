#pragma once
// Checked references across objects. A handle reads as missing (nullptr) once its object has
// been destroyed at the end of a frame; it never dangles.

#include <memory>

namespace platform {

class GameObject;

// The cell every handle of one object shares; the object clears it when it is destroyed.
using LivenessCell = std::shared_ptr<GameObject*>;

class ObjectHandle {
 public:
  ObjectHandle() = default;
  explicit ObjectHandle(LivenessCell cell) : cell_(std::move(cell)) {}
  GameObject* get() const { return cell_ ? *cell_ : nullptr; }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectHandle& o) const { return get() == o.get(); }
  void reset() { cell_.reset(); }

 private:
  LivenessCell cell_;
};

// A component reached through its object's liveness: components live and die with their object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(LivenessCell cell, T* ptr) : cell_(std::move(cell)), ptr_(ptr) {}
  template <class U>
  Ref(const Ref<U>& other) : cell_(other.cell()), ptr_(other.raw()) {}
  // Any component converts to a Ref of its own type: Ref<Foo> r = foo;
  Ref(T* ptr);

  T* get() const { return (cell_ && *cell_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  void reset() {
    cell_.reset();
    ptr_ = nullptr;
  }

  const LivenessCell& cell() const { return cell_; }
  T* raw() const { return ptr_; }

 private:
  LivenessCell cell_;
  T* ptr_ = nullptr;
};

}  // namespace platform
