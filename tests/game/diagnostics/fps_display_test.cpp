// The frame-rate overlays on a headless interface: the text at given frame times, the refresh
// in real time while paused, the scale on a larger window, one overlay across scenes, and the
// long-run average.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/diagnostics/fps_debug.h"
#include "game/diagnostics/fps_display.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/widget_factory.h"
#include "tests/support/headless_ui.h"

namespace {

using platform::Vec2;

// Steps the overlays through a headless engine and checks both the strings they return and the
// labels the interface records. Each test builds its own world, adds an overlay and calls
// frames(count, seconds), so the elapsed time is the count times the frame length and no real
// clock is involved. The visibility flag is static and shared by the tests, which is why the
// constructor clears it before an overlay exists. The two text functions are also tested alone,
// without an engine.
class FpsWorld : public testsupport::HeadlessUi {
 public:
  FpsWorld() { FPSDebug::show_ = false; }
  // Runs before the base class is destroyed, so the inherited interface and input still exist
  // while the engine shuts down.
  ~FpsWorld() { engine.shutdown(); }

  FPSDebug* addOverlay(platform::Scene& scene) {
    return scene.createObject("FPSDebug")->addComponent<FPSDebug>();
  }
};

TEST(FpsDebugText, FrameTimesGiveBothLines) {
  struct Case {
    float seconds;
    const char* text;
  };
  // The rate is rounded, not cut: 1 / 0.0167 is 59.88 and shows as 60. Milliseconds keep one
  // decimal and lose a trailing zero, so 0.020 gives "20". Zero and negative times have no rate
  // and give an empty text.
  const Case cases[] = {
      {0.0167f, "16.7 msf\n(60 FPS)"},
      {0.020f, "20 msf\n(50 FPS)"},
      {1.0f / 30, "33.3 msf\n(30 FPS)"},
      {0.0003f, "0.3 msf\n(3333 FPS)"},
      {0.25f, "250 msf\n(4 FPS)"},
      {0.0f, ""},
      {-0.01f, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FPSDebug::displayText(c.seconds), c.text) << "frame of " << c.seconds << " s";
  }
}

TEST(FpsDisplayText, AverageIsTruncatedFramesOverSeconds) {
  struct Case {
    std::int64_t frames;
    double seconds;
    int average;
  };
  // Here the rate is cut, unlike the other overlay: 599 / 20 is 29.95 and gives 29, 100 / 1.7 is
  // 58.8 and gives 58. Zero seconds must give 0, with or without frames, instead of a division by
  // zero.
  const Case cases[] = {
      {600, 20.0, 30}, {599, 20.0, 29}, {100, 1.7, 58}, {0, 0.0, 0}, {5, 0.0, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a call that never writes the average fails even where
    // 0 is right.
    int average = -1;
    EXPECT_EQ(FPSDisplay::averageText(c.frames, c.seconds, &average),
              std::to_string(c.average) + " FPS")
        << c.frames << " frames in " << c.seconds << " s";
    EXPECT_EQ(average, c.average);
  }
}

TEST(FpsDebugOverlay, FirstRefreshAfterHalfASecondThenEveryQuarter) {
  FpsWorld w;
  FPSDebug* overlay = w.addOverlay(w.engine.activeScene());
  w.frames(29, 1.0 / 60);  // 0.483 s: the half-second wait is not over
  EXPECT_EQ(overlay->text(), "");
  // Now 31 frames have run, 0.517 s. Thirty would land on the half second itself, where rounding
  // decides the outcome.
  w.frames(2, 1.0 / 60);
  EXPECT_EQ(overlay->text(), "16.7 msf\n(60 FPS)");
  w.frame(0.02);
  EXPECT_EQ(overlay->text(), "16.7 msf\n(60 FPS)") << "refreshed before 0.25 s had passed";
  // The count runs down to zero over 0.26 s of 0.02 s frames; the next frame refreshes.
  w.frames(12, 0.02);
  EXPECT_EQ(overlay->text(), "16.7 msf\n(60 FPS)");
  w.frame(0.02);
  EXPECT_EQ(overlay->text(), "20 msf\n(50 FPS)");
  ASSERT_FALSE(w.ui->labels().empty());
  EXPECT_EQ(w.ui->labels().back().text, "20 msf\n(50 FPS)");
}

TEST(FpsDebugOverlay, RefreshesWhilePaused) {
  FpsWorld w;
  FPSDebug* overlay = w.addOverlay(w.engine.activeScene());
  w.frames(40, 1.0 / 60);
  w.engine.time().setTimeScale(0);
  // That is 0.4 s of real time, more than one refresh interval, while the scaled time stands
  // still.
  w.frames(20, 0.02);
  EXPECT_EQ(overlay->text(), "20 msf\n(50 FPS)");
  EXPECT_EQ(w.engine.time().deltaTime(), 0.0f);
}

TEST(FpsDebugOverlay, ZeroLengthFrameKeepsTheLastText) {
  FpsWorld w;
  FPSDebug* overlay = w.addOverlay(w.engine.activeScene());
  w.frames(40, 0.02);
  ASSERT_EQ(overlay->text(), "20 msf\n(50 FPS)");
  // No time passes in these frames, and displayText(0) is empty, so showing such a frame would
  // blank the label.
  w.frames(20, 0);
  EXPECT_EQ(overlay->text(), "20 msf\n(50 FPS)");
}

TEST(FpsDebugOverlay, ScalesWithTheWindow) {
  struct Case {
    Vec2 window;
    float scale;
  };
  // Both sides change by the same factor, 2560 / 1280 and 1600 / 800 being 2, so these cases do
  // not show which side sets the scale.
  for (const Case c : {Case{{1280, 800}, 1}, Case{{2560, 1600}, 2}, Case{{640, 400}, 0.5f}}) {
    FpsWorld w;
    w.ui->setWindowSize(c.window.x, c.window.y);
    FPSDebug* overlay = w.addOverlay(w.engine.activeScene());
    w.frames(40);
    ASSERT_EQ(w.ui->labels().size(), 1u) << c.window.x;
    const platform::LabelRecord& label = w.ui->labels()[0];
    EXPECT_FLOAT_EQ(label.pixelRect.x, overlay->fps_rect.x * c.scale);
    EXPECT_FLOAT_EQ(label.pixelRect.y, overlay->fps_rect.y * c.scale);
    EXPECT_FLOAT_EQ(label.pixelRect.width, overlay->fps_rect.width * c.scale);
    EXPECT_FLOAT_EQ(label.pixelFontSize, 60 * c.scale);
  }
}

TEST(FpsDebugOverlay, SecondOverlayRemovesItselfAndTheFirstSurvivesALoad) {
  FpsWorld w;
  w.engine.scenes().add("First", [](platform::SceneBuild& b) {
    b.then([](platform::Scene& s) { s.createObject("FPSDebug")->addComponent<FPSDebug>(); });
  });
  w.engine.scenes().add("Second", [](platform::SceneBuild& b) {
    b.then([](platform::Scene& s) { s.createObject("FPSDebug")->addComponent<FPSDebug>(); });
  });
  w.engine.scenes().load(0);
  w.frames(3);
  FPSDebug* first = FPSDebug::instance();
  ASSERT_NE(first, nullptr);
  w.engine.scenes().load(1);
  w.frames(40);
  ASSERT_EQ(w.engine.activeScene().name(), "Second");
  EXPECT_EQ(FPSDebug::instance(), first);
  int overlays = 0;
  for (platform::Scene* s : {&w.engine.activeScene(), &w.engine.persistentScene()}) {
    for (const auto& o : s->objects()) {
      // An object waiting to be destroyed may still be listed, so it is not counted as a second
      // overlay.
      if (!o->destroyPending() && o->getComponent<FPSDebug>()) ++overlays;
    }
  }
  EXPECT_EQ(overlays, 1);
  EXPECT_EQ(w.ui->labels().size(), 1u) << "one label a frame, not one per copy";
  EXPECT_FALSE(first->text().empty());
}

TEST(FpsDebugOverlay, HeldEscapeRevealsAHiddenLabelAfterFiveSeconds) {
  FpsWorld w;
  w.addOverlay(w.engine.activeScene());
  w.frames(40);
  FPSDebug::show_ = false;
  w.frames(2);
  EXPECT_TRUE(w.ui->labels().empty());
  w.input->scriptKeyDown("Escape");
  w.frames(290, 1.0 / 60);  // 4.83 s
  EXPECT_FALSE(FPSDebug::show_);
  w.input->scriptKeyUp("Escape");
  w.frame();  // letting go starts the count again
  w.input->scriptKeyDown("Escape");
  w.frames(290, 1.0 / 60);
  EXPECT_FALSE(FPSDebug::show_);
  // The second hold has now lasted 302 frames, 5.03 s. Both holds together passed five seconds
  // long before, so only an unbroken hold counts.
  w.frames(12, 1.0 / 60);
  EXPECT_TRUE(FPSDebug::show_);
  w.input->scriptKeyUp("Escape");
}

TEST(FpsDisplay, SixHundredFramesInTwentySecondsShowThirty) {
  FpsWorld w;
  platform::Canvas* canvas = platform::makeCanvas(w.engine.activeScene(), "Canvas");
  platform::Text* text = platform::makeText(canvas->gameObject(), "Fps", "");
  auto* display = w.engine.activeScene().createObject("FPSDisplay")->addComponent<FPSDisplay>();
  display->display_Text = text;
  w.frames(600, 1.0 / 30);
  EXPECT_EQ(display->avgFrameRate, 30);
  EXPECT_EQ(text->text, "30 FPS");
}

}  // namespace
