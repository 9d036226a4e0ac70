#pragma once
// A headless engine with Input and the interface, a canvas to build on, and a log catcher.
#include "tests/support/headless_ui.h"

namespace uitest {

using testsupport::kFrame;
using testsupport::LogCatcher;

struct UiTest : ::testing::Test, testsupport::HeadlessUi {
  platform::Canvas* canvas = platform::makeCanvas(engine.activeScene(), "Canvas");
  platform::GameObject& root = canvas->gameObject();

  UiTest() { ui->setWindowSize(1280, 800); }

  // A touch in reference units (the window is 1280 x 800, so they are pixels too).
  void tap(platform::Vec2 p) {
    input->scriptTouchDown(p);
    frame();
    input->scriptTouchUp();
    frame();
  }
};

}  // namespace uitest
