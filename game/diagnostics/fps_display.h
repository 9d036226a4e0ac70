#pragma once
// FPSDisplay: the average frame rate since the program started (frames / real seconds,
// truncated) written as "30 FPS" into a text widget of the scene each frame.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

class FPSDisplay : public platform::Component {
 public:
  // "N FPS" for that many frames over that many seconds; "0 FPS" before any time has passed.
  static std::string averageText(std::int64_t frames, double seconds, int* average = nullptr);

  int avgFrameRate = 0;
  platform::Ref<platform::Text> display_Text;

  void update() override;
};
