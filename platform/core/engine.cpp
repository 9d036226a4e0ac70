/*
 * Advances the clock, two scenes, the modules and the scheduler through the phases of a frame. The
 * persistent scene stays while the active one can be swapped, and each scene phase reaches the
 * persistent one first. Objects added in one phase are flushed before the next gameplay phase, and
 * marked objects are freed only after drawing, so a pass can finish over them.
 */
#include "platform/core/engine.h"

#include "platform/core/log.h"

namespace platform {

Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)),
      active_(std::make_unique<Scene>(*this, "", -1)),
      scenes_(*this) {
  time_.setFixedDeltaTime(config.fixedDeltaTime);
  // Live from the start, so a template instantiated before the first frame wakes at once.
  persistent_->setLive(true);
  active_->setLive(true);
}

Engine::~Engine() {
  shutdown();
}

void Engine::dontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The whole tree goes, because moveRootTo would cut a lone child off from its parent.
  GameObject* root = &object->transform().root()->gameObject();
  if (&root->scene() == persistent_.get()) return;
  root->scene().moveRootTo(root, *persistent_);
}

void Engine::forEachScene(const std::function<void(Scene&)>& fn) {
  fn(*persistent_);
  fn(*active_);
}

void Engine::frame(double unscaledSeconds) {
  time_.beginFrame(unscaledSeconds);
  for (auto& m : modules_) m->beginFrame(*this);

  forEachScene([](Scene& s) { s.flushPending(); });
  forEachScene([](Scene& s) { s.runStarts(); });

  int steps = 0;
  while (time_.fixedStepDue()) {
    // With the defaults, a 0.5 s frame is owed about 25 steps: 8 run and the rest are dropped.
    if (steps == config_.maxFixedStepsPerFrame) {
      time_.dropFixedBacklog();
      break;
    }
    time_.beginFixedStep();
    forEachScene([](Scene& s) { s.runHook(Scene::Hook::FixedUpdate); });
    float dt = time_.fixedDeltaTime();
    for (auto& m : modules_) m->fixedStep(*this, dt);
    forEachScene([](Scene& s) { s.flushPending(); });
    time_.endFixedStep();
    time_.consumeFixedStep();
    ++steps;
  }

  forEachScene([](Scene& s) {
    s.flushPending();
    s.runStarts();
  });
  forEachScene([](Scene& s) { s.runHook(Scene::Hook::Update); });
  scheduler_.runDue(time_);
  // Objects made in update wake here but start next frame, so they get no lateUpdate or onGui yet.
  forEachScene([](Scene& s) { s.flushPending(); });
  forEachScene([](Scene& s) { s.runHook(Scene::Hook::LateUpdate); });
  for (auto& m : modules_) m->render(*this);
  forEachScene([](Scene& s) { s.runHook(Scene::Hook::OnGui); });
  for (auto& m : modules_) m->gui(*this);

  forEachScene([](Scene& s) { s.processDestroys(); });
  scheduler_.purgeDead();
  for (auto& m : modules_) m->endFrame(*this);
  for (auto& h : endHooks_) h(*this);
  scenes_.endOfFrame();
  time_.endFrame();
}

void Engine::replaceActiveScene(std::unique_ptr<Scene> next) {
  for (auto& m : modules_) m->sceneUnloading(*this, *active_);
  // Runs before the swap, so destroy callbacks still see the old scene as active.
  active_->destroyAll();
  scheduler_.purgeDead();
  active_ = std::move(next);
  active_->setLive(true);
  for (auto& m : modules_) m->sceneActivated(*this, *active_);
  active_->flushPending();
}

void Engine::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  forEachScene([](Scene& s) { s.forEachLive([](Component& c) { c.onApplicationQuit(); }, false); });
  for (auto& m : modules_) m->sceneUnloading(*this, *active_);
  active_->destroyAll();
  persistent_->destroyAll();
  scheduler_.purgeDead();
  for (auto& m : modules_) m->shutdown(*this);
}

GameObject* Engine::find(std::string_view name) const {
  if (GameObject* o = active_->find(name)) return o;
  return persistent_->find(name);
}

}  // namespace platform
