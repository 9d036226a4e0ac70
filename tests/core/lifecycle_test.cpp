/*
 * Pins down when the engine calls components back and when objects appear and vanish. Most tests
 * attach a Recorder that writes its callbacks to a log, drive the engine with explicit frame()
 * calls, and compare the log entries of one object. Others use small components of their own, or
 * handles, which read as missing once their object is gone. Checks made without a frame in between
 * show which effects are immediate, such as hiding and showing, and the others show what waits for
 * a frame or for game time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "recorder.h"

using namespace platform;
using coretest::kFrame;
using coretest::Recorder;

namespace {

// Keeps the entries of one object, in order, without their prefix: for id "c1", "c1:enable"
// becomes "enable". The search from position 0 matches only at the start of the line, and the
// colon stops "c1" from matching an id such as "c10".
std::vector<std::string> only(const std::vector<std::string>& log, const std::string& id) {
  std::vector<std::string> out;
  for (auto& l : log) {
    if (l.rfind(id + ":", 0) == 0) out.push_back(l.substr(id.size() + 1));
  }
  return out;
}

}  // namespace

TEST(Lifecycle, FirstFrameRunsCallbacksInOrder) {
  std::vector<std::string> log;  // outlives the engine, which logs while shutting down
  Engine engine;
  engine.activeScene().createObject("a")->addComponent<Recorder>(log, "a");
  // 0.025 s: exactly one fixed step of 0.02 falls in the first frame.
  engine.frame(0.025);
  // Compares the whole list, so an extra or repeated callback fails as well as a wrong order.
  EXPECT_EQ(only(log, "a"),
            (std::vector<std::string>{"awake", "enable", "start", "fixed", "update", "late"}));
}

TEST(Lifecycle, FixedStepsFollowGameTimeNotFrames) {
  std::vector<std::string> log;  // outlives the engine, which logs while shutting down
  Engine engine;
  engine.activeScene().createObject("a")->addComponent<Recorder>(log, "a");
  for (int i = 0; i < 60; ++i) engine.frame(kFrame);
  auto calls = only(log, "a");
  // The 50th step falls due right at the end of the 60th frame, so rounding lost while adding up
  // frame times could make this 49.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "fixed"), 50);  // 1 s / 0.02 s
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 60);
}

TEST(Lifecycle, InactiveObjectWakesOnlyWhenFirstShown) {
  std::vector<std::string> log;  // outlives the engine, which logs while shutting down
  Engine engine;
  GameObject* o = engine.activeScene().createObject("a");
  o->addComponent<Recorder>(log, "a");
  // Hidden before its first frame. The log staying empty shows that addComponent alone does not
  // call awake, even on an object that is active at that moment.
  o->setActive(false);
  for (int i = 0; i < 3; ++i) engine.frame(kFrame);
  EXPECT_TRUE(log.empty());
  o->setActive(true);
  // Checked with no frame in between: showing the object wakes and enables it at once, while start
  // waits for the next frame.
  EXPECT_EQ(only(log, "a"), (std::vector<std::string>{"awake", "enable"}));
  engine.frame(kFrame);
  EXPECT_EQ(only(log, "a")[2], "start");
  o->setActive(false);
  o->setActive(true);
  auto calls = only(log, "a");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "awake"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 1);
  // Hiding and showing again repeats only the enable, not awake or start.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "enable"), 2);
}

TEST(Lifecycle, HidingAParentDisablesChildrenButNotHiddenOnes) {
  std::vector<std::string> log;  // outlives the engine, which logs while shutting down
  Engine engine;
  Scene& s = engine.activeScene();
  GameObject* parent = s.createObject("p");
  GameObject* shown = s.createObject("c1", &parent->transform());
  GameObject* hidden = s.createObject("c2", &parent->transform());
  shown->addComponent<Recorder>(log, "c1");
  hidden->addComponent<Recorder>(log, "c2");
  // Switched off by its own flag before the first frame, so its component has not woken when the
  // parent is hidden.
  hidden->setActive(false);
  engine.frame(kFrame);
  parent->setActive(false);
  EXPECT_FALSE(shown->activeInHierarchy());
  // Hiding the parent leaves the child's own flag alone, which is how the child knows to come back
  // later.
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(only(log, "c1").back(), "disable");
  EXPECT_TRUE(only(log, "c2").empty());
  log.clear();
  parent->setActive(true);
  EXPECT_EQ(only(log, "c1"), (std::vector<std::string>{"enable"}));
  // Showing the parent does not override the child's own flag, so this one still does not wake.
  EXPECT_TRUE(only(log, "c2").empty());
}

TEST(Lifecycle, DisabledComponentGetsNoUpdates) {
  std::vector<std::string> log;  // outlives the engine, which logs while shutting down
  Engine engine;
  auto* r = engine.activeScene().createObject("a")->addComponent<Recorder>(log, "a");
  engine.frame(kFrame);
  r->setEnabled(false);
  // Cleared after the switch-off, so that the empty log below speaks for the frame alone.
  log.clear();
  engine.frame(kFrame);
  EXPECT_TRUE(log.empty());
  r->setEnabled(true);
  // Enabling again takes effect at once and does not repeat awake.
  EXPECT_EQ(only(log, "a"), (std::vector<std::string>{"enable"}));
}

// Destroys another object during its update; the victim still exists for the rest of the frame.
class Destroyer : public Component {
 public:
  // Held as a handle because update runs again after the victim is gone; get() then returns null
  // and the update does nothing.
  ObjectHandle victim;
  bool sawVictimAfterDestroy = false;
  void update() override {
    if (GameObject* v = victim.get()) {
      scene().destroy(v);
      // Looks the victim up again within the same call, so true means destroy() only marked it.
      sawVictimAfterDestroy = victim.get() != nullptr;
    }
  }
};

TEST(Lifecycle, DestroyedObjectGoesAtEndOfFrameAndHandlesReadMissing) {
  std::vector<std::string> log;  // outlives the engine, which logs while shutting down
  Engine engine;
  Scene& s = engine.activeScene();
  GameObject* victim = s.createObject("victim");
  auto* rec = victim->addComponent<Recorder>(log, "v");
  // Never destroyed directly: it must go along with its parent.
  GameObject* child = s.createObject("child", &victim->transform());
  ObjectHandle victimHandle = victim->handle();
  ObjectHandle childHandle = child->handle();
  Ref<Recorder> recRef(rec);
  auto* d = s.createObject("destroyer")->addComponent<Destroyer>();
  d->victim = victim->handle();
  engine.frame(kFrame);  // start only: Destroyer's first update runs this frame too
  EXPECT_TRUE(d->sawVictimAfterDestroy);
  EXPECT_FALSE(victimHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(recRef.get(), nullptr);
  EXPECT_EQ(s.findAny("victim"), nullptr);
  EXPECT_EQ(s.findAny("child"), nullptr);
  auto calls = only(log, "v");
  // Guards the index below, since size() - 2 would wrap around on a shorter list.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "disable");
  EXPECT_EQ(calls.back(), "destroy");
  engine.frame(kFrame);  // nothing left to reach the destroyed object
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
  Engine engine;
  GameObject* o = engine.activeScene().createObject("a");
  ObjectHandle h = o->handle();
  engine.activeScene().destroy(o, 0.5);
  // 20 frames are about 0.33 s, short of the 0.5 s delay.
  for (int i = 0; i < 20; ++i) engine.frame(kFrame);
  EXPECT_TRUE(h);
  engine.time().setTimeScale(0);
  // A full second of frames at time scale 0 adds no game time, so the countdown stands still.
  for (int i = 0; i < 60; ++i) engine.frame(kFrame);
  EXPECT_TRUE(h);
  engine.time().setTimeScale(1);
  // 15 more frames bring game time to 35/60, about 0.58 s, which is past the delay.
  for (int i = 0; i < 15; ++i) engine.frame(kFrame);
  EXPECT_FALSE(h);
}

TEST(Lifecycle, TemplateCopiesWakeAfterTheBuilderFilledThem) {
  struct Seen : Component {
    int value = 0;
    // Tells the failures apart: -1 means awake did not run, and 0 means it ran before the builder
    // set the value.
    int seenInAwake = -1;
    void awake() override { seenInAwake = value; }
  };
  Engine engine;
  Template t{"thing", [](Scene& s) {
               GameObject* o = s.createObject("thing");
               o->addComponent<Seen>()->value = 7;
               return o;
             }};
  GameObject* a = engine.activeScene().instantiate(t, Vec3(1, 2, 3), math::identity());
  GameObject* b = engine.activeScene().instantiate(t);
  EXPECT_NE(a, b);
  // No frame has run in this test, so awake must have come after the builder finished but before
  // instantiate returned.
  EXPECT_EQ(a->getComponent<Seen>()->seenInAwake, 7);  // woken during instantiate
  EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
}

TEST(Lifecycle, PersistentObjectsSurviveSceneLoads) {
  Engine engine;
  engine.scenes().add("one", [](SceneBuild& b) { b.scene().createObject("in-one"); });
  engine.scenes().add("two", [](SceneBuild& b) { b.scene().createObject("in-two"); });
  engine.scenes().load("one");
  engine.frame(kFrame);
  GameObject* keeper = engine.activeScene().createObject("keeper");
  engine.dontDestroyOnLoad(keeper);
  // Kept as a handle because the object is gone after the next load, when a plain pointer would
  // dangle.
  ObjectHandle inOne = engine.activeScene().find("in-one")->handle();
  engine.scenes().load("two");
  engine.frame(kFrame);
  EXPECT_EQ(engine.activeScene().name(), "two");
  EXPECT_FALSE(inOne);
  // Searched through the engine and not the active scene, as the keeper need not belong to scene
  // "two".
  EXPECT_NE(engine.find("keeper"), nullptr);
  EXPECT_NE(engine.find("in-two"), nullptr);
}

TEST(Lifecycle, ShutdownCallsQuitThenDestroysEverything) {
  struct Quitter : Component {
    std::vector<std::string>* log;
    void onApplicationQuit() override { log->push_back("quit"); }
    void onDestroy() override { log->push_back("destroy"); }
  };
  std::vector<std::string> log;
  {
    // The inner block destroys the engine before the check; the log sits outside it because
    // callbacks still write to it during that shutdown.
    Engine engine;
    engine.activeScene().createObject("q")->addComponent<Quitter>()->log = &log;
    engine.frame(kFrame);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"quit", "destroy"}));
}
