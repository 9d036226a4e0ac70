/*
 * Checks how key, touch, tilt, gamepad, wheel and text events turn into state that is read once a
 * frame. Events from script calls, raw event calls or SDL are queued, and a frame or an explicit
 * applyQueued brings them into effect, so the tests feed events, run a frame and then read. Every
 * test gets its own engine and input module; the controller tests add SDL with virtual pads, whose
 * events must be pumped before the frame. The last test records a session and compares its replay
 * in a second engine frame by frame.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/input/input.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The engine owns the input module and in is a plain pointer to it. The engine must be declared
// first, because members are initialised in order and in is made from it.
struct InputTest : ::testing::Test {
  Engine engine;
  Input* in = engine.addModule(std::make_unique<Input>());
  void frame(double dt = kFrame) { engine.frame(dt); }
};

}  // namespace

// --- Keys --------------------------------------------------------------------------------------

TEST_F(InputTest, KeyIsPressedOnceHeldThenReleasedOnce) {
  in->scriptKeyDown("Up");
  frame();
  EXPECT_TRUE(in->keyDown("Up"));
  EXPECT_TRUE(in->key("Up"));
  frame();
  // The pressed flag lasts a single frame while the held state goes on, so code acting on keyDown
  // runs once for a press.
  EXPECT_FALSE(in->keyDown("Up"));
  EXPECT_TRUE(in->key("Up"));
  in->scriptKeyUp("Up");
  frame();
  EXPECT_TRUE(in->keyUp("Up"));
  EXPECT_FALSE(in->key("Up"));
  frame();
  EXPECT_FALSE(in->keyUp("Up"));
}

TEST_F(InputTest, TapWithinOneFrameIsSpreadOverTwoFrames) {
  // Both events arrive before the frame. If they were applied together, the key would be up again
  // before anyone could read it, so the release waits for the next frame.
  in->scriptKeyDown("Space");
  in->scriptKeyUp("Space");
  frame();
  EXPECT_TRUE(in->keyDown("Space"));
  EXPECT_TRUE(in->key("Space"));
  EXPECT_FALSE(in->keyUp("Space"));
  frame();
  EXPECT_TRUE(in->keyUp("Space"));
  EXPECT_FALSE(in->key("Space"));
}

TEST_F(InputTest, LetterKeysIgnoreCaseAndRepeatsDoNotPressAgain) {
  // The lower-case and upper-case names mean the same key, both when scripting and when reading.
  in->scriptKeyDown("a");
  frame();
  EXPECT_TRUE(in->key("A"));
  in->scriptKeyDown("A");  // a second down while held (auto-repeat) is not a new press
  frame();
  EXPECT_FALSE(in->keyDown("A"));
  EXPECT_TRUE(in->key("a"));
}

TEST_F(InputTest, ReleaseOfAKeyThatIsNotHeldIsIgnored) {
  // A release that has no press before it must not raise keyUp, or code waiting for a release
  // would act on nothing.
  in->scriptKeyUp("Escape");
  frame();
  EXPECT_FALSE(in->keyUp("Escape"));
  EXPECT_FALSE(in->anyKey());
}

// --- Touches -----------------------------------------------------------------------------------

TEST_F(InputTest, TouchGoesThroughItsPhasesAndThenDisappears) {
  in->scriptTouchDown(Vec2(100, 200));
  frame();
  ASSERT_EQ(in->touchCount(), 1);
  EXPECT_EQ(in->touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(in->touches()[0].position, Vec2(100, 200));
  // No event came in for the finger, so it changes from Began to Stationary and does not report
  // the same start twice.
  frame();
  EXPECT_EQ(in->touches()[0].phase, TouchPhase::Stationary);
  in->scriptTouchMove(Vec2(110, 190));
  in->scriptTouchMove(Vec2(130, 180));
  frame();
  EXPECT_EQ(in->touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(in->touches()[0].deltaPosition, Vec2(30, -20));  // both moves of the frame
  // The start stays at the first contact while the position moves on, so the whole drag can be
  // measured.
  EXPECT_EQ(in->touches()[0].startPosition, Vec2(100, 200));
  in->scriptTouchUp();
  frame();
  // A lifted finger stays in the list for one frame, so that readers can see the Ended phase
  // before it goes.
  ASSERT_EQ(in->touchCount(), 1);
  EXPECT_EQ(in->touches()[0].phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(in->touchCount(), 0);
}

TEST_F(InputTest, QuickTapIsSeenAsBeganThenEnded) {
  // Down and up come before the same frame, and as with a key tap the end is put off to the next
  // one.
  in->scriptTouchDown(Vec2(5, 5));
  in->scriptTouchUp();
  frame();
  ASSERT_EQ(in->touchCount(), 1);
  EXPECT_EQ(in->touches()[0].phase, TouchPhase::Began);
  frame();
  ASSERT_EQ(in->touchCount(), 1);
  EXPECT_EQ(in->touches()[0].phase, TouchPhase::Ended);
}

TEST_F(InputTest, SeveralFingersAreTrackedSeparately) {
  // The ids given here are the ones touch() looks up later, which does not depend on the order of
  // the list.
  in->touchDownEvent(1, Vec2(10, 10));
  in->touchDownEvent(2, Vec2(500, 10));
  frame();
  in->touchMoveEvent(2, Vec2(520, 10));
  in->touchUpEvent(1);
  frame();
  // Both lookups are checked first, as touch() returns null for a finger that is not down and the
  // next lines dereference the result.
  ASSERT_NE(in->touch(1), nullptr);
  ASSERT_NE(in->touch(2), nullptr);
  EXPECT_EQ(in->touch(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(in->touch(2)->phase, TouchPhase::Moved);
  frame();
  EXPECT_EQ(in->touch(1), nullptr);
  EXPECT_EQ(in->touch(2)->phase, TouchPhase::Stationary);
}

TEST_F(InputTest, MoveWithoutATouchIsIgnored) {
  // Motion alone does not start a touch; a press has to come first.
  in->touchMoveEvent(Input::kMouseTouchId, Vec2(3, 3));  // the mouse hovering
  frame();
  EXPECT_EQ(in->touchCount(), 0);
}

// --- Tilt --------------------------------------------------------------------------------------

TEST_F(InputTest, ScriptedTiltHoldsUntilCleared) {
  in->setTilt(0.2f);
  frame();
  EXPECT_FLOAT_EQ(in->acceleration().x, 0.2f);
  // A unit vector with 0.2 along x has about -0.98 left along y, so the bound of -0.9 leaves some
  // room.
  EXPECT_LT(in->acceleration().y, -0.9f);  // most of gravity still runs down the screen
  frame();
  EXPECT_FLOAT_EQ(in->acceleration().x, 0.2f);
  // Ends the script's hold; with no tilt keys, stick or accelerometer in use, the sideways part
  // falls back to 0.
  in->clearTilt();
  frame();
  EXPECT_FLOAT_EQ(in->acceleration().x, 0.0f);
}

TEST_F(InputTest, TiltKeysRampTowardsTheirLimitAndBack) {
  Input::TiltKeys keys;
  // The keys change the tilt by rateG g a second up to maxG, so a frame of 0.1 s moves it by 0.1 g
  // until it stops at 0.4.
  keys.maxG = 0.4f;
  keys.rateG = 1.0f;
  in->setTiltKeys(keys);
  in->scriptKeyDown("E");
  frame(0.1);
  EXPECT_NEAR(in->acceleration().x, 0.1f, 1e-5f);
  for (int i = 0; i < 10; ++i) frame(0.1);
  EXPECT_NEAR(in->acceleration().x, 0.4f, 1e-5f);  // capped
  // Letting go returns at the same rate, from 0.4 to 0.3 in one frame, not at once to level.
  in->scriptKeyUp("E");
  frame(0.1);
  EXPECT_NEAR(in->acceleration().x, 0.3f, 1e-5f);
  in->scriptKeyDown("Q");
  // Going from 0.3 to -0.4 takes 0.7 s, or seven of these frames; the rest show that the limit
  // holds on this side too.
  for (int i = 0; i < 20; ++i) frame(0.1);
  EXPECT_NEAR(in->acceleration().x, -0.4f, 1e-5f);
}

TEST_F(InputTest, LeftStickStandsInForTiltAndScriptWinsOverIt) {
  in->gamepadAxisEvent(GamepadAxis::LeftX, -0.5f);
  frame();
  EXPECT_NEAR(in->acceleration().x, -0.2f, 1e-6f);  // half of the 0.4 g stick range
  // The stick is still at -0.5, so a reading of 0.3 shows the script replacing it and not adding
  // to it.
  in->setTilt(0.3f);
  frame();
  EXPECT_NEAR(in->acceleration().x, 0.3f, 1e-6f);
}

TEST_F(InputTest, AccelerometerIsUsedWhenPresent) {
  // A real sensor reading is passed on whole, without the scaling or limits used for the keys and
  // the stick.
  in->accelerometerEvent(Vec3(0.25f, -0.9f, -0.3f));
  frame();
  EXPECT_TRUE(in->hasAccelerometer());
  EXPECT_EQ(in->acceleration(), Vec3(0.25f, -0.9f, -0.3f));
}

// --- Gamepad, wheel and text -------------------------------------------------------------------

TEST_F(InputTest, GamepadButtonsAndAxes) {
  in->gamepadButtonEvent("a", true);
  in->gamepadAxisEvent(GamepadAxis::TriggerRight, 3.0f);  // out of range: clamped
  frame();
  EXPECT_TRUE(in->gamepadButtonDown("a"));
  EXPECT_TRUE(in->gamepadButton("a"));
  EXPECT_FLOAT_EQ(in->gamepadAxis(GamepadAxis::TriggerRight), 1.0f);
  frame();
  // Like keys, a button reports its press for one frame and stays held until a release event.
  EXPECT_FALSE(in->gamepadButtonDown("a"));
  EXPECT_TRUE(in->gamepadButton("a"));
}

TEST_F(InputTest, WheelAndTextLastOneFrame) {
  // Wheel steps within a frame are added up and typed pieces are joined in order; both start again
  // from empty in the next frame.
  in->wheelEvent(Vec2(0, 1));
  in->wheelEvent(Vec2(0, 2));
  in->scriptText("ab");
  in->scriptText("c");
  frame();
  EXPECT_EQ(in->mouseWheel(), Vec2(0, 3));
  EXPECT_EQ(in->textTyped(), "abc");
  frame();
  EXPECT_EQ(in->mouseWheel(), Vec2(0, 0));
  EXPECT_EQ(in->textTyped(), "");
}

TEST_F(InputTest, EventsGivenAfterBeginFrameCountOnceApplied) {
  // The frame is already over when the key event comes, so the event stays queued and the state
  // does not change by itself.
  frame();
  in->scriptKeyDown("Left");
  EXPECT_FALSE(in->key("Left"));
  // Applies the queue without another frame; the press counts as new, so keyDown is set as well.
  in->applyQueued();
  EXPECT_TRUE(in->key("Left"));
  EXPECT_TRUE(in->keyDown("Left"));
}

// --- Screen mapping ----------------------------------------------------------------------------

TEST(ReferenceScale, BlendsWidthAndHeight) {
  // A match of 0 uses the width ratio and 1 the height ratio. In between the blend is geometric:
  // half width and double height give sqrt(0.5 x 2) = 1, where a plain average would give 1.25. A
  // size of zero or below gives 1, so later divisions by the scale still work.
  struct Case {
    float w, h, match, expected;
  } cases[] = {
      {1280, 800, 0.5f, 1}, {2560, 1600, 0.5f, 2}, {1920, 800, 0, 1.5f},
      {1920, 800, 1, 1},    {640, 1600, 0.5f, 1},  // half width, double height
      {0, 800, 0.5f, 1},    {1280, -5, 0.5f, 1},   // degenerate windows
      {2560, 800, 2.0f, 1},                        // match above 1 is taken as 1
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(referenceScale(c.w, c.h, 1280, 800, c.match), c.expected, 1e-5f)
        << c.w << " x " << c.h << " match " << c.match;
  }
}

// --- SDL translation ---------------------------------------------------------------------------

TEST_F(InputTest, SdlMouseBecomesOneFingerInReferenceUnits) {
  // With a scale of 2, window pixel (400, 200) becomes (200, 100) in reference units.
  in->setScreen(2560, 1600, 2);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = 400;
  e.button.y = 200;
  in->handleSdlEvent(e);
  frame();
  const Touch* t = in->touch(Input::kMouseTouchId);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->position, Vec2(200, 100));

  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.which = 0;
  m.motion.x = 600;
  m.motion.y = 200;
  // Motion counts here because the button is still down; x goes from 600 pixels to 300 units.
  in->handleSdlEvent(m);
  frame();
  EXPECT_EQ(in->touch(Input::kMouseTouchId)->phase, TouchPhase::Moved);
  EXPECT_EQ(in->touch(Input::kMouseTouchId)->position, Vec2(300, 100));

  // Copied from the press, so it has the same button and mouse but also the old position; only the
  // phase is checked after it.
  SDL_Event up = e;
  up.type = SDL_MOUSEBUTTONUP;
  in->handleSdlEvent(up);
  frame();
  EXPECT_EQ(in->touch(Input::kMouseTouchId)->phase, TouchPhase::Ended);
}

TEST_F(InputTest, SdlMouseEventsMadeFromTouchesAreNotCountedTwice) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  // SDL marks mouse events it makes from touches with this id. The finger event arrives as well,
  // so taking both would make two touches out of one finger.
  e.button.which = SDL_TOUCH_MOUSEID;
  in->handleSdlEvent(e);
  frame();
  EXPECT_EQ(in->touchCount(), 0);
}

TEST_F(InputTest, SdlFingersGetTheirOwnTouches) {
  in->setScreen(1280, 800, 1);
  SDL_Event a{}, b{};
  a.type = b.type = SDL_FINGERDOWN;
  // SDL picks finger ids freely, so they are mapped to touch ids of the module's own; the test
  // asks only that the two differ.
  a.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window: 0.5 x 1280 = 640 and 0.25 x 800 = 200.
  a.tfinger.x = 0.5f;
  a.tfinger.y = 0.25f;
  b.tfinger.fingerId = 91;
  b.tfinger.x = 0.1f;
  b.tfinger.y = 0.9f;
  in->handleSdlEvent(a);
  in->handleSdlEvent(b);
  frame();
  ASSERT_EQ(in->touchCount(), 2);
  EXPECT_EQ(in->touches()[0].position, Vec2(640, 200));
  EXPECT_NE(in->touches()[0].id, in->touches()[1].id);
  SDL_Event upA = a;
  upA.type = SDL_FINGERUP;
  in->handleSdlEvent(upA);
  frame();
  // The list keeps the order in which the fingers went down, so index 0 is still the first finger
  // while it ends.
  EXPECT_EQ(in->touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(in->touches()[1].phase, TouchPhase::Stationary);
}

TEST_F(InputTest, SdlKeysUseSdlNamesAndSkipRepeats) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LEFT;
  in->handleSdlEvent(e);
  frame();
  EXPECT_TRUE(in->keyDown("Left"));
  // SDL sets this on the key-down events it sends while a key is held. Left's pressed flag has to
  // clear in the next frame in spite of it.
  e.key.repeat = 1;
  in->handleSdlEvent(e);
  SDL_Event a{};
  a.type = SDL_KEYDOWN;
  a.key.keysym.sym = SDLK_a;
  in->handleSdlEvent(a);
  frame();
  EXPECT_FALSE(in->keyDown("Left"));
  EXPECT_TRUE(in->keyDown("A"));
}

// --- Game controllers through SDL (virtual pads) -------------------------------------------------

#include "tests/support/virtual_pad.h"

namespace {

// Adds SDL's controller support to the input fixture. The pads are virtual, so the tests need no
// hardware.
struct PadTest : InputTest {
  void SetUp() override {
    // A machine where SDL cannot start skips the test, with SDL's own reason, and does not fail
    // it.
    if (!test_support::VirtualPad::startSdl()) GTEST_SKIP() << SDL_GetError();
    in->startSdlGamepads();
    // Handles whatever SDL queued while starting, so that a test begins without old device events.
    pump();
  }
  // GoogleTest calls this even after a skipped SetUp, so closing has to work when no device was
  // opened. It runs before the engine and its input module are destroyed.
  void TearDown() override { in->closeSdlDevices(); }
  void pump() {
    test_support::pumpSdl([&](const SDL_Event& e) { in->handleSdlEvent(e); });
  }
  void step() {
    // The pump has to come first: it hands SDL's events to the input module, and the frame then
    // applies them.
    pump();
    frame();
  }
};

}  // namespace

TEST_F(PadTest, PlugInOpensThePadAndItsStickAndButtonsArrive) {
  test_support::VirtualPad padA;
  ASSERT_TRUE(padA.ok()) << SDL_GetError();
  // Creating the pad only queues SDL's device event; the pad is opened when that event is pumped.
  step();
  ASSERT_TRUE(in->gamepadConnected());
  EXPECT_EQ(in->gamepadCount(), 1);
  // The lowest 16-bit value must give exactly -1, although the positive end of the range is 32767.
  padA.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  padA.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  padA.button(SDL_CONTROLLER_BUTTON_A, true);
  step();
  EXPECT_FLOAT_EQ(in->gamepadAxis(GamepadAxis::LeftX), -1.0f);
  EXPECT_FLOAT_EQ(in->gamepadAxis(GamepadAxis::TriggerRight), 1.0f);
  EXPECT_TRUE(in->gamepadButtonDown("a"));
  padA.button(SDL_CONTROLLER_BUTTON_A, false);
  step();
  EXPECT_TRUE(in->gamepadButtonUp("a"));
}

TEST_F(PadTest, FirstPadDrivesAndTheSecondTakesOverWhenItGoes) {
  test_support::VirtualPad first;
  // A step between the two pads makes sure that the first is opened alone and so becomes the
  // driving one.
  step();
  test_support::VirtualPad second;
  ASSERT_TRUE(first.ok() && second.ok()) << SDL_GetError();
  step();
  EXPECT_EQ(in->gamepadCount(), 2);

  second.button(SDL_CONTROLLER_BUTTON_B, true);  // not the driving pad: ignored
  // 16384 out of 32767 is a hair over one half, hence the tolerance.
  first.axis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
  step();
  EXPECT_FALSE(in->gamepadButton("b"));
  EXPECT_NEAR(in->gamepadAxis(GamepadAxis::LeftX), 0.5f, 1e-3);

  // Pulled out mid-turn: the stick is let go, and the second pad now drives.
  first.unplug();
  step();
  EXPECT_EQ(in->gamepadCount(), 1);
  EXPECT_TRUE(in->gamepadConnected());
  // No event recentres the stick of a pad that has gone, so without a reset the last 0.5 would
  // keep steering.
  EXPECT_FLOAT_EQ(in->gamepadAxis(GamepadAxis::LeftX), 0.0f);
  // B went down while this pad was being ignored; it is let go first, so the press of X is tested
  // by itself.
  second.button(SDL_CONTROLLER_BUTTON_B, false);
  step();
  second.button(SDL_CONTROLLER_BUTTON_X, true);
  step();
  EXPECT_TRUE(in->gamepadButtonDown("x"));

  second.unplug();
  step();
  EXPECT_FALSE(in->gamepadConnected());
  // With no pad left, rumble reports failure through its result and callers need not check for a
  // pad first.
  EXPECT_FALSE(in->rumble(1, 1, 100));  // nothing to shake
}

// --- Recording and replay ------------------------------------------------------------------------

TEST_F(InputTest, ARecordingPlaysBackToTheSameFrameStates) {
  // Switched on before the first frame, so the recording and the replay count frames from the same
  // point.
  in->setRecording(true);
  std::vector<std::string> seen;
  // Packs the state of a frame into one string, so a single comparison covers keys, touches,
  // stick, button, tilt and text.
  auto snapshot = [](const Input& i) {
    return std::to_string(i.key("Up")) + std::to_string(i.keyDown("A")) +
           std::to_string(i.keyUp("A")) + std::to_string(i.touchCount()) +
           std::to_string(i.gamepadAxis(GamepadAxis::LeftX)) +
           std::to_string(i.gamepadButton("a")) + std::to_string(i.acceleration().x) +
           i.textTyped();
  };
  // An empty frame that is recorded but not kept in seen; the replay runs one unchecked frame to
  // match it.
  frame();
  in->scriptKeyDown("Up");
  in->scriptKeyDown("A");
  in->scriptKeyUp("A");  // a tap inside one frame: spread over two, as live
  in->scriptTouchDown(Vec2(10, 20));
  // The comma operator runs the frame first and takes the snapshot afterwards, so the string shows
  // the state after these events.
  seen.push_back((frame(), snapshot(*in)));
  in->gamepadAxisEvent(GamepadAxis::LeftX, 0.25f);
  in->gamepadButtonEvent("a", true);
  in->scriptText("hi");
  seen.push_back((frame(), snapshot(*in)));
  in->setTilt(0.3f);
  in->scriptTouchUp();
  seen.push_back((frame(), snapshot(*in)));
  in->scriptKeyUp("Up");
  in->clearTilt();
  seen.push_back((frame(), snapshot(*in)));

  // A second engine shares no state with the first, so whatever its snapshots show has come from
  // the recording.
  Engine other;
  Input* again = other.addModule(std::make_unique<Input>());
  ASSERT_TRUE(again->setReplay(in->recorded()));
  other.frame(kFrame);
  for (const std::string& want : seen) {
    // Uses the same frame length as the recorded run. One frame is replayed for each snapshot, so
    // a shift by a single frame would show up as a mismatch.
    other.frame(kFrame);
    EXPECT_EQ(snapshot(*again), want);
  }
  Input::Recorded bad;
  bad.kind = "explode";
  EXPECT_FALSE(again->setReplay({bad})) << "an unknown kind is refused";
}
