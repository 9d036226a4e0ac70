/*
 * Checks scene loading: staged background loads, when their objects wake, and how unknown scenes
 * are refused. Builders registered with add() run when a load asks for them, and steps queued with
 * then() let the work spread over frames. Each load is followed by engine frames before its result
 * is read.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using namespace platform;
using coretest::kFrame;

namespace {
// Lives for the whole process like the game's static values.
int gCarriedAcrossLoads = 0;
}  // namespace

TEST(SceneLoad, BackgroundLoadReportsRisingProgressThenWaitsAtNinetyPercent) {
  Engine engine;
  engine.scenes().add("start", [](SceneBuild& b) { b.scene().createObject("splash"); });
  engine.scenes().add("menu", [](SceneBuild& b) {
    for (int i = 0; i < 5; ++i) {
      b.then([i](Scene& s) { s.createObject("part" + std::to_string(i)); });
    }
  });
  // Scenes are numbered in the order they were added, so 0 is "start" and "menu" is 1.
  engine.scenes().load(0);
  engine.frame(kFrame);
  gCarriedAcrossLoads = 42;

  auto op = engine.scenes().loadAsync("menu");
  ASSERT_TRUE(op);
  // Holds the finished scene back until the flag is set again below.
  op->allowSceneActivation = false;
  std::vector<float> seen;
  // More frames than the five queued steps need, so progress has settled by the last one.
  for (int i = 0; i < 12; ++i) {
    engine.frame(kFrame);
    seen.push_back(op->progress());
  }
  EXPECT_EQ(engine.activeScene().name(), "start");  // the old scene keeps running meanwhile
  EXPECT_FALSE(op->isDone());
  int rising = 0;
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], seen[i - 1]);
    if (seen[i] > seen[i - 1]) ++rising;
  }
  // Counts rises between recorded frames only; the one from zero to the first reading is not
  // included.
  EXPECT_GE(rising, 4);  // real progress over several frames, not a jump
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);

  op->allowSceneActivation = true;
  engine.frame(kFrame);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(engine.activeScene().name(), "menu");
  EXPECT_EQ(engine.activeScene().buildIndex(), 1);
  EXPECT_NE(engine.find("part4"), nullptr);
  EXPECT_EQ(engine.find("splash"), nullptr);
  EXPECT_EQ(gCarriedAcrossLoads, 42);
}

TEST(SceneLoad, ObjectsOfAStagedSceneGetNoCallbacksBeforeActivation) {
  std::vector<std::string> log;  // outlives the engine, which logs while shutting down
  Engine engine;
  engine.scenes().add("a", [&log](SceneBuild& b) {
    b.scene().createObject("r")->addComponent<coretest::Recorder>(log, "r");
    // An empty step, so the build has queued work after the object already exists.
    b.then([](Scene&) {});
  });
  auto op = engine.scenes().loadAsync("a");
  op->allowSceneActivation = false;
  for (int i = 0; i < 5; ++i) engine.frame(kFrame);
  // The Recorder is in the staged scene by now, so an early awake would show here.
  EXPECT_TRUE(log.empty());
  op->allowSceneActivation = true;
  engine.frame(kFrame);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "r:awake");
}

TEST(SceneLoad, UnknownScenesAreRefused) {
  Engine engine;
  engine.scenes().add("only", [](SceneBuild&) {});
  EXPECT_FALSE(engine.scenes().load("missing"));
  // Only index 0 exists, so both 3 and -1 are out of range; load answers false and loadAsync a
  // null pointer.
  EXPECT_FALSE(engine.scenes().load(3));
  EXPECT_EQ(engine.scenes().loadAsync(-1), nullptr);
  EXPECT_EQ(engine.scenes().indexOf("only"), 0);
}
