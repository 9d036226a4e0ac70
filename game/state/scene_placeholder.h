#pragma once
// Stands in for a scene that is not built yet: says so on the log and, after a pause, returns
// to the menu's build position.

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
