/*
 * Advances an engine by fixed frame lengths and checks when delayed calls, repeating calls and
 * coroutine sequences run. Each test builds its own Engine, attaches a component to an object in
 * the active scene, registers work through that component, then moves time on with runSeconds or
 * engine.frame. No test sleeps: the waits, real-time ones included, are expected to follow the
 * frame lengths passed in. Handlers report through local counters captured by reference, sequences
 * through the component's list of steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "recorder.h"

using namespace platform;
using coretest::kFrame;

namespace {

struct Host : Component {};

Host* makeHost(Engine& e) {
  return e.activeScene().createObject("host")->addComponent<Host>();
}

// Rounds to the nearest whole frame, since the division can land just under an integer and a plain
// cast would lose a frame. 0.55 s at 60 Hz gives 33 frames.
void runSeconds(Engine& e, double seconds, double frame) {
  int frames = static_cast<int>(std::lround(seconds / frame));
  for (int i = 0; i < frames; ++i) e.frame(frame);
}

}  // namespace

class RepeatingRate : public ::testing::TestWithParam<double> {};

// The drive tick leans on this: 100 calls per second of game time at any frame rate.
TEST_P(RepeatingRate, HundredthSecondCallRunsHundredTimesPerSecond) {
  double frame = GetParam();
  Engine engine;
  Host* h = makeHost(engine);
  engine.frame(frame);  // created + started
  int calls = 0;
  // The interval can be shorter than a frame: at 0.1 s per frame, ten calls fall due in each one,
  // so the scheduler has to catch up rather than call once per frame.
  h->invokeRepeating("tick", 0.01, 0.01, [&] { ++calls; });
  runSeconds(engine, 1.0, frame);
  EXPECT_NEAR(calls, 100, 1);
  runSeconds(engine, 1.0, frame);
  EXPECT_NEAR(calls, 200, 1);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RepeatingRate,
                         ::testing::Values(1.0 / 30, 1.0 / 60, 1.0 / 144, 1.0 / 200, 0.1));

TEST(Scheduler, DelayedCallRunsOnceAfterItsDelay) {
  Engine engine;
  Host* h = makeHost(engine);
  int calls = 0;
  h->invoke("later", 0.5, [&] { ++calls; });
  EXPECT_TRUE(h->isInvoking("later"));
  runSeconds(engine, 0.45, kFrame);
  EXPECT_EQ(calls, 0);
  // 27 frames have run (0.45 s); these 6 bring the total to 0.55 s, just past the 0.5 s delay.
  runSeconds(engine, 0.1, kFrame);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(h->isInvoking("later"));
  runSeconds(engine, 1.0, kFrame);
  EXPECT_EQ(calls, 1);
}

TEST(Scheduler, CancelByNameLeavesOtherCalls) {
  Engine engine;
  Host* h = makeHost(engine);
  int a = 0, b = 0;
  h->invokeRepeating("a", 0, 0.1, [&] { ++a; });
  h->invokeRepeating("b", 0, 0.1, [&] { ++b; });
  runSeconds(engine, 0.5, kFrame);
  h->cancelInvoke("a");
  int aAtCancel = a, bAtCancel = b;
  runSeconds(engine, 0.5, kFrame);
  EXPECT_EQ(a, aAtCancel);
  EXPECT_GT(b, bAtCancel);
  // Without a name, it cancels what the component still has pending, here "b".
  h->cancelInvoke();
  EXPECT_FALSE(h->isInvoking("b"));
}

TEST(Scheduler, HandlerMayCancelItselfAndAddNewCalls) {
  Engine engine;
  Host* h = makeHost(engine);
  int calls = 0, chained = 0;
  h->invokeRepeating("self", 0, 0.01, [&] {
    if (++calls == 3) {
      // Cancels from inside the running call. The next line still reads the captured h, so the
      // handler must outlive its own cancellation. A 60 Hz frame can owe two 0.01 s calls, and one
      // still owed must be dropped too, or calls would pass 3.
      h->cancelInvoke("self");
      h->invoke("next", 0, [&] { ++chained; });
    }
  });
  runSeconds(engine, 0.5, kFrame);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(chained, 1);
}

TEST(Scheduler, TimeScaleZeroStopsGameTimeWaitsButNotRealTime) {
  Engine engine;
  Host* h = makeHost(engine);
  int game = 0, real = 0;
  h->invokeRepeating("game", 0.1, 0.1, [&] { ++game; });
  h->invokeRepeating(
      "real", 0.1, 0.1, [&] { ++real; }, /*realTime=*/true);
  // Stops midway between the calls due at 0.5 s and 0.6 s, so rounding cannot change the exact
  // count of 5.
  runSeconds(engine, 0.55, kFrame);
  EXPECT_EQ(game, 5);
  engine.time().setTimeScale(0);
  runSeconds(engine, 1.0, kFrame);
  EXPECT_EQ(game, 5);
  EXPECT_NEAR(real, 15, 1);
  engine.time().setTimeScale(1);
  runSeconds(engine, 0.5, kFrame);
  EXPECT_EQ(game, 10);
}

TEST(Scheduler, CallsDieWithTheirObject) {
  Engine engine;
  Host* h = makeHost(engine);
  int calls = 0;
  h->invokeRepeating("x", 0, 0.05, [&] { ++calls; });
  runSeconds(engine, 0.2, kFrame);
  engine.activeScene().destroy(&h->gameObject());
  int atDestroy = calls;
  runSeconds(engine, 0.5, kFrame);
  EXPECT_LE(calls, atDestroy + 1);  // at most the frame in which it was destroyed
  // The entry itself must be gone, not merely silent.
  EXPECT_EQ(engine.scheduler().invokeCount(), 0u);
}

// A component with a timed sequence that notes its progress.
struct Stepper : Component {
  std::vector<std::string> steps;
  Sequence gameWait() {
    steps.push_back("begin");
    co_await WaitSeconds{1.0};
    steps.push_back("after 1 s");
    co_await WaitFrames{2};
    steps.push_back("after 2 frames");
  }
  Sequence realWait() {
    co_await WaitRealSeconds{0.5};
    steps.push_back("real");
  }
};

TEST(Sequences, RunFirstPartAtOnceThenWaitInGameTime) {
  Engine engine;
  auto* s = engine.activeScene().createObject("s")->addComponent<Stepper>();
  engine.frame(kFrame);
  SequenceId id = s->startSequence(s->gameWait());
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin"}));
  EXPECT_TRUE(engine.scheduler().running(id));
  runSeconds(engine, 0.5, kFrame);
  engine.time().setTimeScale(0);
  // Twice the length of the whole wait, so a wait that ignored the pause would show up.
  runSeconds(engine, 2.0, kFrame);
  EXPECT_EQ(s->steps.size(), 1u);  // paused game: still waiting
  engine.time().setTimeScale(1);
  int frames = 0;
  while (s->steps.size() == 1 && frames < 100) {
    engine.frame(kFrame);
    ++frames;
  }
  // 0.5 s of the wait were left: 30 frames at 60 Hz, give or take rounding.
  EXPECT_NEAR(frames, 30, 1);
  ASSERT_EQ(s->steps.size(), 2u);
  engine.frame(kFrame);
  EXPECT_EQ(s->steps.size(), 2u);
  engine.frame(kFrame);
  EXPECT_EQ(s->steps.back(), "after 2 frames");
  EXPECT_FALSE(engine.scheduler().running(id));
}

TEST(Sequences, RealSecondsIgnoreTimeScale) {
  Engine engine;
  auto* s = engine.activeScene().createObject("s")->addComponent<Stepper>();
  engine.frame(kFrame);
  s->startSequence(s->realWait());
  engine.time().setTimeScale(0);
  runSeconds(engine, 0.6, kFrame);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"real"}));
}

TEST(Sequences, StopAndHidingEndThem) {
  Engine engine;
  auto* s = engine.activeScene().createObject("s")->addComponent<Stepper>();
  engine.frame(kFrame);
  SequenceId a = s->startSequence(s->gameWait());
  s->stopSequence(a);
  runSeconds(engine, 2.0, kFrame);
  EXPECT_EQ(s->steps.size(), 1u);

  s->steps.clear();
  s->startSequence(s->gameWait());
  // Hiding ends the sequence for good; showing the object again must not resume it.
  s->gameObject().setActive(false);
  s->gameObject().setActive(true);
  runSeconds(engine, 2.0, kFrame);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(engine.scheduler().sequenceCount(), 0u);
}
