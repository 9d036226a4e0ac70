#pragma once
// Shared by the test folders that drive widgets (a header only: this folder is no test binary).
// HeadlessUi is an engine with the Input module and the interface, headless, stepped at a fixed
// frame time; LogCatcher keeps every log line said while it lives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_factory.h"

namespace testsupport {

inline constexpr double kFrame = 1.0 / 60.0;

class LogCatcher {
 public:
  LogCatcher() {
    id_ = platform::log::addSink(
        [this](platform::LogLevel, std::string_view m) { lines.emplace_back(m); });
  }
  ~LogCatcher() { platform::log::removeSink(id_); }
  LogCatcher(const LogCatcher&) = delete;
  LogCatcher& operator=(const LogCatcher&) = delete;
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

// Modules are added in this order, before any a test adds: Input, then UiSystem.
struct HeadlessUi {
  platform::Engine engine;
  platform::Input* input = engine.addModule(std::make_unique<platform::Input>());
  platform::UiSystem* ui = engine.addModule(
      std::make_unique<platform::UiSystem>(engine, platform::UiConfig{.headless = true}));

  void frame(double dt = kFrame) { engine.frame(dt); }
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
};

}  // namespace testsupport
