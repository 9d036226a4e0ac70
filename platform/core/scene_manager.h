#pragma once
// The build list of named scenes and loading between them. A load replaces the active scene at
// the end of a frame. A background load runs its builder's steps one per frame, reporting
// progress 0 ... 0.9; it then waits at 0.9 until activation is allowed, and reads 1 once the
// new scene is active. Objects moved to the persistent scene survive every load.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;
class Scene;

// Handed to a scene builder: the scene being filled, and a way to split the work into steps
// (each step runs in its own frame during a background load).
class SceneBuild {
 public:
  explicit SceneBuild(Scene& scene) : scene_(scene) {}
  Scene& scene() const { return scene_; }
  void then(std::function<void(Scene&)> step) { steps_.push_back(std::move(step)); }

 private:
  friend class SceneManager;
  Scene& scene_;
  std::vector<std::function<void(Scene&)>> steps_;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}
  ~SceneManager();

  // Appends to the build list; the position is the order of adding, from 0.
  int add(std::string name, SceneBuilder builder);
  int count() const { return static_cast<int>(list_.size()); }
  int indexOf(const std::string& name) const;  // -1 when absent
  const std::string& nameAt(int index) const;

  // Both return false (and log) for a scene not in the build list.
  bool load(const std::string& name);
  bool load(int index);
  std::shared_ptr<AsyncLoad> loadAsync(const std::string& name);
  std::shared_ptr<AsyncLoad> loadAsync(int index);
  bool loading() const { return pending_ != nullptr; }

  // Engine side, at the end of each frame: advance a background load, switch scenes.
  void endOfFrame();

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  struct Pending {
    int index;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneBuild> build;
    std::shared_ptr<AsyncLoad> op;
    std::size_t stepsDone = 0;
    bool immediate = false;
    bool started = false;
  };
  void begin(int index, bool immediate, std::shared_ptr<AsyncLoad> op);
  bool runOneStep(Pending& p);
  void activate();

  Engine& engine_;
  std::vector<Entry> list_;
  std::unique_ptr<Pending> pending_;
};

}  // namespace platform
