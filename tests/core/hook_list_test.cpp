// The per-frame hooks run from lists of the components that override them: the order, the
// joining and leaving of components and objects, and objects moved between scenes must be
// exactly what a pass over every component would give.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "recorder.h"

using coretest::kFrame;
using coretest::Recorder;
using platform::Scene;

namespace {

// Overrides no per-frame hook.
struct Quiet : platform::Component {};

// Updates only, and on its first update may make a new object with a Recorder.
struct Spawner : platform::Component {
  std::vector<std::string>* log = nullptr;
  bool spawned = false;
  void update() override {
    log->push_back("spawner:update");
    if (spawned) return;
    spawned = true;
    scene().createObject("late")->addComponent<Recorder>(*log, "late");
  }
};

std::vector<std::string> updatesOf(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& s : log) {
    if (s.size() > 7 && s.compare(s.size() - 7, 7, ":update") == 0) out.push_back(s);
  }
  return out;
}

}  // namespace

TEST(HookLists, OnlyOverridersStayListedAfterTheirFirstCall) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still logs
  platform::Engine engine;
  Scene& scene = engine.activeScene();
  for (int i = 0; i < 50; ++i) scene.createObject("q")->addComponent<Quiet>();
  scene.createObject("r")->addComponent<Recorder>(log, "r");
  engine.frame(kFrame);
  engine.frame(kFrame);
  EXPECT_EQ(scene.hookListSize(Scene::Hook::Update), 1u);
  EXPECT_EQ(scene.hookListSize(Scene::Hook::LateUpdate), 1u);
  EXPECT_EQ(scene.hookListSize(Scene::Hook::OnGui), 0u);  // Recorder has no onGui
}

TEST(HookLists, ComponentAddedLaterRunsInItsObjectsPlace) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still logs
  platform::Engine engine;
  Scene& scene = engine.activeScene();
  auto* a = scene.createObject("a");
  a->addComponent<Recorder>(log, "a1");
  scene.createObject("b")->addComponent<Recorder>(log, "b");
  engine.frame(kFrame);
  a->addComponent<Recorder>(log, "a2");
  engine.frame(kFrame);  // a2 starts here
  log.clear();
  engine.frame(kFrame);
  EXPECT_EQ(updatesOf(log), (std::vector<std::string>{"a1:update", "a2:update", "b:update"}));
}

TEST(HookLists, ObjectMadeDuringAPassWaitsForTheNextFrame) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still logs
  platform::Engine engine;
  Scene& scene = engine.activeScene();
  scene.createObject("s")->addComponent<Spawner>()->log = &log;
  scene.createObject("z")->addComponent<Recorder>(log, "z");
  engine.frame(kFrame);
  EXPECT_EQ(updatesOf(log), (std::vector<std::string>{"spawner:update", "z:update"}));
  log.clear();
  engine.frame(kFrame);
  // The newest object runs last, after every older one.
  EXPECT_EQ(updatesOf(log),
            (std::vector<std::string>{"spawner:update", "z:update", "late:update"}));
}

TEST(HookLists, DisabledHiddenAndDestroyedComponentsLeaveAndReturn) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still logs
  platform::Engine engine;
  Scene& scene = engine.activeScene();
  auto* a = scene.createObject("a");
  auto* ra = a->addComponent<Recorder>(log, "a");
  auto* b = scene.createObject("b");
  b->addComponent<Recorder>(log, "b");
  auto* c = scene.createObject("c");
  c->addComponent<Recorder>(log, "c");
  engine.frame(kFrame);

  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> updates;
  };
  std::vector<Case> cases = {
      {"a disabled", [&] { ra->setEnabled(false); }, {"b:update", "c:update"}},
      {"a enabled again", [&] { ra->setEnabled(true); }, {"a:update", "b:update", "c:update"}},
      {"b hidden", [&] { b->setActive(false); }, {"a:update", "c:update"}},
      {"b shown again", [&] { b->setActive(true); }, {"a:update", "b:update", "c:update"}},
      {"a destroyed", [&] { scene.destroy(a); }, {"a:update", "b:update", "c:update"}},
      {"a gone", [] {}, {"b:update", "c:update"}},
  };
  for (const Case& k : cases) {
    k.change();
    log.clear();
    engine.frame(kFrame);
    EXPECT_EQ(updatesOf(log), k.updates) << k.what;
  }
  EXPECT_EQ(scene.hookListSize(Scene::Hook::Update), 2u);
}

TEST(HookLists, KeptObjectsJoinTheListsOfTheSceneTheyAreIn) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still logs
  platform::Engine engine;
  auto* kept = engine.activeScene().createObject("kept");
  kept->addComponent<Recorder>(log, "kept");
  engine.activeScene().createObject("local")->addComponent<Recorder>(log, "local");
  engine.frame(kFrame);
  engine.dontDestroyOnLoad(kept);
  EXPECT_EQ(engine.activeScene().hookListSize(Scene::Hook::Update), 1u);
  EXPECT_EQ(engine.persistentScene().hookListSize(Scene::Hook::Update), 1u);
  log.clear();
  engine.frame(kFrame);
  // The persistent scene runs first.
  EXPECT_EQ(updatesOf(log), (std::vector<std::string>{"kept:update", "local:update"}));

  engine.replaceActiveScene(std::make_unique<Scene>(engine, "next", 1));
  engine.activeScene().createObject("fresh")->addComponent<Recorder>(log, "fresh");
  engine.frame(kFrame);
  log.clear();
  engine.frame(kFrame);
  EXPECT_EQ(updatesOf(log), (std::vector<std::string>{"kept:update", "fresh:update"}));
}
