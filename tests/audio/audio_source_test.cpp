/*
 * Plays short clips on the silent device and checks position, playing state, voice counts and
 * loudness. Time moves only through engine.frame, mostly by way of run() in steps of 0.05 s, so
 * expected positions are sums of those steps times the pitch. makeSource already runs one
 * zero-length frame, which wakes the object before the test touches it. A source's clip holds one
 * voice that stays counted after a stop, while each one-shot adds a voice that is given back when
 * it ends. The last two tests build their own engine, which starts without an audio system.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio_fixture.h"
#include "platform/core/game_object.h"

using namespace platform;
using audiotest::AudioTest;
using audiotest::testClip;

TEST_F(AudioTest, PlayPauseStopFollowTheTransport) {
  AudioSource* s = makeSource("s", testClip(1.0));
  EXPECT_FALSE(s->isPlaying());
  s->play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0.0);
  run(0.3);
  EXPECT_NEAR(s->time(), 0.3, 1e-3);

  s->pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  run(0.5);
  EXPECT_NEAR(s->time(), 0.3, 1e-3) << "a paused source keeps its place";

  s->unPause();
  EXPECT_TRUE(s->isPlaying());
  run(0.2);
  // 0.3 s before the pause plus 0.2 s after it; the 0.5 s spent paused add nothing.
  EXPECT_NEAR(s->time(), 0.5, 1e-3);

  s->play();  // restarts from the beginning
  EXPECT_NEAR(s->time(), 0.0, 1e-9);
  run(0.1);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->isPaused());
  EXPECT_DOUBLE_EQ(s->time(), 0.0);
  s->unPause();  // nothing to resume after a stop
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseAndUnpauseOutOfTurnDoNothing) {
  AudioSource* s = makeSource("s", testClip(1.0));
  s->pause();
  EXPECT_FALSE(s->isPaused()) << "a stopped source cannot be paused";
  s->play();
  // Unpausing a source that is already playing must not restart it or shift its place.
  s->unPause();
  EXPECT_TRUE(s->isPlaying());
  run(0.2);
  EXPECT_NEAR(s->time(), 0.2, 1e-3);
}

// The clip is one second long, so playsFor is 1 / pitch: at pitch 2 it lasts 0.5 s.
struct EndCase {
  float pitch;
  double playsFor;  // real seconds
};

class ClipEnd : public AudioTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ClipEnd, NonLoopingClipStopsAtItsEndScaledByPitch) {
  const EndCase c = GetParam();
  AudioSource* s = makeSource("s", testClip(1.0));
  s->setPitch(c.pitch);
  s->play();
  // Stops 0.1 s short of the end and then steps 0.1 s past it. At pitch 2 that is 0.4 s for
  // position 0.8, then 0.6 s in all, beyond the 0.5 s the clip lasts.
  run(c.playsFor - 0.1);
  EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
  EXPECT_NEAR(s->time(), (c.playsFor - 0.1) * c.pitch, 1e-3);
  run(0.2);
  EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
  // Running out leaves the source as a stop would: at position zero, not at the end.
  EXPECT_DOUBLE_EQ(s->time(), 0.0);
  // Replays from the start after ending.
  s->play();
  EXPECT_TRUE(s->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Pitches, ClipEnd,
                         ::testing::Values(EndCase{1.0f, 1.0}, EndCase{2.0f, 0.5},
                                           EndCase{0.5f, 2.0}));

TEST_F(AudioTest, LoopingClipWrapsAndNeverEnds) {
  AudioSource* s = makeSource("s", testClip(1.0), /*loop=*/true);
  s->setPitch(1.5f);
  s->play();
  run(2.0);  // 3 clip-seconds
  EXPECT_TRUE(s->isPlaying());
  // 2.0 s at pitch 1.5 is exactly three laps, which wraps to 0; the next 0.2 s add 0.3.
  EXPECT_NEAR(s->time(), 0.0, 1e-3);
  run(0.2);
  EXPECT_NEAR(s->time(), 0.3, 1e-3);
  // Turning the loop off lets it run out.
  s->setLoop(false);
  // From 0.3 the clip moves on by 0.6 * 1.5 = 0.9 to 1.2, past its end.
  run(0.6);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PitchZeroHoldsThePlaybackPosition) {
  AudioSource* s = makeSource("s", testClip(0.5));
  s->setPitch(0);
  s->play();
  // Four times the clip's length, so any creeping forward would have ended it.
  run(2.0);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0.0);
}

TEST_F(AudioTest, PlaybackFollowsRealTimeNotGameTime) {
  AudioSource* s = makeSource("s", testClip(1.0));
  engine.time().setTimeScale(0);  // the game is paused; sound is not
  s->play();
  run(0.4);
  EXPECT_NEAR(s->time(), 0.4, 1e-3);
}

TEST_F(AudioTest, SettingsAreClampedAndBadValuesIgnored) {
  AudioSource* s = makeSource("s", testClip(1.0));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Finite values are clamped to 0..1, while NaN and infinity leave the earlier volume. Each round
  // first sets 1.0, so an ignored value shows as 1.0 and not as the result of the row before.
  struct Case {
    float in, volume;
  } volumes[] = {{0.4f, 0.4f}, {-0.05f, 0.0f}, {1.7f, 1.0f}, {nan, 1.0f}, {inf, 1.0f}};
  for (auto c : volumes) {
    s->setVolume(1.0f);
    s->setVolume(c.in);
    EXPECT_FLOAT_EQ(s->volume(), c.volume) << "volume " << c.in;
  }
  // Pitch is held to 0..3: 5 becomes 3, and -1 becomes 0 and does not play backwards.
  struct PitchCase {
    float in, pitch;
  } pitches[] = {{1.25f, 1.25f}, {5.0f, 3.0f}, {-1.0f, 0.0f}, {nan, 1.0f}};
  for (auto c : pitches) {
    s->setPitch(1.0f);
    s->setPitch(c.in);
    EXPECT_FLOAT_EQ(s->pitch(), c.pitch) << "pitch " << c.in;
  }
  // The near distance stays above zero whatever is asked, and the far one does not drop below it:
  // after 50, asking for 10 still leaves at least 50.
  s->setMinDistance(-3);
  EXPECT_GT(s->minDistance(), 0.0f);
  s->setMinDistance(50);
  s->setMaxDistance(10);
  EXPECT_GE(s->maxDistance(), s->minDistance());
  s->setSpatialBlend(7);
  EXPECT_FLOAT_EQ(s->spatialBlend(), 1.0f);
  // A seek before the start, past the end or to NaN leaves the position at zero.
  s->setTime(-1);
  s->setTime(5);  // past the end
  s->setTime(std::nan(""));
  EXPECT_DOUBLE_EQ(s->time(), 0.0);
}

TEST_F(AudioTest, SeekingMovesAPlayingClip) {
  AudioSource* s = makeSource("s", testClip(1.0));
  s->play();
  s->setTime(0.75);
  EXPECT_NEAR(s->time(), 0.75, 1e-6);
  run(0.3);
  EXPECT_FALSE(s->isPlaying()) << "0.25 s were left after the seek";
}

TEST_F(AudioTest, NothingToPlayIsNotPlaying) {
  // A null clip and a clip without samples behave alike: play() and playOneShot() are accepted,
  // but no voice is made.
  AudioSource* none = makeSource("none", nullptr);
  none->play();
  EXPECT_FALSE(none->isPlaying());
  AudioSource* empty = makeSource("empty", AudioClip::fromFloat("empty", 1000, {}));
  empty->play();
  empty->playOneShot(empty->clip());
  EXPECT_FALSE(empty->isPlaying());
  EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(AudioTest, ChangingTheClipStopsTheSource) {
  AudioSource* s = makeSource("s", testClip(1.0));
  s->play();
  s->setClip(testClip(2.0, "other"));
  EXPECT_FALSE(s->isPlaying());
  s->play();
  // 1.5 s is longer than the first clip and shorter than the second, so still playing proves which
  // one is used.
  run(1.5);
  EXPECT_TRUE(s->isPlaying()) << "the new, longer clip plays";
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectWakes) {
  // The flag has to be set before the object wakes; makeSource does so ahead of its zero-length
  // frame, and the source is playing when it returns.
  AudioSource* s = makeSource("s", testClip(1.0), false, /*playOnAwake=*/true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->startCount(), 1);
}

TEST_F(AudioTest, OneShotsOverlapAndRetireWhenDone) {
  AudioSource* s = makeSource("s", testClip(2.0), /*loop=*/true);
  ClipPtr shot = testClip(0.5, "shot");
  s->play();
  s->playOneShot(shot, 0.5f);
  s->playOneShot(shot, 0.5f);
  // One voice for the looping clip and one for each shot, even though both shots share a clip.
  // Each start counts too, and lastStarted gives the newest.
  EXPECT_EQ(audio->voiceCount(), 3);
  EXPECT_EQ(s->startCount(), 3);
  EXPECT_EQ(s->lastStarted(), shot);
  run(0.6);
  EXPECT_EQ(audio->voiceCount(), 1) << "finished one-shots give their voices back";
  EXPECT_TRUE(s->isPlaying());

  // A one-shot alone keeps the source playing until it ends.
  s->stop();
  s->playOneShot(shot);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0.0) << "time is the clip's, not the one-shot's";
  run(0.6);
  EXPECT_FALSE(s->isPlaying());

  // Stop ends one-shots too.
  s->playOneShot(shot);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  // The voice left is the one belonging to the source's own clip, now stopped; the shot's voice is
  // gone.
  EXPECT_EQ(audio->voiceCount(), 1);
}

TEST_F(AudioTest, OneShotsWaitWhileTheSourceIsPaused) {
  AudioSource* s = makeSource("s", testClip(2.0));
  ClipPtr shot = testClip(0.5, "shot");
  s->play();
  s->playOneShot(shot);
  run(0.2);
  s->pause();
  // Twice the shot's length, so a shot that ran on during the pause would be finished by now.
  run(1.0);
  s->unPause();
  // The shot has then played 0.2 + 0.2 = 0.4 of its 0.5 s, and the next 0.2 s end it.
  run(0.2);
  EXPECT_EQ(audio->voiceCount(), 2) << "the one-shot had 0.1 s left when unpaused";
  run(0.2);
  EXPECT_EQ(audio->voiceCount(), 1);
}

// Each source stands for one state the resume must tell apart: playing, never started, paused on
// its own, playing only a one-shot, and exempt from the global pause.
TEST_F(AudioTest, GlobalPauseHoldsWhatPlaysAndResumesOnlyThat) {
  AudioSource* playing = makeSource("playing", testClip(1.0), /*loop=*/true);
  AudioSource* stopped = makeSource("stopped", testClip(1.0));
  AudioSource* userPaused = makeSource("userPaused", testClip(1.0));
  AudioSource* oneShot = makeSource("oneShot", testClip(1.0));
  AudioSource* ui = makeSource("ui", testClip(5.0));
  ui->setIgnoreListenerPause(true);
  playing->play();
  userPaused->play();
  ui->play();
  oneShot->playOneShot(testClip(0.5, "shot"));
  run(0.2);
  userPaused->pause();

  audio->setPaused(true);
  EXPECT_TRUE(audio->paused());
  EXPECT_FALSE(playing->isPlaying());
  EXPECT_FALSE(oneShot->isPlaying());
  EXPECT_TRUE(ui->isPlaying()) << "ignores the global pause";
  run(2.0);
  EXPECT_NEAR(playing->time(), 0.2, 1e-3) << "held where it was";
  // The exempt source keeps counting through the pause: 0.2 + 2.0 s.
  EXPECT_NEAR(ui->time(), 2.2, 1e-3);

  audio->setPaused(false);
  EXPECT_TRUE(playing->isPlaying());
  EXPECT_NEAR(playing->time(), 0.2, 1e-3);
  EXPECT_TRUE(oneShot->isPlaying());
  EXPECT_FALSE(stopped->isPlaying());
  EXPECT_FALSE(userPaused->isPlaying());
  EXPECT_TRUE(userPaused->isPaused()) << "the player's own pause outlasts the global one";
  run(0.35);
  EXPECT_FALSE(oneShot->isPlaying()) << "the one-shot had 0.3 s left";
}

TEST_F(AudioTest, SoundsStartedDuringGlobalPauseWaitForTheResume) {
  AudioSource* s = makeSource("s", testClip(1.0));
  audio->setPaused(true);
  s->play();
  EXPECT_FALSE(s->isPlaying());
  // Longer than the clip. Had the held start been counted from play(), the sound would be over
  // before the resume.
  run(1.5);
  audio->setPaused(false);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.0, 1e-9);
  AudioSource* late = makeSource("late", testClip(1.0), false, /*playOnAwake=*/true);
  audio->setPaused(true);
  EXPECT_FALSE(late->isPlaying()) << "a source that joins later obeys the pause too";
}

TEST_F(AudioTest, ClipThatEndedBeforeTheGlobalPauseIsNotReplayedOnResume) {
  AudioSource* s = makeSource("s", testClip(0.5));
  s->play();
  // No isPlaying() call comes between the end and the pause, so the pause must not take this
  // source for one still playing and bring it back.
  run(1.0);  // ended, and nobody asked
  audio->setPaused(true);
  audio->setPaused(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LeavingTheGlobalPauseMidwayWorksBothWays) {
  AudioSource* s = makeSource("s", testClip(5.0));
  s->play();
  audio->setPaused(true);
  // Exempting a source that is being held lets it go on at once, and taking the exemption back
  // holds it again. Only the first 0.5 s count, so the position ends at 0.5 and not 1.0.
  s->setIgnoreListenerPause(true);
  EXPECT_TRUE(s->isPlaying());
  run(0.5);
  s->setIgnoreListenerPause(false);
  EXPECT_FALSE(s->isPlaying());
  run(0.5);
  audio->setPaused(false);
  EXPECT_NEAR(s->time(), 0.5, 1e-3);
}

TEST_F(AudioTest, HidingTheObjectStopsItsSource) {
  AudioSource* s = makeSource("s", testClip(2.0), true);
  s->play();
  s->playOneShot(testClip(1.0, "shot"));
  s->gameObject().setActive(false);
  EXPECT_FALSE(s->isPlaying());
  // The looping clip's voice is still counted although it is stopped.
  EXPECT_EQ(audio->voiceCount(), 1) << "the one-shot went with it";
  s->play();
  EXPECT_FALSE(s->isPlaying()) << "a hidden source does not play";
  s->gameObject().setActive(true);
  EXPECT_FALSE(s->isPlaying()) << "without playOnAwake it stays stopped";
  // The flag alone starts nothing on an object already awake; the hide and show that follow do.
  s->setPlayOnAwake(true);
  s->gameObject().setActive(false);
  s->gameObject().setActive(true);
  EXPECT_TRUE(s->isPlaying()) << "with playOnAwake it starts again when shown";
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying()) << "disabling the component stops it too";
}

TEST_F(AudioTest, HidingAParentStopsSourcesBelowIt) {
  GameObject* bus = engine.activeScene().createObject("bus");
  // The horn hangs below the bus and is not itself switched off, so it has to follow the state of
  // its parent.
  GameObject* hornObject = engine.activeScene().createObject("horn", &bus->transform());
  auto* horn = hornObject->addComponent<AudioSource>();
  horn->setPlayOnAwake(false);
  horn->setClip(testClip(1.0));
  engine.frame(0);
  horn->play();
  bus->setActive(false);
  EXPECT_FALSE(horn->isPlaying());
}

TEST_F(AudioTest, DestroyedObjectReleasesItsSource) {
  AudioSource* keep = makeSource("keep", testClip(1.0), true);
  AudioSource* gone = makeSource("gone", testClip(1.0), true);
  keep->play();
  gone->play();
  gone->playOneShot(testClip(1.0, "shot"));
  EXPECT_EQ(audio->sourceCount(), 2);
  EXPECT_EQ(audio->voiceCount(), 3);
  // A Ref turns false once its target is destroyed, where the plain pointer would dangle. After
  // destroy(), gone must not be used again.
  Ref<AudioSource> ref = gone;
  engine.activeScene().destroy(&gone->gameObject());
  engine.frame(0.02);
  EXPECT_FALSE(ref);
  EXPECT_EQ(audio->sourceCount(), 1);
  EXPECT_EQ(audio->voiceCount(), 1);
  // The global pause still works with the rest.
  audio->setPaused(true);
  audio->setPaused(false);
  EXPECT_TRUE(keep->isPlaying());
}

TEST_F(AudioTest, ClipsAreUploadedOncePerSystem) {
  ClipPtr clip = testClip(1.0);
  AudioSource* a = makeSource("a", clip);
  AudioSource* b = makeSource("b", clip);
  a->play();
  b->play();
  a->playOneShot(clip);
  // Three voices play, but both sources and the shot share one clip object, so its samples are
  // uploaded once.
  EXPECT_EQ(audio->uploadedClipCount(), 1);
}

TEST_F(AudioTest, SpatialSourcesFadeWithDistanceFromTheListener) {
  GameObject* ears = engine.activeScene().createObject("camera");
  ears->addComponent<AudioListener>();
  AudioSource* s = makeSource("s", testClip(5.0), true);
  s->setSpatialBlend(1);
  s->setMinDistance(2);
  s->setMaxDistance(50);
  s->setVolume(0.8f);
  s->transform().setPosition({8, 0, 0});
  s->play();
  engine.frame(0.02);
  // Loudness is volume * minDistance / distance, here 0.8 * 2 / 8 = 0.2. Nearer than 2 it stays at
  // 0.8, and from 50 on the distance counts as 50, giving 0.032.
  EXPECT_NEAR(s->audibleVolume(), 0.8f * 2 / 8, 1e-4);
  s->transform().setPosition({1, 0, 0});
  EXPECT_NEAR(s->audibleVolume(), 0.8f, 1e-4) << "full volume inside minDistance";
  s->transform().setPosition({500, 0, 0});
  EXPECT_NEAR(s->audibleVolume(), 0.8f * 2 / 50, 1e-4) << "held from maxDistance on";

  // The listener's place is taken each frame.
  ears->transform().setPosition({500, 0, 4});
  // A moved source is heard at its new place at once, but the listener's place is read only in a
  // frame. Until then the old distance of 500 applies; after it the distance is 4 and the result
  // 0.4.
  EXPECT_NEAR(s->audibleVolume(), 0.8f * 2 / 50, 1e-4);
  engine.frame(0.02);
  EXPECT_NEAR(s->audibleVolume(), 0.8f * 2 / 4, 1e-4);

  s->setSpatialBlend(0);
  EXPECT_NEAR(s->audibleVolume(), 0.8f, 1e-4) << "2D sources ignore distance";
  audio->setVolume(0.5f);
  EXPECT_NEAR(s->audibleVolume(), 0.4f, 1e-4) << "master volume";
  audio->setVolume(-2);
  EXPECT_FLOAT_EQ(audio->volume(), 0.0f);
  s->setMute(true);
  // The master volume goes back to full so that the silence can come only from the mute.
  audio->setVolume(1);
  EXPECT_FLOAT_EQ(s->audibleVolume(), 0.0f);
}

// Listeners form an order by when they were last enabled. Hiding the cab hands over to the chase
// listener, showing it again puts it back in front, and destroying it falls back once more.
TEST_F(AudioTest, TheMostRecentlyEnabledListenerIsHeard) {
  GameObject* chase = engine.activeScene().createObject("chase");
  auto* chaseEars = chase->addComponent<AudioListener>();
  GameObject* cab = engine.activeScene().createObject("cab");
  auto* cabEars = cab->addComponent<AudioListener>();
  engine.frame(0.02);
  EXPECT_EQ(audio->activeListener(), cabEars);
  cab->setActive(false);
  EXPECT_EQ(audio->activeListener(), chaseEars);
  cab->setActive(true);
  EXPECT_EQ(audio->activeListener(), cabEars);
  engine.activeScene().destroy(cab);
  engine.frame(0.02);
  EXPECT_EQ(audio->activeListener(), chaseEars);
}

TEST(AudioWithoutSystem, SourcesStayMuteAndNothingBreaks) {
  Engine engine;
  GameObject* o = engine.activeScene().createObject("s");
  auto* s = o->addComponent<AudioSource>();
  s->setClip(audiotest::testClip(1.0));
  o->addComponent<AudioListener>();
  engine.frame(0.02);
  s->play();
  s->playOneShot(s->clip());
  s->pause();
  s->unPause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->audibleVolume(), 0.0f);
  engine.activeScene().destroy(o);
  engine.frame(0.02);
}

TEST(AudioWithoutSystem, ASourceJoinsAModuleAddedLater) {
  Engine engine;
  GameObject* o = engine.activeScene().createObject("music");
  auto* s = o->addComponent<AudioSource>();
  s->setPlayOnAwake(false);
  s->setClip(audiotest::testClip(1.0));
  engine.frame(0.02);  // wakes with no module
  // The source woke before there was a module, so it cannot have joined then; by the end of play()
  // it must be registered.
  auto* audio = engine.addModule(std::make_unique<AudioSystem>(AudioDevice::Silent));
  s->play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(audio->sourceCount(), 1);
  // A single long frame counts in full, just as ten steps of 0.05 s would.
  engine.frame(0.5);
  EXPECT_NEAR(s->time(), 0.5, 1e-3);
}
