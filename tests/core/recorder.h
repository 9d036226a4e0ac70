#pragma once
// A component that writes every callback it receives into a shared log, for order tests.

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace coretest {

class Recorder : public platform::Component {
 public:
  Recorder(std::vector<std::string>& log, std::string id) : log_(log), id_(std::move(id)) {}
  void awake() override { say("awake"); }
  void onEnable() override { say("enable"); }
  void start() override { say("start"); }
  void fixedUpdate() override { say("fixed"); }
  void update() override { say("update"); }
  void lateUpdate() override { say("late"); }
  void onDisable() override { say("disable"); }
  void onDestroy() override { say("destroy"); }

 private:
  void say(const char* what) { log_.push_back(id_ + ":" + what); }
  std::vector<std::string>& log_;
  std::string id_;
};

inline constexpr double kFrame = 1.0 / 60.0;

}  // namespace coretest
