/*
 * Plays keyframed clips on a panel and checks the layout values, timed events and end events that
 * come out. The fixture registers a half-second "Open" clip and two listeners that append to ends
 * and events; a test then calls play, steps frames of a chosen length and compares those lists.
 * The clip moves on by the length of the stepped frames, so the sums of those lengths decide which
 * keys, events and ends have been passed.
 */
#include "ui_fixture.h"

using namespace platform;
using uitest::LogCatcher;
using uitest::UiTest;

namespace {

struct ClipTest : UiTest {
  Panel* panel = makePanel(root, "Panel");
  ClipAnimation* anim = panel->gameObject().addComponent<ClipAnimation>();
  std::vector<std::string> ends;
  std::vector<std::string> events;
  ClipTest() {
    Clip open;
    open.name = "Open";
    // No duration is set, so the clip lasts until its latest key: the move track ends at 0.5 s and
    // outlasts the fade track, which holds its last value from 0.25 s on.
    open.move = {{0, Vec2(-400, 0)}, {0.5f, Vec2(0, 0)}};
    open.fade = {{0, 0}, {0.25f, 1}};
    open.events = {{0.2f, "Sound"}};
    anim->addClip(open);
    anim->onClipEnd.addListener([this](const std::string& c) { ends.push_back(c); });
    anim->onClipEvent.addListener(
        [this](const std::string& c, const std::string& e) { events.push_back(c + ":" + e); });
    frame();
  }
};

}  // namespace

TEST_F(ClipTest, EndEventFiresOnceAtTheEnd) {
  ASSERT_TRUE(anim->play("Open"));
  EXPECT_EQ(layoutOf(*panel).anchoredPosition, Vec2(-400, 0));  // first frame applied at once
  frames(5, 0.09);                                              // 0.45 s
  EXPECT_TRUE(ends.empty());
  EXPECT_TRUE(anim->isPlaying());
  frame(0.09);  // 0.54 s
  EXPECT_EQ(ends, (std::vector<std::string>{"Open"}));
  EXPECT_EQ(layoutOf(*panel).anchoredPosition, Vec2(0, 0));  // ends exactly on the last key
  EXPECT_FLOAT_EQ(layoutOf(*panel).alpha, 1);
  frames(10, 0.09);
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(ClipTest, KeyframesInterpolateAndEventsFireAsPassed) {
  anim->play("Open");
  frame(0.125);
  // 0.125 s is a quarter of the way to the move key at 0.5 s, so x is -400 + 400 / 4 = -300. For
  // the fade key at 0.25 s it is half way, so alpha is 0.5.
  EXPECT_NEAR(layoutOf(*panel).anchoredPosition.x, -300, 1e-3f);
  EXPECT_NEAR(layoutOf(*panel).alpha, 0.5f, 1e-5f);
  EXPECT_TRUE(events.empty());
  // This frame covers 0.125 to 0.25 s. The event at 0.2 s lies inside that span and must fire
  // although no frame lands on it.
  frame(0.125);
  EXPECT_EQ(events, (std::vector<std::string>{"Open:Sound"}));
  frame(0.5);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(ClipTest, GameTimeClipStandsStillWhileTimeScaleIsZero) {
  anim->play("Open");
  engine.time().setTimeScale(0);
  frames(100);
  EXPECT_TRUE(ends.empty());
  EXPECT_TRUE(events.empty());
  EXPECT_FLOAT_EQ(anim->clipTime(), 0);
  // The clip is still at time 0 here, so it needs its full half second of game time after the
  // scale returns.
  engine.time().setTimeScale(1);
  frames(40);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(ClipTest, UnscaledClipRunsWhilePaused) {
  anim->unscaledTime = true;
  anim->play("Open");
  engine.time().setTimeScale(0);
  frames(40);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(ClipTest, PerPlayCallbackRunsAfterTheEndEventAndReplayingRestarts) {
  std::vector<std::string> order;
  anim->onClipEnd.addListener([&](const std::string&) { order.push_back("event"); });
  anim->play("Open", [&] { order.push_back("callback"); });
  frames(20, 0.02);    // 0.4 s
  anim->play("Open");  // restart: the old callback is dropped
  // 0.4 s since the restart is short of the end. Had the second play not rewound the clip, it
  // would have reached 0.8 s and ended.
  frames(20, 0.02);
  EXPECT_TRUE(order.empty());
  frames(10, 0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"event"}));
}

TEST_F(ClipTest, EndListenerMayStartAnotherClip) {
  Clip close;
  close.name = "Close";
  close.scale = {{0, Vec2(1)}, {0.2f, Vec2(0)}};
  anim->addClip(close);
  // play is called from inside the end event, so finishing "Open" must not clear the clip that the
  // listener has just started.
  anim->onClipEnd.addListener([this](const std::string& c) {
    if (c == "Open") anim->play("Close");
  });
  anim->play("Open");
  // 0.6 s: "Open" ends at about 0.5 s, and "Close" is then roughly half way through its 0.2 s.
  frames(30, 0.02);
  EXPECT_EQ(anim->currentClip(), "Close");
  frames(11, 0.02);
  EXPECT_EQ(ends, (std::vector<std::string>{"Open", "Close"}));
  EXPECT_EQ(layoutOf(*panel).scale, Vec2(0));
}

TEST_F(ClipTest, HiddenObjectDoesNotAdvance) {
  anim->play("Open");
  panel->gameObject().setActive(false);
  frames(60);
  EXPECT_TRUE(ends.empty());
  panel->gameObject().setActive(true);
  frames(60);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(ClipTest, LoopingClipNeverEndsButRepeatsItsEvents) {
  Clip pulse;
  pulse.name = "Pulse";
  pulse.loop = true;
  // This clip has an event but no tracks, so its length has to come from duration.
  pulse.duration = 0.5f;
  pulse.events = {{0.25f, "Beat"}};
  anim->addClip(pulse);
  anim->play("Pulse");
  frames(50, 0.05);  // 2.5 s: five passes
  EXPECT_TRUE(ends.empty());
  // The beats fall at 0.25, 0.75, 1.25, 1.75 and 2.25 s.
  EXPECT_EQ(events.size(), 5u);
  frame(1.0);  // a long frame crosses two passes at once (capped at the maximum frame time)
  EXPECT_GE(events.size(), 5u);
}

TEST_F(ClipTest, UnknownClipIsReported) {
  LogCatcher log;
  EXPECT_FALSE(anim->play("Nope"));
  EXPECT_TRUE(log.saw("Nope"));
  EXPECT_FALSE(anim->isPlaying());
}
