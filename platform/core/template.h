#pragma once
// A template builds a fresh object tree; "create a copy" calls it. Builders set every field
// before returning; the created callbacks run after the builder returns.

#include <functional>
#include <string>

namespace platform {

class GameObject;
class Scene;

struct Template {
  std::string name;
  std::function<GameObject*(Scene&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace platform
