#pragma once
// Stands in for a scene that is not built yet: says so on the log and, after a pause, returns
// to the menu's build position. The start-up stand-in runs the first-run defaults instead.

#include <string>

#include "platform/core/component.h"

class ScenePlaceholder : public platform::Component {
 public:
  std::string sceneName;
  double returnAfterSeconds = 3.0;
  int returnToBuildIndex = 1;
  bool returns = true;

  void start() override;
};

// The start-up scene until the real splash and loading screen exist: applies the first-run
// defaults on its first frame, as the loading screen will.
class StartupPlaceholder : public platform::Component {
 public:
  bool defaultsApplied = false;
  void start() override;
};
