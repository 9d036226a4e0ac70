/*
 * Keeps an ordered list of scene builders and works through one pending load at the end of a
 * frame. Both kinds of request meet in begin, which only fills the pending slot; building starts
 * in endOfFrame. From there runOneStep builds and activate hands the finished scene to the engine,
 * while a background caller watches and gates it through the shared AsyncLoad.
 */
#include "platform/core/scene_manager.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

// Defined here because the header only forward-declares Scene, and destroying a pending load needs
// the complete type.
SceneManager::~SceneManager() = default;

int SceneManager::add(std::string name, SceneBuilder builder) {
  list_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(list_.size()) - 1;
}

int SceneManager::indexOf(const std::string& name) const {
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The reference points into the list, so a later add may invalidate it. A bad index gives a shared
// empty string.
const std::string& SceneManager::nameAt(int index) const {
  static const std::string none;
  if (index < 0 || index >= count()) return none;
  return list_[static_cast<std::size_t>(index)].name;
}

bool SceneManager::load(const std::string& name) {
  int i = indexOf(name);
  if (i < 0) {
    log::error("scene \"" + name + "\" is not in the build list");
    return false;
  }
  return load(i);
}

bool SceneManager::load(int index) {
  if (index < 0 || index >= count()) {
    log::error("no scene at build position " + std::to_string(index));
    return false;
  }
  begin(index, true, std::make_shared<AsyncLoad>());
  return true;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(const std::string& name) {
  int i = indexOf(name);
  if (i < 0) {
    log::error("scene \"" + name + "\" is not in the build list");
    return nullptr;
  }
  return loadAsync(i);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int index) {
  if (index < 0 || index >= count()) {
    log::error("no scene at build position " + std::to_string(index));
    return nullptr;
  }
  auto op = std::make_shared<AsyncLoad>();
  begin(index, false, op);
  return op;
}

void SceneManager::begin(int index, bool immediate, std::shared_ptr<AsyncLoad> op) {
  // There is one slot, so the newer request wins: the older scene is dropped as built so far, and
  // its AsyncLoad stays not done.
  if (pending_)
    log::warning("scene load of \"" + pending_->op->name_ + "\" replaced by a newer one");
  auto p = std::make_unique<Pending>();
  p->index = index;
  p->immediate = immediate;
  p->op = std::move(op);
  p->op->name_ = list_[static_cast<std::size_t>(index)].name;
  pending_ = std::move(p);
}

bool SceneManager::runOneStep(Pending& p) {
  if (!p.started) {
    p.started = true;
    p.scene =
        std::make_unique<Scene>(engine_, list_[static_cast<std::size_t>(p.index)].name, p.index);
    p.build = std::make_unique<SceneBuild>(*p.scene);
    list_[static_cast<std::size_t>(p.index)].builder(*p.build);
    p.stepsDone = 0;
  } else if (p.stepsDone < p.build->steps_.size()) {
    // Copied because adding a step can reallocate steps_, which would destroy the function while
    // it runs.
    auto step = p.build->steps_[p.stepsDone];  // a step may add further steps
    step(*p.scene);
    p.stepsDone++;
  }
  bool finished = p.stepsDone >= p.build->steps_.size();
  float total = 1.0f + static_cast<float>(p.build->steps_.size());
  float done = 1.0f + static_cast<float>(p.stepsDone);
  // The builder call counts as one unit, so three steps report 0.225, 0.45, 0.675, then 0.9. A
  // step that adds others raises the total, and the figure can drop.
  p.op->progress_ = finished ? 0.9f : 0.9f * done / total;
  return finished;
}

void SceneManager::endOfFrame() {
  if (!pending_) return;
  Pending& p = *pending_;
  if (p.immediate) {
    while (!runOneStep(p)) {
    }
  } else if (!(p.started && p.stepsDone >= p.build->steps_.size())) {
    runOneStep(p);
    return;  // activation waits for a later frame, so 0.9 is seen at least once
  }
  if (p.op->allowSceneActivation) activate();
}

void SceneManager::activate() {
  // Emptying the slot first means a load requested during the switch is queued as a new one, not
  // overwritten.
  std::unique_ptr<Pending> p = std::move(pending_);
  p->build.reset();
  engine_.replaceActiveScene(std::move(p->scene));
  // The old scene and the new one's build scratch (a city's light bake is tens of MB) are gone
  // by now, but glibc keeps freed memory mapped until asked to hand it back.
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  p->op->progress_ = 1.0f;
  p->op->done_ = true;
}

}  // namespace platform
