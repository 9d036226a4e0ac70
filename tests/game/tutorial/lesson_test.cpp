// The control lessons of the first parking course: what each zone lights, the blinking and its
// gates, the steering hints' cycle, and when the lessons stay out of the way.
#include <gtest/gtest.h>

#include "game/tutorial/tutorial_manager.h"
#include "platform/ui/image.h"
#include "tutorial_fixture.h"

namespace tutorial_test {
namespace {

// Drives a bus through five trigger zones, one per control lesson, and checks the outline, colour
// and visibility of the hint images over time. Lessons builds the hints once and hands the same
// images to every zone, so one zone can put back what another lit. The static flags in
// GlobalValues act as gates that end a hint's blinking. A blinking hint first changes 0.5 s after
// the bus drives in and then every 0.7 s, and the run times in the tests are picked to fall
// between those moments.
constexpr platform::Color kHalf{1, 1, 1, 0.5f};
constexpr platform::Color kClear{1, 1, 1, 0};
// The colour a finished hint is put back to. It is neither of the two blink colours, so a blinker
// still at work would show.
constexpr platform::Color kOpaque{1, 1, 1, 1};

// The five hints (the steering ones with four images each) and a zone per lesson, laid out
// along x with the bus waiting at x = -200.
struct Lessons {
  Yard& yard;
  std::vector<platform::Image*> hints;
  platform::GameObject* overlay = nullptr;
  platform::GameObject* floorMarks = nullptr;
  std::vector<TutorialManager*> zones;

  explicit Lessons(Yard& y, int levelsOpen = 1) : yard(y) {
    LevelHandler::instance().LevelsUnlocked = levelsOpen;
    overlay = yard.object("LessonOverlay");
    // The overlay starts off and the floor marks start on, so a test can see which of the two the
    // manager switches.
    overlay->setActive(false);
    floorMarks = yard.scene().createObject("FloorMarks");
    for (int i = 0; i < TutorialManager::kHints; ++i) {
      auto* h = platform::makeImage(*overlay, "Hint" + std::to_string(i), kClear);
      // Hints 3 and 4 are the steering ones: they get four child images to cycle through and start
      // hidden.
      if (i >= 3) {
        for (int k = 0; k < 4; ++k)
          platform::makeImage(h->gameObject(), "Step" + std::to_string(k));
        h->gameObject().setActive(false);
      }
      hints.push_back(h);
    }
    for (int i = 0; i < 5; ++i) {
      auto* zone = yard.hidden("T" + std::to_string(i + 1));
      // The zones stand 30 m apart, from x = -150 for the first to x = -30 for the fifth.
      zone->transform().setPosition({-150.0f + 30 * i, 0.5f, 0});
      auto* box = zone->addComponent<platform::BoxCollider>();
      box->setSize({4, 4, 12});
      box->setIsTrigger(true);
      auto* m = zone->addComponent<TutorialManager>();
      m->Player = yard.bus->handle();
      m->tutorialsGO = {overlay->handle(), floorMarks->handle()};
      for (auto* h : hints) m->UI.push_back(h);
      zones.push_back(m);
    }
    // Switched on once all five are wired, then given a frame, so no zone starts with its player
    // or hints unset.
    for (auto* m : zones) m->gameObject().setActive(true);
    yard.frame();
  }
  // Lessons count from 1 and zones from 0: lesson 3 is at -150 + 30 * 2 = -90.
  void driveInto(int lesson) { yard.moveBus({-150.0f + 30 * (lesson - 1), 0.5f, 0}); }
  // Relies on the images being created in order, and works for hints 3 and 4, the ones given
  // children.
  platform::Image* step(int hint, int k) {
    return hints[hint]->transform().child(k)->gameObject().getComponent<platform::Image>();
  }
};

TEST(Lessons, ABeginnerSeesTheOverlayAndAnExpertSeesNoneOfIt) {
  struct Case {
    int open;
    bool overlay, floorMarks;
  };
  // The border lies between three and four open levels.
  for (Case c :
       {Case{1, true, true}, Case{3, true, true}, Case{4, false, false}, Case{30, false, false}}) {
    Yard y;
    Lessons l(y, c.open);
    EXPECT_EQ(l.overlay->activeSelf(), c.overlay) << c.open << " open";
    // Entries after the first keep their scene state for a beginner.
    EXPECT_EQ(l.floorMarks->activeSelf(), c.floorMarks) << c.open << " open";
  }
}

TEST(Lessons, EachZoneLightsItsHintWhenTheBusDrivesIn) {
  Yard y;
  Lessons l(y);
  // Made visible first, so that the check below can see lesson 1 hide it.
  l.hints[2]->gameObject().setActive(true);

  l.driveInto(1);
  EXPECT_GT(l.hints[0]->outlineThickness, 0);
  EXPECT_FALSE(l.hints[2]->gameObject().activeSelf()) << "T1 hides the park hint";
  y.run(0.55);  // the first blink comes after 0.5 s
  EXPECT_EQ(l.hints[0]->color, kHalf);
  // 1.25 s after driving in, just past the second blink at 1.2 s.
  y.run(0.7);
  EXPECT_EQ(l.hints[0]->color, kClear);

  l.driveInto(2);
  EXPECT_TRUE(GlobalValues::stop1);
  EXPECT_EQ(l.hints[0]->outlineThickness, 0);
  EXPECT_EQ(l.hints[0]->color, kOpaque);
  EXPECT_GT(l.hints[1]->outlineThickness, 0);
  // Longer than two blink periods, so a blinker still running would have overwritten the opaque
  // colour.
  y.run(2.0);
  EXPECT_EQ(l.hints[0]->color, kOpaque) << "the accelerate hint stops blinking";

  l.driveInto(3);
  EXPECT_TRUE(GlobalValues::stop2);
  EXPECT_EQ(l.hints[1]->color, kOpaque);
  EXPECT_TRUE(l.hints[2]->gameObject().activeSelf());
  EXPECT_GT(l.hints[2]->outlineThickness, 0);
  y.run(0.55);
  EXPECT_EQ(l.hints[2]->color, kHalf);

  l.driveInto(4);
  EXPECT_TRUE(l.hints[3]->gameObject().activeSelf());
  l.driveInto(5);
  EXPECT_FALSE(l.hints[3]->gameObject().activeSelf());
  EXPECT_TRUE(l.hints[4]->gameObject().activeSelf());
}

TEST(Lessons, OnlyThePlayersBusStartsALesson) {
  Yard y;
  Lessons l(y);
  y.bus->setTag("AICar");
  l.driveInto(1);
  EXPECT_EQ(l.hints[0]->outlineThickness, 0);
  // A bus whose collider sits on a child object counts through its body's tag.
  y.moveBus({-200, 0.5f, 0});
  y.bus->setTag("PlayerFollow");
  auto* shell = y.scene().createObject("Shell", &y.bus->transform());
  shell->setTag("Untagged");
  // With the root collider off, the untagged shell is what enters the zone, and the tag has to
  // come from the body it belongs to.
  y.bus->getComponent<platform::BoxCollider>()->setEnabled(false);
  shell->addComponent<platform::BoxCollider>()->setSize({2.5f, 3, 10});
  y.frame();
  l.driveInto(1);
  EXPECT_GT(l.hints[0]->outlineThickness, 0);
}

TEST(Lessons, AGateStopsItsHintBlinkingForTheRestOfTheRun) {
  // A gate passed in an earlier run of the course leaves its hint alone on the replay.
  struct Case {
    int lesson, hint;
    bool* gate;
  };
  for (Case c : {Case{1, 0, &GlobalValues::stop1}, Case{2, 1, &GlobalValues::stop2},
                 Case{3, 2, &GlobalValues::stop3}}) {
    Yard y;
    Lessons l(y);
    *c.gate = true;
    // A colour that neither the blinking nor the reset uses, so any write to the hint shows.
    l.hints[c.hint]->color = platform::Color(0.2f, 0.3f, 0.4f, 1);
    l.driveInto(c.lesson);
    y.run(3);
    EXPECT_EQ(l.hints[c.hint]->color, platform::Color(0.2f, 0.3f, 0.4f, 1))
        << "lesson " << c.lesson;
  }
}

TEST(Lessons, TheParkHintStopsOnceTheBayHasTheBus) {
  Yard y;
  Lessons l(y);
  l.driveInto(3);
  y.run(0.55);
  EXPECT_EQ(l.hints[2]->color, kHalf);
  GlobalValues::stop3 = true;  // the bay saw the bus parked
  // Left running, the blinker would change at 1.2, 1.9 and 2.6 s and end on clear; stopped, it
  // leaves the hint at half.
  y.run(2.1);
  EXPECT_EQ(l.hints[2]->color, kHalf);
}

TEST(Lessons, WithTouchesOffTheHintStaysAtHalfOpacity) {
  Yard y;
  Lessons l(y);
  bool touchOff = true;
  // Captured by reference, so changing touchOff below reaches all the zones without setting the
  // functions again.
  for (auto* z : l.zones) z->touchDisabled = [&touchOff] { return touchOff; };
  l.driveInto(1);
  for (int i = 0; i < 5; ++i) {
    // Each run ends about 0.2 s after a blink, so every check sees the result of exactly one more.
    y.run(0.7);
    EXPECT_EQ(l.hints[0]->color, kHalf) << "blink " << i;
  }
  touchOff = false;
  std::vector<float> alphas;
  for (int i = 0; i < 4; ++i) {
    y.run(0.7);
    alphas.push_back(l.hints[0]->color.a);
  }
  // Which phase comes first is left open; what counts is that the blinks alternate again.
  EXPECT_NE(alphas[0], alphas[1]);
  EXPECT_EQ(alphas[0], alphas[2]);
}

TEST(Lessons, SteeringHintsLightOneImageGreenInTurn) {
  Yard y;
  Lessons l(y);
  l.driveInto(4);
  auto lit = [&](int hint) {
    int which = -1, greens = 0;
    for (int k = 0; k < 4; ++k) {
      if (l.step(hint, k)->color == l.zones[0]->steerLit) {
        which = k;
        ++greens;
      }
    }
    // Gives -1 unless exactly one image is green, so two lit at once fail as surely as none.
    return greens == 1 ? which : -1;
  };
  y.run(0.51);
  EXPECT_EQ(lit(3), 0);
  std::vector<int> seen;
  // The first image lights after 0.5 s and the next ones every 0.3 s; five steps are enough to see
  // the cycle wrap from 3 to 0.
  for (int i = 0; i < 5; ++i) {
    y.run(0.3);
    seen.push_back(lit(3));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
  l.driveInto(5);
  y.run(0.51);
  EXPECT_EQ(lit(4), 0);
}

TEST(Lessons, ReenteringAZoneRestartsItsBlinkerInsteadOfAddingOne) {
  Yard y;
  Lessons l(y);
  l.driveInto(1);
  y.run(0.55);
  y.moveBus({-200, 0.5f, 0});
  l.driveInto(1);
  // One blinker: the hint changes at most once per 0.7 s, never twice in a short window.
  int changes = 0;
  float last = l.hints[0]->color.a;
  // 84 frames at 60 a second hold the restarted blinker's changes at 0.5 and 1.2 s. The first may
  // go uncounted if it writes the alpha already there, hence one or two.
  for (int i = 0; i < 84; ++i) {  // 1.4 s
    y.frame();
    if (l.hints[0]->color.a != last) ++changes;
    last = l.hints[0]->color.a;
  }
  EXPECT_LE(changes, 2);
  EXPECT_GE(changes, 1);
}

TEST(Lessons, AnExpertDrivingThroughTheZonesChangesNothing) {
  Yard y;
  Lessons l(y, 4);
  for (int lesson = 1; lesson <= 5; ++lesson) l.driveInto(lesson);
  y.run(1.5);
  // The gates stay shut too: passing zones 2 and 3 sets them for a beginner, as the test of the
  // zones shows.
  EXPECT_FALSE(GlobalValues::stop1);
  EXPECT_FALSE(GlobalValues::stop2);
  for (auto* h : l.hints) {
    EXPECT_EQ(h->outlineThickness, 0);
    EXPECT_EQ(h->color, kClear);
  }
}

}  // namespace
}  // namespace tutorial_test
