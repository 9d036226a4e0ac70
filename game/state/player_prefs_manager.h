#pragma once
// Writes the PlayerPrefsManager variant of the first-run defaults on its first frame, for
// scenes that start the game without the loading scene.

#include "platform/core/component.h"

class PlayerPrefsManager : public platform::Component {
 public:
  void start() override;
};
