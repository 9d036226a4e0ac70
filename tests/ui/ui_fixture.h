#pragma once
// A headless engine with Input and the interface, a canvas to build on, and a log catcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_factory.h"

namespace uitest {

inline constexpr double kFrame = 1.0 / 60.0;

class LogCatcher {
 public:
  LogCatcher() {
    id_ = platform::log::addSink(
        [this](platform::LogLevel, std::string_view m) { lines.emplace_back(m); });
  }
  ~LogCatcher() { platform::log::removeSink(id_); }
  bool saw(std::string_view part) const {
    for (auto& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

struct UiTest : ::testing::Test {
  platform::Engine engine;
  platform::Input* input = engine.addModule(std::make_unique<platform::Input>());
  platform::UiSystem* ui = engine.addModule(
      std::make_unique<platform::UiSystem>(engine, platform::UiConfig{.headless = true}));
  platform::Canvas* canvas = platform::makeCanvas(engine.activeScene(), "Canvas");
  platform::GameObject& root = canvas->gameObject();

  UiTest() { ui->setWindowSize(1280, 800); }

  void frame(double dt = kFrame) { engine.frame(dt); }
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // A touch in reference units (the window is 1280 x 800, so they are pixels too).
  void tap(platform::Vec2 p) {
    input->scriptTouchDown(p);
    frame();
    input->scriptTouchUp();
    frame();
  }
};

}  // namespace uitest
